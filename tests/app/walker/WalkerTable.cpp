/*
 * Lists, as data, the walks a test takes through the application: for a tab, the steps in, a
 * picture name if the end is photographed, and the steps back. A step with words alone is looked
 * up by them; one that needs another way to find its target carries a finder. Finders run when
 * their step is taken, so they search the window as the earlier steps left it, and they give null
 * when nothing fits.
 */
#include "tests/app/walker/WalkerTable.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "tests/app/walker/WindowWalker.h"
#include "trips/history/SwipeTableViewCell.h"
#include "trips/maps/FullMapView.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/places/OriginDestinationView.h"

namespace {
// The trash icon of the front-most trip card.
std::shared_ptr<UIView> cardTrash(WindowWalker& walker) {
    // The nearest enclosing cell decides: the view is accepted only if it is that cell's own
    // delete button, compared by address. Any other view in the cell is refused without looking
    // further up, and a view in no cell runs out of ancestors and is refused too.
    return walker.shown([](const UIView& view) {
        for (auto above = view.superview(); above; above = above->superview())
            if (auto cell = std::dynamic_pointer_cast<SwipeTableViewCell>(above)) return cell->deleteBtn_.get() == &view;
        return false;
    });
}

// The button that lies over the tab bar's empty middle slot: a new trip.
std::shared_ptr<UIView> newTripButton(WindowWalker& walker) {
    auto bar = walker.shown([](const UIView& view) { return dynamic_cast<const UITabBar*>(&view) != nullptr; });
    if (!bar) return nullptr;
    // A frame is in its superview's coordinates, so this point can be compared only with frames of
    // the bar's siblings. A bar at (0, 431) of 320 by 49 has its middle at (160, 455.5).
    const CGPoint middle = CGPointMake(CGRectGetMidX(bar->frame()), CGRectGetMidY(bar->frame()));
    // Hence the superview is checked before the frame: a button inside some other view could hold
    // the same numbers and lie elsewhere on the screen.
    return walker.shown([&](const UIView& view) {
        return dynamic_cast<const UIButton*>(&view) && view.superview() == bar->superview() &&
               CGRectContainsPoint(view.frame(), middle);
    });
}

// The button at the left of the front-most navigation bar.
std::shared_ptr<UIView> leftBarButton(WindowWalker& walker) {
    return walker.shown([](const UIView& view) {
        if (!dynamic_cast<const UIButton*>(&view)) return false;
        // The button may sit several views deep, so its left edge is converted to the bar's
        // coordinates first. In a bar 320 wide the limit is about 106.7: a button starting at 8 is
        // taken, one starting at 270 is not.
        for (auto above = view.superview(); above; above = above->superview())
            if (std::dynamic_pointer_cast<UINavigationBar>(above))
                return view.convertRect(view.bounds(), above).origin.x < above->bounds().size.width / 3;
        return false;
    });
}

// The front-most small map (a trip's route).
std::shared_ptr<UIView> smallMap(WindowWalker& walker) {
    return walker.shown([](const UIView& view) { return dynamic_cast<const ZVMapSmallView*>(&view) != nullptr; });
}


// The close icon of the full map.
std::shared_ptr<UIView> fullMapClose(WindowWalker& walker) {
    auto map = walker.shown([](const UIView& view) { return dynamic_cast<const FullMapView*>(&view) != nullptr; });
    // The static cast holds because the search above accepts nothing but a FullMapView.
    return map ? std::static_pointer_cast<FullMapView>(map)->closeButton() : nullptr;
}

// The front-most field for a number with decimals: an amount.
std::shared_ptr<UIView> amountField(WindowWalker& walker) {
    // Told by its keyboard, not its text, so it is found whatever the field shows at the time.
    return walker.shown([](const UIView& view) {
        auto field = dynamic_cast<const UITextField*>(&view);
        return field && field->keyboardType() == UIKeyboardTypeDecimalPad;
    });
}

// The front-most field whose placeholder is `words` (its label beside it shows the same words).
std::function<std::shared_ptr<UIView>(WindowWalker&)> fieldFor(std::string words) {
    // The outer lambda copies the words because it is kept in the table after this call returns;
    // the inner one can refer to that copy, being made anew for each search.
    return [words](WindowWalker& walker) {
        return walker.shown([&](const UIView& view) {
            auto field = dynamic_cast<const UITextField*>(&view);
            return field && field->placeholder() == words;
        });
    };
}

// The origin's address box of the origin and destination popup.
std::shared_ptr<UIView> originAddress(WindowWalker& walker) {
    auto popup = walker.shown([](const UIView& view) { return dynamic_cast<const OriginDestinationView*>(&view); });
    // The outlet is a weak reference, so this gives null if the box is gone, just as when no popup
    // shows.
    return popup ? std::dynamic_pointer_cast<OriginDestinationView>(popup)->outlets().originTextView.lock() : nullptr;
}
}  // namespace

std::function<std::shared_ptr<UIView>(WindowWalker&)> buttonCaptioned(std::string words) {
    return [words](WindowWalker& walker) { return walker.buttonCaptioned(words); };
}

const std::vector<TabWalks>& walkerTable() {
    // A local static is built on the first call, so the order in which source files are
    // initialized does not matter. Index 2 has no entry: that slot of the tab bar is empty, and
    // the button over it is walked from tab 0. Where a walk has steps back but no picture, nullptr
    // holds the picture's place, since members are filled in order.
    static const std::vector<TabWalks> table = {
        {"Home", 0,
         {
             // An expense without an amount is left by discarding it.
             {"+ Expense, Done with no amount",
              {click("+ Expense"), click("Done")},
              "expense-empty-amount",
              {key("Escape", SDLK_ESCAPE), click("Done"), click("Discard")}},
             {"+ Expense, Done with letters for the amount",
              {click("+ Expense"), click("the amount field", amountField), type("abc"), click("Done"), click("Done")},
              "expense-letters-amount",
              {click("Discard")}},
             // The editor of a stored trip has no Cancel: Save leaves it.
             {"Tap to edit", {click("Tap to edit")}, nullptr, {click("Save")}},
             {"Notes", {click("Notes")}},
             {"the map of the trip", {click("the map", smallMap)}, nullptr, {click("the close icon", fullMapClose)}},
             {"the automatic tracking button", {click("the bar's left button", leftBarButton)}},
             {"a new trip, its origin and destination saved",
              {click("the tab bar's + button", newTripButton), click("Address"),
               click("the origin's address", originAddress), type("2 Elm St"), click("Done"), click("Save")},
              "origin-destination-save"},
         }},
        {"AllTrips", 1,
         {
             {"the trash icon of a card", {click("trash icon", cardTrash)}, "history-trash"},
             {"Sort", {click("Sort")}},
             {"a card opens the editor", {click("Client visit")}},
             {"the month opens its picker", {click("Mar 2024")}},
         }},
        {"Reports", 3,
         {
             {"Send via Email without a name",
              {click("Export PDF/CSV Report"), click("Send PDF / CSV Report via Email")},
              "reports-send-email-no-name"},
             {"Send via Email",
              {click("Export PDF/CSV Report"), click("Employee Name", fieldFor("Employee Name")), type("Pat Driver"),
               click("Send PDF / CSV Report via Email")},
              "reports-send-email"},
             {"Year to Date Report", {click("Year to Date Report")}},
             {"Top Expense Report", {click("Top Expense Report")}},
         }},
        {"Settings", 4,
         {
             {"Support", {click("Support")}, "settings-support"},
             {"Backup Now", {click("Backup / Restore"), click("Email Backup"), click("Backup Now")}, "backup-now"},
             {"the Year row of the Mileage Rate screen",
              {click("Mileage Settings"), click("Mileage rates"), click("Year")},
              "mileage-rate-year"},
             {"the Image row of a new vehicle",
              {click("Mileage Settings"), click("Vehicles"), click("Add a Vehicle", buttonCaptioned("Add a Vehicle")),
               click("Image")},
              "vehicle-image"},
             {"the Image row's Library",
              {click("Mileage Settings"), click("Vehicles"), click("Add a Vehicle", buttonCaptioned("Add a Vehicle")),
               click("Image"), click("Library")},
              "vehicle-image-library"},
             {"a new merchant's Done with a bad e-mail",
              {click("Mileage Settings"), click("Merchants"), click("Add a Merchant", buttonCaptioned("Add a Merchant")),
               click("Name", fieldFor("Name")), type("Hardware"), click("Email", fieldFor("Email")),
               type("not-an-address"), click("Done"), click("Done")},
              "merchant-bad-email"},
             {"Capture Short Trips", {click("Capture Short Trips")}},
             {"Alerts", {click("Alerts")}},
             {"Info", {click("Info")}},
             {"Expense category", {click("Mileage Settings"), click("Expense category")}},
             {"Currency", {click("Mileage Settings"), click("Currency")}},
         }},
    };
    return table;
}

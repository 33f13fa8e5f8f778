/*
 * Exercises the merchant list, its details form, the place search opened from the form, the trip's
 * merchant picker and a search popup. Place queries go to a provider that the fixture installs, so
 * answers come from a small table that a test can extend or make fail. The usual path is list,
 * form, search, pick and Done, after which the tests read the merchant table to see what was
 * stored. A search is answered during settle(): steps that need the answer call it first, and the
 * cancelled searches act before it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "catalog/screens/MerchantListViewCtrl.h"
#include "catalog/screens/SearchMerchantsView.h"
#include "catalog/screens/SelectTripMerchantView.h"
#include "platform/graphics/UIFont.h"
#include "platform/location/LocationService.h"
#include "platform/maps/PlaceAutocompleteViewController.h"
#include "platform/maps/PlaceSearch.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITouchDriver.h"
#include "store/AppConstants.h"
#include "store/repository/TripDataDBInterface.h"
#include "store/tables/MerchantDataTable.h"
#include "tests/catalog/screens/CatalogScreenFixture.h"

namespace {
struct MerchantAnswers : SelectTripMerchantViewDelegate {
    MerchantList chosen;
    // Keeps the pointer itself, so a test can check that the picker hands back the very list it
    // was given.
    std::shared_ptr<ConsolidatedMerchantList> pending;
    void didMerchantListSelected(const MerchantList& merchants) override { chosen = merchants; }
    void didConsolidatedMerchantListUpdated(const std::shared_ptr<ConsolidatedMerchantList>& list) override {
        pending = list;
    }
};

// The device's place search answered from a table: a query finds the places
// whose title holds it, in the table's order; or every search fails.
class TablePlaceSearch : public PlaceSearchProvider {
public:
    void searchPlaces(const std::string& query, PlaceSearchAnswer answer) override {
        queries.push_back(query);
        // Returns right after the error, so a failing search is answered once and not a second
        // time with places.
        if (failing) return answer({}, NSError::errorWithDomain("PlaceSearchTest", -1, "offline"));
        std::vector<PlaceSearchResult> found;
        // The match is case-sensitive, and an empty query would match every place in the table.
        for (const auto& place : places)
            if (place.title.find(query) != std::string::npos) found.push_back(place);
        // A query that matches nothing is answered with an empty list and no error, which is not
        // the same as a failed search.
        answer(found, nullptr);
    }
    std::vector<PlaceSearchResult> places;
    std::vector<std::string> queries;
    // Read at each search, so a test can switch failure on and off between two searches on the
    // same form.
    bool failing = false;
};

class MerchantScreensTest : public CatalogScreenTest {
protected:
    void SetUp() override {
        CatalogScreenTest::SetUp();
        // Tyre Depot stands before Tyre World here but lies far from latitude 10, longitude 20,
        // where a later test puts the device; only ordering by nearness can turn the two round.
        // The last flag is false for Chatham, the town, whose title must not replace a typed name.
        places_->places = {{"Corner Cafe", "1 Main St, Springfield", CLLocationCoordinate2D{39.78, -89.65}, "", true},
                           {"Tyre Depot", "4 Far Rd", CLLocationCoordinate2D{11.0, 21.0}, "555-0199", true},
                           {"Tyre World", "9 Ring Rd", CLLocationCoordinate2D{10.0005, 20.0005}, "555-0100", true},
                           {"Chatham", "Kent", CLLocationCoordinate2D{51.37, 0.52}, "", false}};
        PlaceSearch::setProvider(places_);
    }
    // Writes straight to the table, past the form and its checks. The returned merchant carries
    // the m_id_ that later lookups use.
    static std::shared_ptr<MerchantData> store(const std::string& name) {
        auto merchant = std::make_shared<MerchantData>();
        merchant->name_ = name;
        return MerchantDataTable().insert(merchant);
    }
    // Reads the table afresh on each call, so it shows what was stored and not what a screen
    // holds. The order is that of getAll(), not of the list on screen.
    static std::vector<std::string> names() {
        std::vector<std::string> all;
        for (const auto& merchant : MerchantDataTable().getAll()) all.push_back(merchant->name_);
        return all;
    }
    std::shared_ptr<MerchantListViewCtrl> openList() {
        auto screen = std::make_shared<MerchantListViewCtrl>();
        screen->setTitle("Merchants");
        push(screen);
        return screen;
    }
    // The form's field of a row (0 Name ... 8 Zip).
    static std::shared_ptr<UITextField> formField(const std::shared_ptr<MerchantDetailsView>& editor, long row) {
        return editor->kvView_()->field(row);
    }
    // Types into the place search screen on top and waits for its answer.
    std::shared_ptr<PlaceAutocompleteViewController> searchFor(const std::string& query) {
        auto search = presented<PlaceAutocompleteViewController>();
        // Null when no search screen is on top, which lets callers stop before they touch it.
        if (!search) return nullptr;
        UITextInputDriver::typeText(search->searchBar()->searchTextField(), query);
        // Typing alone starts the request; the answer is still outstanding until settle() runs.
        EXPECT_TRUE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible()) << "spinning while asked";
        settle();
        EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible()) << "stopped on the answer";
        // The screen is returned even if the answer has closed it, so a non-null result says only
        // that the search was open when the typing began.
        return search;
    }
    // Picks the first place found for `query`.
    void pickPlace(const std::string& query) {
        auto search = searchFor(query);
        ASSERT_NE(search, nullptr);
        tapRow(search->tableView(), 0);
    }
    std::shared_ptr<TablePlaceSearch> places_ = std::make_shared<TablePlaceSearch>();
};

// The place search reads as a list: each place's name, then its address
// smaller and in grey, rows parted by lines; its Cancel is in the
// application's colour, like the buttons of the editor it returns to.
TEST_F(MerchantScreensTest, ThePlacesFoundShowTheNameThenASmallerGreyAddressOnPartedRows) {
    auto screen = openList();
    tap(screen->addButton());
    tap(screen->editing()->merchantDetailsView_()->searchButton());
    auto search = searchFor("Tyre");
    ASSERT_NE(search, nullptr);
    // Both sides are dereferenced to compare the colours themselves, not the addresses of two
    // objects.
    EXPECT_EQ(*search->searchBar()->cancelButton()->currentTitleColor(), *AppConstants::app_theme_color());
    auto table = search->tableView();
    EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyleSingleLine);
    ASSERT_TRUE(table->separatorColor());
    EXPECT_GT(table->separatorColor()->alpha(), 0) << "the lines between the places are drawn";
    const auto cells = table->visibleCells();
    // "Tyre" matches Tyre Depot and Tyre World, so two rows are expected.
    ASSERT_EQ(cells.size(), 2u);
    for (const auto& cell : cells) {
        auto name = cell->textLabel();
        auto address = cell->detailTextLabel();
        ASSERT_TRUE(address);
        SCOPED_TRACE(name->text());
        EXPECT_LT(address->font()->pointSize(), name->font()->pointSize());
        const auto grey = address->textColor();
        // Equal red, green and blue mean no tint. The band from 0.4 to 0.7 keeps the address
        // visibly lighter than the name, whose red must stay below 0.3.
        EXPECT_TRUE(grey->red() == grey->green() && grey->green() == grey->blue() && grey->red() > 0.4 &&
                    grey->red() < 0.7)
            << "a grey address";
        EXPECT_LT(name->textColor()->red(), 0.3) << "a dark name";
    }
    render();
}

TEST_F(MerchantScreensTest, TheListIsSortedByNameAndAddsEditsAndDeletes) {
    store("zeta");
    store("Alpha");
    store("beta");
    auto screen = openList();
    EXPECT_EQ(labelTexts(screen->tableView()), (std::vector<std::string>{"Alpha", "beta", "zeta"}));
    EXPECT_TRUE(screen->noMerchantView_()->isHidden());
    tap(screen->addButton());
    auto editor = screen->editing()->merchantDetailsView_();
    ASSERT_NE(editor, nullptr);
    type(formField(editor, 0), "Gamma");
    type(formField(editor, 1), "desk@gamma.co");
    render("editor");
    tapButton(editor->card(), "Done");  // the focused field is read first
    EXPECT_EQ(editor->superview(), nullptr);
    // The sort minds case and puts capitals first, so Gamma comes before beta. A sort blind to
    // case would give Alpha, beta, Gamma, zeta.
    EXPECT_EQ(labelTexts(screen->tableView()), (std::vector<std::string>{"Alpha", "Gamma", "beta", "zeta"}));
    render("list");

    tapRow(screen->tableView(), 0);
    auto edit = screen->editing()->merchantDetailsView_();
    EXPECT_TRUE(edit->isEdit_());
    type(formField(edit, 0), "omega");
    tapButton(edit->card(), "Done");
    // The renamed merchant leaves row 0 and takes its new place, so an edit sorts the list again.
    EXPECT_EQ(labelTexts(screen->tableView()), (std::vector<std::string>{"Gamma", "beta", "omega", "zeta"}));

    // Row 0 is swiped each time because the rows below move up after a deletion; counting the row
    // up would run past the end halfway through.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(UITouchDriver::swipeToDeleteRow(screen->tableView(), NSIndexPath::indexPathForRow(0, 0)));
    settle();
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(screen->noMerchantView_()->isHidden());
}

TEST_F(MerchantScreensTest, RefusedInputKeepsTheEditorOpenWithWhatWasTyped) {
    store("Shop");
    auto screen = openList();
    tap(screen->addButton());
    auto editor = screen->editing()->merchantDetailsView_();
    // A phone number alone is not enough: the missing name is reported, and the number must
    // outlast the three refusals that follow.
    type(formField(editor, 2), "5550100");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(screen::shownAlert()->message(), "Type in a \u2018Merchant name\u2019 to save");
    answerAlert("Ok");
    type(formField(editor, 0), "Shop");
    type(formField(editor, 1), "shop@local");
    // Both the name and the email are wrong now, and the email is reported first, so its check
    // comes before the one for duplicates.
    tapButton(editor->card(), "Done");
    EXPECT_EQ(screen::shownAlert()->message(), "Enter a valid email id");
    answerAlert("Ok");
    // An empty email is allowed, which lets the duplicate name come up as the next refusal.
    type(formField(editor, 1), "");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(screen::shownAlert()->message(), "A merchant named \u2018Shop\u2019 already exists.");
    answerAlert("Ok");
    EXPECT_NE(editor->superview(), nullptr);
    EXPECT_EQ(formField(editor, 2)->text(), "5550100") << "nothing typed is lost";
    EXPECT_EQ(names(), std::vector<std::string>{"Shop"});
    // Merchant names are not trimmed, unlike category names. The blank makes this a different name
    // from Shop, so it is stored as a second merchant.
    type(formField(editor, 0), "Shop ");
    EXPECT_EQ(formField(editor, 0)->text(), "Shop ") << "a typed blank at the end is the blank typed";
    tapButton(editor->card(), "Done");
    EXPECT_EQ(names(), (std::vector<std::string>{"Shop", "Shop "}));
}

TEST_F(MerchantScreensTest, APlaceFillsTheFormAndAnEditKeepsUpdatingTheSameMerchant) {
    auto old = store("Old name");
    // Must be set before the search opens, because the bounds checked below are built around this
    // location.
    LocationService::shared().setLastLocation(std::make_shared<CLLocation>(10.0, 20.0));
    auto screen = openList();
    tapRow(screen->tableView(), 0);
    auto editor = screen->editing()->merchantDetailsView_();
    // Filled beforehand to show that picking a place clears it. The whole address goes into row 4,
    // and a leftover state beside it could contradict it.
    type(formField(editor, 7), "IL");
    tap(editor->searchButton());
    auto search = searchFor("Tyre");
    ASSERT_NE(search, nullptr);
    // The box reaches 0.001 degrees from the device: 10.0 + 0.001 to the north and 20.0 - 0.001 to
    // the west. Tyre World at 10.0005, 20.0005 is inside it, Tyre Depot at 11, 21 is not.
    EXPECT_DOUBLE_EQ(search->autocompleteBounds().northEast().latitude, 10.001);
    EXPECT_DOUBLE_EQ(search->autocompleteBounds().southWest().longitude, 19.999);
    EXPECT_EQ(labelTexts(search->tableView()),
              (std::vector<std::string>{"Tyre World", "9 Ring Rd", "Tyre Depot", "4 Far Rd"}))
        << "the place in the box around the device first";
    render("search");
    tapRow(search->tableView(), 0);
    EXPECT_EQ(formField(editor, 0)->text(), "Tyre World");
    EXPECT_EQ(formField(editor, 2)->text(), "555-0100");
    EXPECT_EQ(formField(editor, 4)->text(), "Tyre World, 9 Ring Rd") << "the whole address in one field";
    EXPECT_EQ(formField(editor, 7)->text(), "");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(names(), std::vector<std::string>{"Tyre World"});
    // Looked up by the id from before the edit, so this also shows that the row was updated and
    // not replaced by a new one.
    EXPECT_EQ(MerchantDataTable().get(old->m_id_)->address1_, "Tyre World, 9 Ring Rd");
}

TEST_F(MerchantScreensTest, AFailedOrCancelledSearchLeavesTheForm) {
    auto screen = openList();
    tap(screen->addButton());
    auto editor = screen->editing()->merchantDetailsView_();
    type(formField(editor, 0), "Typed");
    formField(editor, 0)->resignFirstResponder();
    places_->failing = true;
    tap(editor->searchButton());
    // The search was open when the typing began; the error then closed it, as the next check
    // shows.
    ASSERT_NE(searchFor("Cafe"), nullptr);
    EXPECT_EQ(presented<PlaceAutocompleteViewController>(), nullptr) << "a failed search closes the screen";
    EXPECT_EQ(formField(editor, 0)->text(), "Typed");
    places_->failing = false;
    tap(editor->searchButton());
    auto search = presented<PlaceAutocompleteViewController>();
    ASSERT_NE(search, nullptr);
    const auto& field = search->searchBar()->searchTextField();
    UITextInputDriver::typeText(field, "C");
    UITextInputDriver::deleteBackward(field);  // emptied before the answer came
    // Emptying the query must stop the spinner by itself, with no settle() in between, since there
    // is nothing left to wait for.
    EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
    UITextInputDriver::typeText(field, "Cafe");
    tap(search->searchBar()->cancelButton());  // before the answer came
    // Gives the answer to the cancelled query its chance to arrive; it must neither restart the
    // spinner nor fill the form.
    settle();
    EXPECT_FALSE(UIApplication::sharedApplication().isNetworkActivityIndicatorVisible());
    EXPECT_EQ(formField(editor, 0)->text(), "Typed");
    EXPECT_EQ(presented<PlaceAutocompleteViewController>(), nullptr) << "the search screen went";
}

// The tablet's layout is walked in the window (MerchantSearchWalkTest).
class MerchantPlaceSearchTest : public MerchantScreensTest {
protected:
    // Where the form's first row is on the screen.
    static CGRect nameRow(const std::shared_ptr<MerchantDetailsView>& editor) {
        auto field = formField(editor, 0);
        // Converting to a null view gives window coordinates, so the result changes when the form
        // scrolls, although the field's own frame stays the same.
        return field->convertRect(field->bounds(), nullptr);
    }
};

// A town or an address found by the search says where the merchant is, not
// who it is: the name typed stays and the address is filled; a business
// found names the merchant. Focusing the name brings the first row to the
// top; the form stays there through the search.
TEST_F(MerchantPlaceSearchTest, ATownFillsTheAddressButKeepsTheTypedNameAndTheFormStaysPut) {
    auto screen = openList();
    tap(screen->addButton());
    auto editor = screen->editing()->merchantDetailsView_();
    const CGRect openedAt = nameRow(editor);
    type(formField(editor, 0), "Acme Repairs");
    const std::string typed = formField(editor, 0)->text();
    settle();
    // Measured after the scroll that focusing causes. The later comparisons with it therefore show
    // that searching and picking add no movement of their own.
    const CGRect typedAt = nameRow(editor);
    EXPECT_EQ(typedAt, CGRectOffset(openedAt, 0, -20)) << "focusing the name takes the space above the form";
    render("typed");
    tap(editor->searchButton());
    pickPlace("Chatham");
    settle();
    EXPECT_EQ(formField(editor, 0)->text(), typed) << "a town names no merchant";
    EXPECT_EQ(formField(editor, 4)->text(), "Chatham, Kent");
    EXPECT_EQ(nameRow(editor), typedAt) << "the form did not move";
    render("town");

    tap(editor->searchButton());
    pickPlace("Cafe");
    settle();
    EXPECT_EQ(formField(editor, 0)->text(), "Corner Cafe") << "a business found names the merchant";
    EXPECT_EQ(formField(editor, 4)->text(), "Corner Cafe, 1 Main St, Springfield");
    EXPECT_EQ(nameRow(editor), typedAt);

    // With no name typed yet, the town is the only name there is.
    type(formField(editor, 0), "");
    tap(editor->searchButton());
    pickPlace("Chatham");
    settle();
    EXPECT_EQ(formField(editor, 0)->text(), "Chatham");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(names(), std::vector<std::string>{"Chatham"});
}

// Opened and searched at once, before any field was touched.
TEST_F(MerchantPlaceSearchTest, AFormNotYetTouchedStaysPutThroughTheSearch) {
    auto screen = openList();
    tap(screen->addButton());
    auto editor = screen->editing()->merchantDetailsView_();
    const CGRect openedAt = nameRow(editor);
    tap(editor->searchButton());
    pickPlace("Cafe");
    settle();
    EXPECT_EQ(formField(editor, 0)->text(), "Corner Cafe");
    // Nothing was focused before the search, so the 20 points above the first row must still be
    // there, unlike in the test before.
    EXPECT_EQ(nameRow(editor), openedAt) << "the form did not move";
    render("picked");
}

// A name typed key by key keeps the spaces typed: stored as typed, it is the
// name the place search finds, so that place adds no second merchant. The
// blank just typed at the end shows in the field before the next word.
TEST_F(MerchantPlaceSearchTest, ATypedNameKeepsItsSpacesAndIsTheNameThePlaceSearchFinds) {
    // Added to the shared provider's table, this is the only place whose title holds "Capitol".
    places_->places.push_back({"Capitol Fuel", "2 Capitol Ave, Springfield", CLLocationCoordinate2D{39.8, -89.6},
                               "", true});
    auto screen = openList();
    tap(screen->addButton());
    auto editor = screen->editing()->merchantDetailsView_();
    auto name = formField(editor, 0);
    type(name, "Capitol");
    settle();
    const auto word = screen::render("word");
    // An empty range at 7, the length of "Capitol", inserts at the end as a key press would; the
    // next insertion goes to 8, after the blank.
    UITextInputDriver::replaceRange(name, NSMakeRange(7, 0), " ");
    EXPECT_EQ(name->text(), "Capitol ");
    settle();
    // The text check above cannot tell whether the blank is drawn, so the pictures from before and
    // after it must differ in at least one pixel.
    EXPECT_GT(screen::differingPixels(*UIImage::imageWithContentsOfFile(word),
                                      *UIImage::imageWithContentsOfFile(screen::render("blank"))),
              0)
        << "the blank typed at the end shows";
    UITextInputDriver::replaceRange(name, NSMakeRange(8, 0), "Fuel");
    EXPECT_EQ(name->text(), "Capitol Fuel");
    tapButton(editor->card(), "Done");
    EXPECT_EQ(names(), std::vector<std::string>{"Capitol Fuel"});
    EXPECT_EQ(labelTexts(screen->tableView()), std::vector<std::string>{"Capitol Fuel"});

    tap(screen->addButton());
    // Each opening makes a new form, so the pointer to the one closed by Done has to be replaced.
    editor = screen->editing()->merchantDetailsView_();
    tap(editor->searchButton());
    pickPlace("Capitol");
    settle();
    EXPECT_EQ(formField(editor, 0)->text(), "Capitol Fuel");
    // The picked title equals the stored name exactly, so Done is refused. Had the typed blank
    // been lost in storing, the two names would differ and a second merchant would be added.
    tapButton(editor->card(), "Done");
    ASSERT_NE(screen::shownAlert(), nullptr) << "the place found is the merchant typed";
    EXPECT_EQ(screen::shownAlert()->message(), "A merchant named \u2018Capitol Fuel\u2019 already exists.");
    answerAlert("Ok");
    EXPECT_EQ(names(), std::vector<std::string>{"Capitol Fuel"});
}

// The form opens with 20 points of space above its first row. Focusing a
// field clear of the keyboard scrolls it back to the top; one that would sit
// under the keyboard gives the form room below instead; Return after the last
// row brings the space back with the keyboard still up; the Done bar puts
// the keyboard away and scrolls to the top.
TEST_F(MerchantPlaceSearchTest, FocusReturnAndTheDoneBarMoveTheFormAsTheyShould) {
    auto screen = openList();
    tap(screen->addButton());
    auto editor = screen->editing()->merchantDetailsView_();
    auto scroll = editor->kvView_()->scrollView();
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, -20)) << "opened";
    // One action together with the scroll offset, the room below and the focused row expected once
    // the form has settled.
    struct Step {
        const char* what;
        std::function<void()> act;
        CGPoint offset;
        CGFloat insetBelow;
        long focusedRow;  // -1: no field focused
    };
    // The steps share one form, and each starts from the state the last one left, so their order
    // matters. The 235 points of room appear when the zip is focused and stay through the last two
    // steps.
    const std::vector<Step> steps = {
        {"focus the name", [&] { UITextInputDriver::beginEditing(formField(editor, 0)); }, CGPointMake(0, 0), 0, 0},
        {"Return in the name", [&] { UITextInputDriver::pressReturn(formField(editor, 0)); }, CGPointMake(0, 0), 0, 1},
        {"focus the zip", [&] { UITextInputDriver::beginEditing(formField(editor, 8)); }, CGPointMake(0, 0), 235, 8},
        {"Return in the zip", [&] { UITextInputDriver::pressReturn(formField(editor, 8)); }, CGPointMake(0, -20), 235,
         8},
        {"the Done bar", [&] { tap(button(formField(editor, 8)->inputAccessoryView(), "Done")); }, CGPointMake(0, 0),
         235, -1},
    };
    for (const auto& step : steps) {
        step.act();
        // Scrolling and inset changes have to finish before the values are read.
        settle();
        EXPECT_EQ(scroll->contentOffset(), step.offset) << step.what;
        EXPECT_EQ(scroll->contentInset().bottom, step.insetBelow) << step.what;
        // Checks all nine rows, so a second focused field would be noticed too. With -1 no row
        // matches, and every field must be without focus.
        for (long row = 0; row < 9; ++row)
            EXPECT_EQ(formField(editor, row)->isFirstResponder(), row == step.focusedRow) << step.what << " " << row;
        // The text is wrapped in a std::string because comparing two char pointers would compare
        // addresses.
        if (std::string(step.what) == "Return in the zip") render("last-return");
    }
    render("done-bar");
}

// A name longer than its row ends before the row's info button, cut short
// with an ellipsis; the button stays clear to tap.
TEST_F(MerchantScreensTest, ALongNameInTheTripPickerEndsBeforeTheInfoButton) {
    store("Sangamon Valley Regional Fuel and Service Cooperative");
    store("Shop");
    auto picker = SelectTripMerchantView::create(window()->bounds(), CGRectZero);
    picker->setParentViewCtrl(screen());
    picker->setMerchantLIst(std::make_shared<MerchantList>());
    // The picker gets empty lists and no delegate, which is enough here because Done is not
    // pressed.
    picker->setConsolidatedMerchantList(std::make_shared<ConsolidatedMerchantList>());
    window()->addSubview(picker);
    settle();
    for (long row = 0; row < 2; ++row) {
        auto cell = picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        ASSERT_NE(cell, nullptr);
        // The filter picks the name out of the cell's labels. Calling front() on an empty result
        // is undefined, so it must go on matching both stored names.
        auto name = screen::findAll<UILabel>(cell->contentView(), [](const UILabel& label) {
            return label.text() == "Shop" || label.text().starts_with("Sangamon");
        }).front();
        auto info = screen::findAll<UIButton>(cell->contentView()).front();
        // The name's right edge may touch the button's left edge but not pass it. The short name
        // is held to the same limit as the long one.
        EXPECT_LE(CGRectGetMaxX(name->frame()), info->frame().origin.x) << name->text();
        EXPECT_EQ(name->lineBreakMode(), NSLineBreakMode::ByTruncatingTail);
    }
    render();
}

TEST_F(MerchantScreensTest, TheTripPickerReportsTheTickedMerchantsAsLinkChanges) {
    store("First");
    auto second = store("Second");
    store("Third");
    auto picker = SelectTripMerchantView::create(window()->bounds(), CGRectZero);
    auto answers = std::make_shared<MerchantAnswers>();
    picker->setDelegate(answers);
    picker->setParentViewCtrl(screen());
    // The trip starts with Second alone, so that row opens ticked.
    auto tripList = std::make_shared<MerchantList>(MerchantList{MerchantDataTable().get(second->m_id_)});
    picker->setMerchantLIst(tripList);
    auto pending = std::make_shared<ConsolidatedMerchantList>();
    picker->setConsolidatedMerchantList(pending);
    window()->addSubview(picker);
    settle();
    EXPECT_EQ(picker->newMerchantArr_().at(1).isSelected_, true);
    // This tick on First is not confirmed with Done before the rows are rebuilt below.
    tapRow(picker->tableView(), 0);

    // A merchant added meanwhile is listed unticked, and the unconfirmed tick is lost.
    tap(picker->addButton());
    auto editor = picker->editing()->merchantDetailsView_();
    tap(editor->searchButton());
    pickPlace("Cafe");
    tapButton(editor->card(), "Done");
    ASSERT_EQ(picker->newMerchantArr_().size(), 4u);
    // New merchants go to the end in store order; sorted by name, Corner Cafe would be at the top.
    EXPECT_EQ(picker->newMerchantArr_().at(3).merchantData_->name_, "Corner Cafe");
    EXPECT_FALSE(picker->newMerchantArr_().at(0).isSelected_);
    // Ticks First again. Second needs no tap, because its tick comes from the trip's list and
    // outlives the rebuild.
    tapRow(picker->tableView(), 0);
    render();
    tapButton(picker, "Done");

    auto namesOf = [](const MerchantList& list) {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(m->name_);
        return out;
    };
    EXPECT_EQ(namesOf(answers->chosen), (std::vector<std::string>{"First", "Second"}));
    // Done also writes the choice into the list the picker was given, so the caller's own copy
    // changes along with the delegate's.
    EXPECT_EQ(namesOf(*tripList), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(answers->pending, pending);
    // The changes are not a difference from the earlier state: every ticked merchant is queued for
    // insertion, even Second, which was linked already, and every unticked one for removal, even
    // those that were not linked.
    EXPECT_EQ(namesOf(pending->insertMerchantList_), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(namesOf(pending->removeMerchantList_), (std::vector<std::string>{"Third", "Corner Cafe"}));

    auto trip = std::make_shared<TripDataEx>();
    trip->tData_ = std::make_shared<TripData>();
    trip->tData_->startDate_ = NSDate::date();
    trip->consolidatedMerchantList_ = pending;
    // The trip is new, so the queued removals name merchants it was not linked to; saving must
    // accept that and link just First and Second.
    TripDataDBInterface().save(trip);
    EXPECT_EQ(namesOf(TripDataDBInterface().getMerchantListForTrip(trip->tData_->t_id_)),
              (std::vector<std::string>{"First", "Second"}));
}
}  // namespace

namespace {
TEST_F(MerchantScreensTest, TheSearchPopupRisesWithFiveNumberedRowsAndCloseTakesItAway) {
    auto popup = SearchMerchantsView::create(window()->bounds());
    window()->addSubview(popup);
    settle();
    // The popup has finished rising once it is settled, with its top at the window's top.
    EXPECT_EQ(popup->frame().origin.y, 0);
    EXPECT_TRUE(popup->searchBar()->searchTextField()->isFirstResponder());
    // Close and the search field start at y 20 and sit on one line.
    EXPECT_EQ(popup->closeButton()->frame().origin.y, 20);
    EXPECT_EQ(popup->searchBar()->frame().origin.y, 20);
    auto field = popup->searchBar()->searchTextField();
    // The field lies inside the search bar, so its bounds are converted to the popup's coordinates
    // before its middle is compared with that of the Close button. Up to 4 points of difference
    // are allowed.
    const CGFloat fieldMiddle = CGRectGetMidY(field->convertRect(field->bounds(), popup));
    EXPECT_NEAR(fieldMiddle, CGRectGetMidY(popup->closeButton()->frame()), 4) << "Close beside its field, not above it";
    UITextInputDriver::typeText(popup->searchBar()->searchTextField(), "Cafe");
    settle();
    // The rows keep their numbers although "Cafe" would match Corner Cafe in the place table.
    EXPECT_EQ(labelTexts(popup->tableView()), (std::vector<std::string>{"0", "1", "2", "3", "4"}))
        << "typing searches nothing";
    render();
    tap(popup->closeButton());
    // The popup leaves its superview only after this wait, not necessarily during the tap.
    settle();
    EXPECT_EQ(popup->superview(), nullptr);
}
}  // namespace

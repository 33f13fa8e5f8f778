/*
 * Opens the origin and destination popup in the test window and records what it hands back. A test
 * calls open(), fills a side through the search with choose() or straight into its box with
 * typeOver(), taps Save and reads delegate_. Changes to origin_ or destination_ have to come
 * before open(), which passes them to the popup as it is created.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIButton.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "trips/places/OriginDestinationView.h"
#include "trips/places/SearchAddressHandler.h"
#include "trips/places/SearchAddressView.h"
#include "tests/trips/places/PlacesFixture.h"

// What the origin and destination popup reported to its caller.
struct EntryReport {
    std::shared_ptr<PlaceData> origin, destination;
    Decimal meters;
};
// Answers with a road distance and those without go to separate lists, so a test sees which of the
// two calls was made.
struct EntryReports : OriginDestinationViewDelegate {
    void didSetOrigin(const std::shared_ptr<PlaceData>& origin, const std::shared_ptr<PlaceData>& destination,
                      Decimal meters) override {
        reports.push_back({origin, destination, meters});
    }
    void didFillOrigin(const std::shared_ptr<PlaceData>& origin,
                       const std::shared_ptr<PlaceData>& destination) override {
        // The Decimal only fills the field; there is no distance to read from placesAlone.
        placesAlone.push_back({origin, destination, Decimal()});
    }
    std::vector<EntryReport> reports;
    // Places reported without a road distance.
    std::vector<EntryReport> placesAlone;
};

// The origin and destination popup over the fixture's places, reporting to `delegate_`.
class EntryTest : public PlacesTest {
protected:
    std::shared_ptr<OriginDestinationView> open() {
        auto popup = OriginDestinationView::create(window()->bounds(), origin_, destination_, nullptr);
        popup->setOriginDestDelegate_(delegate_);
        window()->addSubview(popup);
        screen::settle();
        return popup;
    }
    // Searches with the side's button and chooses the one suggestion.
    void choose(const std::shared_ptr<OriginDestinationView>& popup, bool origin, PlaceSearchResult suggestion) {
        // Set before the typing that runs the query. The canned answer does not depend on the
        // text, so "Pe" serves for any suggestion; two characters are enough to search.
        search_->results = {std::move(suggestion)};
        screen::tap(origin ? popup->outlets().originLocBtn.lock() : popup->outlets().destLocBtn.lock());
        auto view = popup->searchHandler()->searchView();
        ASSERT_NE(view, nullptr);
        UITextInputDriver::typeText(view->searchBar()->searchTextField(), "Pe");
        RunLoop::main().advance(0);
        ASSERT_TRUE(UITouchDriver::tapRow(view->tableView(), NSIndexPath::indexPathForRow(0, 0)));
        screen::settle();
    }
    // The outlet is locked without a check, so the popup has to be alive.
    static std::string text(const std::weak_ptr<UITextView>& view) { return view.lock()->text(); }
    // Types over all the box holds, as a person does straight into it.
    static void typeOver(const std::weak_ptr<UITextView>& box, const std::string& typed) {
        ASSERT_TRUE(UITextInputDriver::beginEditing(box.lock()));
        // Without the selection the typed text would be added to what the box holds.
        UITextInputDriver::selectAll(box.lock());
        UITextInputDriver::typeText(box.lock(), typed);
        RunLoop::main().advance(0);
    }

    std::shared_ptr<EntryReports> delegate_ = std::make_shared<EntryReports>();
};

/*
 * Drives the full-screen editor for a trip's origin and destination through its buttons, address
 * blocks and small map. A case hands over the fixture's two places, presents the screen, edits a
 * block or picks a favourite, and then taps Done or outside the card. The scripted directions
 * service decides whether Done succeeds, and the outcome is read from the delegate's distances,
 * the caller's places and whether the screen is still presented. An edit stays inside the screen
 * until a distance has been obtained; only then do the caller's places change.
 */
#include <gtest/gtest.h>

#include "platform/maps/GMSMapView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/controls/ZVButton.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/places/FavoriteAddresses.h"
#include "trips/places/OriginDestinationViewCtrl.h"
#include "tests/trips/places/PlacesFixture.h"

namespace {

struct ScreenReports : OriginDestinationViewCtrlDelegate {
    void didSetOrigin(const std::shared_ptr<PlaceData>& origin, const std::shared_ptr<PlaceData>& destination,
                      Decimal meters) override {
        (void)origin;
        (void)destination;
        // Only the distance is recorded. The places can be checked through origin_ and
        // destination_, which the case still holds.
        reports.push_back(meters);
    }
    std::vector<Decimal> reports;
};

class OriginDestinationScreenTest : public PlacesTest {
protected:
    // The places are set before the screen is presented, and setupData gets the window's bounds
    // only after the presentation has settled. The second settle finishes what setupData started,
    // so callers get a screen that is ready for taps.
    std::shared_ptr<OriginDestinationViewCtrl> open() {
        auto screen = std::make_shared<OriginDestinationViewCtrl>();
        screen->setDelegate(delegate_);
        screen->setOriginPlace_(origin_);
        screen->setDestinationPlace_(destination_);
        screen->setModalPresentationStyle(UIModalPresentationOverFullScreen);
        top()->presentViewController(screen, false, nullptr);
        screen::settle();
        screen->setupData(window()->bounds());
        screen::settle();
        return screen;
    }
    // Ends the editing of a block's address with `text` in it.
    static void editAddress(const std::shared_ptr<ZVAddressView>& block, const std::string& text) {
        auto view = block->addressTextView();
        view->setText(text);
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // the address not edited.
        ASSERT_TRUE(UITextInputDriver::beginEditing(view));
        view->resignFirstResponder();
    }
    std::shared_ptr<ScreenReports> delegate_ = std::make_shared<ScreenReports>();
};

TEST_F(OriginDestinationScreenTest, DoneWithoutAChangeClosesWithoutAReportOrARequest) {
    auto screen = open();
    EXPECT_EQ(screen->placeView()->originView()->addressTextView()->text(), "1 Main St, Springfield");
    screen::render();
    screen::tap(screen->doneButton());
    screen::settle();
    EXPECT_TRUE(delegate_->reports.empty());
    EXPECT_TRUE(directions_->requests().empty());
    EXPECT_EQ(top()->presentedViewController(), nullptr);
}

TEST_F(OriginDestinationScreenTest, OnlyANonEmptyEditedAddressMarksTheScreenAndItKeepsTheCoordinates) {
    auto screen = open();
    // Ending an edit with empty text does not count as a change, so the mark stays off.
    editAddress(screen->placeView()->originView(), "");
    EXPECT_FALSE(screen->isViewDataChanged_());
    editAddress(screen->placeView()->originView(), "1 Main St, Suite 4, Springfield");
    EXPECT_TRUE(screen->isViewDataChanged_());
    EXPECT_EQ(screen->placeView()->originPlaceData()->address_, "1 Main St, Suite 4, Springfield");
    // The edited address is new text for the same place: the latitude is still the 39.78 the
    // caller handed over.
    EXPECT_NEAR(screen->placeView()->originPlaceData()->latitude_->doubleValue(), 39.78, 1e-9);
    editAddress(screen->placeView()->originView(), "");
    EXPECT_TRUE(screen->isViewDataChanged_()) << "an empty edit does not clear an earlier mark";
}

TEST_F(OriginDestinationScreenTest, AfterAFailedRequestDoneAsksAgainInsteadOfClosing) {
    auto screen = open();
    editAddress(screen->placeView()->destView(), "3 Lake Rd, Peoria");
    for (long code : {2L, 1L}) {
        directions_->errorCode = code;
        // The request list grows over the rounds, so each round compares with its own starting
        // count: 0 to 1 for the first code, 1 to 2 for the second.
        const auto before = directions_->requests().size();
        screen::tap(screen->doneButton());
        screen::settle();
        EXPECT_EQ(directions_->requests().size(), before + 1) << code;
        auto alert = shownAlert();
        ASSERT_NE(alert, nullptr) << code;
        EXPECT_EQ(alert->title(), "Warning");
        EXPECT_EQ(screen->loader(), nullptr) << "the loader stopped";
        EXPECT_EQ(top()->presentedViewController(), screen) << "the screen stays";
        EXPECT_TRUE(delegate_->reports.empty());
        EXPECT_EQ(destination_->address_, "12 Oak Ave, Decatur") << "the caller's place is untouched";
        // The alert is dismissed before the next round, so the alert found there belongs to that
        // round's request.
        UITouchDriver::tapAlertAction(alert, "Ok");
        screen::settle();
    }
    // Zero lets the service answer. The address edited before the loop is still pending, so Done
    // needs no new edit to ask a third time.
    directions_->errorCode = 0;
    screen::tap(screen->doneButton());
    screen::settle();
    ASSERT_EQ(delegate_->reports.size(), 1u) << "a second Done asked again and then reported";
    EXPECT_EQ(destination_->address_, "3 Lake Rd, Peoria");
    EXPECT_EQ(top()->presentedViewController(), nullptr);
}

TEST_F(OriginDestinationScreenTest, AFavouriteForTheOriginFillsItsBlockAndMovesItsMarker) {
    storeFavourite("Gym", "3 Lake Rd, Peoria", 40.69, -89.59);
    // With an empty origin address the block's button opens the list of favourites.
    origin_->address_.clear();
    auto screen = open();
    auto block = screen->placeView()->originView();
    screen::tap(block->favBtn());
    screen::settle();
    auto list = block->favView();
    ASSERT_NE(list, nullptr);
    UITouchDriver::tapRow(list->tableView(), NSIndexPath::indexPathForRow(0, 0));
    screen::tap(list->saveButton());
    screen::settle();
    EXPECT_EQ(block->addressTextView()->text(), "3 Lake Rd, Peoria");
    EXPECT_TRUE(screen->isViewDataChanged_());
    auto map = screen->placeView()->mapSmallView()->mapView();
    // The destination still has its own marker. The origin's is first, and it must have moved from
    // latitude 39.78 to the favourite's 40.69.
    ASSERT_EQ(map->markers().size(), 2u);
    EXPECT_NEAR(map->markers()[0]->position.latitude, 40.69, 1e-9);
    screen::render();

    screen::tap(screen->doneButton());
    screen::settle();
    ASSERT_EQ(delegate_->reports.size(), 1u);
    EXPECT_EQ(origin_->address_, "3 Lake Rd, Peoria");
}

TEST_F(OriginDestinationScreenTest, EveryWayOutEndsTheSmallMapsWatchOfTheUsersPosition) {
    // The fixture's place() leaves latitude and longitude unset when given 0, so neither place is
    // located and the small map watches the user's position instead.
    origin_ = place("", "", 0, 0);
    destination_ = place("", "", 0, 0);
    auto screen = open();
    auto map = screen->placeView()->mapSmallView()->mapView();
    ASSERT_EQ(map->myLocationObserverCount(), 1u);
    // The point lies 5 points in from the window's left edge and 5 up from its bottom.
    UITouchDriver::tap(window(), CGPointMake(5, window()->bounds().size.height - 5));  // outside the card
    screen::settle();
    EXPECT_EQ(map->myLocationObserverCount(), 0u);
    EXPECT_EQ(top()->presentedViewController(), nullptr);
}

}  // namespace

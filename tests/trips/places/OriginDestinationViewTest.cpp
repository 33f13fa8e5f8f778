/*
 * Drives the popup that edits a trip's origin and destination, from the first display to Save or
 * Cancel. Cases change a place by search, typing or a favourite, and compare three things: the
 * popup's own place data, the caller's origin_ and destination_, and the delegate's reports. The
 * popup works on its own data, and the caller's objects are rewritten only when Save has received
 * a road distance. The scripted directions service supplies that distance, an error code or a
 * delay, so failures and late answers can be played through. Other cases cover the drawing of the
 * map card, the text a search starts from, the star buttons and the end of the map's position
 * watch.
 */
#include <gtest/gtest.h>

#include "platform/graphics/UIImage.h"
#include "platform/graphics/ViewRenderer.h"
#include "platform/location/CLLocation.h"
#include "platform/maps/GMSMapView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInputDriver.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UITouchDriver.h"
#include "shell/loaders/ZVLoaderView.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/places/FavoriteAddresses.h"
#include "trips/places/OriginDestinationView.h"
#include "tests/trips/places/EntryFixture.h"

namespace {

class OriginDestinationViewTest : public EntryTest {
protected:
    // Searches for the destination and chooses the first suggestion.
    void chooseDestination(const std::shared_ptr<OriginDestinationView>& popup, PlaceSearchResult suggestion) {
        // The false picks the destination side, so the origin keeps its place.
        choose(popup, false, std::move(suggestion));
    }
    // The caller's places as they were handed over.
    void expectCallerPlacesUntouched() {
        // Compares with the literal values of springfield() and decatur(). The popup shares these
        // objects, so a copy of the pointer would show the same changes and prove nothing.
        EXPECT_EQ(origin_->address_, "1 Main St, Springfield");
        EXPECT_EQ(destination_->name_, "Decatur");
        EXPECT_EQ(destination_->address_, "12 Oak Ave, Decatur");
        EXPECT_NEAR(destination_->latitude_->doubleValue(), 39.84, 1e-9);
        EXPECT_NEAR(destination_->longitude_->doubleValue(), -88.95, 1e-9);
    }
};

TEST_F(OriginDestinationViewTest, ShowsBothPlacesAndSavingUntouchedClosesWithoutAReportOrARequest) {
    auto popup = open();
    EXPECT_EQ(text(popup->outlets().originTextView), "1 Main St, Springfield");
    EXPECT_EQ(text(popup->outlets().destTextView), "12 Oak Ave, Decatur");
    EXPECT_EQ(popup->outlets().originHeadLabel.lock()->text(), "Origin");
    EXPECT_EQ(popup->outlets().destHeadLabel.lock()->text(), "Destination");
    auto map = popup->outlets().mapView.lock();
    // One marker for each place, as both have coordinates.
    EXPECT_EQ(map->mapView()->markers().size(), 2u);
    EXPECT_FALSE(popup->outlets().loaderView.lock()->isLoading());
    screen::render();
    screen::tap(popup->outlets().saveButton.lock());
    screen::settle();
    // A popup without a superview has left the window, which is how these cases recognise that it
    // closed.
    EXPECT_EQ(popup->superview(), nullptr);
    EXPECT_TRUE(delegate_->reports.empty());
    EXPECT_TRUE(directions_->requests().empty());
}

// The small map's card lines up with the address boxes above it and rounds
// its corners as they do; the map in it is clipped to rounded corners too.
TEST_F(OriginDestinationViewTest, TheMapCardLinesUpWithTheAddressBoxesAndRoundsItsCorners) {
    auto popup = open();
    auto panel = popup->outlets().popupView.lock();
    auto box = popup->outlets().originView.lock();
    auto map = popup->outlets().mapView.lock()->mapView();
    auto card = map->superview();
    ASSERT_TRUE(panel && box && card);
    // The box and the card may sit in different parents, so both frames are converted to the
    // panel's coordinates before they are compared. Half a point of difference is allowed for
    // rounding.
    const CGRect boxFrame = box->convertRect(box->bounds(), panel);
    const CGRect cardFrame = card->convertRect(card->bounds(), panel);
    EXPECT_NEAR(cardFrame.origin.x, boxFrame.origin.x, 0.5);
    EXPECT_NEAR(cardFrame.size.width, boxFrame.size.width, 0.5);
    EXPECT_EQ(card->layer()->cornerRadius(), box->layer()->cornerRadius());
    EXPECT_GT(map->layer()->cornerRadius(), 0);
    EXPECT_TRUE(map->clipsToBounds());

    // Drawn: just inside the card's corner lies the panel's ground, and just
    // inside the map's corner the card's white.
    auto image = ViewRenderer::renderViewToImage(panel, 1);
    // The panel is rendered at scale 1, so one point is one pixel and the converted frames can be
    // used directly as positions in the image.
    ASSERT_NE(image, nullptr);
    auto at = [&](CGPoint point) {
        return image->pixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    // One point in from both edges lies outside the rounded shape. White would give a red value of
    // 255, so a value below 250 shows that the card does not cover this pixel.
    const RGBA8 cardCorner = at(CGPointMake(cardFrame.origin.x + 1, cardFrame.origin.y + 1));
    EXPECT_LT(cardCorner.r, 250) << "the card's corner is rounded off";
    const CGRect mapFrame = map->convertRect(map->bounds(), panel);
    const RGBA8 mapCorner = at(CGPointMake(mapFrame.origin.x + 1, mapFrame.origin.y + 1));
    EXPECT_EQ(mapCorner, (RGBA8{255, 255, 255, 255})) << "the map's corner is rounded off";
    // The centre must differ from the card's white; otherwise the white corner above could simply
    // come from a map that drew nothing.
    EXPECT_NE(at(CGPointMake(CGRectGetMidX(mapFrame), CGRectGetMidY(mapFrame))), (RGBA8{255, 255, 255, 255}))
        << "the map is drawn";
}

TEST_F(OriginDestinationViewTest, ADestinationResultChangesOnlyTheDestinationAndSaveReportsTheRoadDistance) {
    auto popup = open();
    chooseDestination(popup, found("Peoria Airport", "Peoria, IL", 40.66, -89.69));
    // The address is the result's title and subtitle joined by a comma and a space: "Peoria
    // Airport" and "Peoria, IL" become one line.
    EXPECT_EQ(text(popup->outlets().destTextView), "Peoria Airport, Peoria, IL");
    EXPECT_EQ(text(popup->outlets().originTextView), "1 Main St, Springfield");
    EXPECT_NEAR(popup->destPlaceData()->latitude_->doubleValue(), 40.66, 1e-9);
    // The id was built by the fixture as "pdr-" plus the name. Keeping it means the same stored
    // place gets the new address, not a second one.
    EXPECT_EQ(popup->destPlaceData()->p_id_, "pdr-Decatur") << "the stored place is rewritten in place";
    screen::render();

    screen::tap(popup->outlets().saveButton.lock());
    screen::settle();
    ASSERT_EQ(directions_->requests().size(), 1u);
    EXPECT_EQ(directions_->requests()[0].transportType, MKDirectionsTransportTypeAutomobile);
    EXPECT_NEAR(directions_->requests()[0].destination->placemark->coordinate.latitude, 40.66, 1e-9);
    // The report comes only after the single request has been answered, and carries the 64000 set
    // in the fixture.
    ASSERT_EQ(delegate_->reports.size(), 1u);
    EXPECT_EQ(delegate_->reports[0].meters, Decimal(64000));
    // The caller's own objects carry the choice now.
    EXPECT_EQ(delegate_->reports[0].destination, destination_);
    // These two checks compare pointers: the delegate receives the very objects the caller handed
    // over, not the popup's working data.
    EXPECT_EQ(delegate_->reports[0].origin, origin_);
    EXPECT_EQ(destination_->address_, "Peoria Airport, Peoria, IL");
    EXPECT_NEAR(destination_->latitude_->doubleValue(), 40.66, 1e-9);
    EXPECT_EQ(destination_->p_id_, "pdr-Decatur");
    EXPECT_EQ(origin_->address_, "1 Main St, Springfield");
    EXPECT_EQ(popup->superview(), nullptr);
}

TEST_F(OriginDestinationViewTest, CancelAfterASearchResultLeavesTheCallersPlacesAsTheyWere) {
    auto popup = open();
    // The choice changes the popup's own data at this point, so Cancel has nothing to restore in
    // the caller's places.
    chooseDestination(popup, found("Peoria Airport", "Peoria, IL", 40.66, -89.69));
    screen::tap(popup->outlets().cancelButton.lock());
    screen::settle();
    EXPECT_TRUE(delegate_->reports.empty());
    expectCallerPlacesUntouched();
}

TEST_F(OriginDestinationViewTest, AFailedRequestKeepsThePopupOpenWithItsChangesAndTheCallersPlacesUntouched) {
    struct Case {
        long code;
        const char* message;
    };
    // Codes 3, 4 and 5 each have a message of their own; the other three, including the negative
    // one, share the general text about the connection.
    const std::vector<Case> cases = {
        {3, "Server busy. Please try again."},
        {4, "Invalid address. Distance cannot be calculated."},
        {5, "No road route was found between these places. Distance cannot be calculated."},
        {1, "Distance cannot be calculated. Please check your connection and try again."},   // unknown
        {6, "Distance cannot be calculated. Please check your connection and try again."},   // decoding failed
        {-1009, "Distance cannot be calculated. Please check your connection and try again."},  // offline
    };
    for (const auto& c : cases) {
        directions_->errorCode = c.code;
        auto popup = open();
        chooseDestination(popup, found("Peoria Airport", "Peoria, IL", 40.66, -89.69));
        // Requests add up over all cases, so each case counts from its own start. The failed Save
        // and the repeated one make two: 0 to 2 in the first case, 2 to 4 in the second.
        const auto before = directions_->requests().size();
        screen::tap(popup->outlets().saveButton.lock());
        screen::settle();
        auto alert = shownAlert();
        ASSERT_NE(alert, nullptr) << c.code;
        EXPECT_EQ(alert->title(), "Warning") << c.code;
        EXPECT_EQ(alert->message(), c.message) << c.code;
        EXPECT_EQ(popup->superview(), window()) << c.code << ": the popup stays open";
        // The change must stay marked, because saving an unchanged popup closes it without asking
        // for a distance.
        EXPECT_TRUE(popup->isViewDataChanged()) << c.code << ": the change is still pending";
        EXPECT_FALSE(popup->outlets().loaderView.lock()->isLoading()) << c.code;
        EXPECT_TRUE(delegate_->reports.empty()) << c.code << ": never a distance of 0 m";
        expectCallerPlacesUntouched();
        if (c.code == 3) screen::render();
        UITouchDriver::tapAlertAction(alert, "Ok");
        screen::settle();

        // The next Save asks again; once the service answers, the report comes.
        directions_->errorCode = 0;
        screen::tap(popup->outlets().saveButton.lock());
        screen::settle();
        EXPECT_EQ(directions_->requests().size(), before + 2) << c.code;
        ASSERT_EQ(delegate_->reports.size(), 1u) << c.code;
        delegate_->reports.clear();
        // The successful Save wrote the airport into the caller's destination. Fresh places let
        // the next case begin with Decatur again, as expectCallerPlacesUntouched demands.
        origin_ = springfield();
        destination_ = decatur();
    }
}

TEST_F(OriginDestinationViewTest, WhileTheDistanceIsAskedForSaveWaitsAndCancelReportsNothing) {
    // The delay holds the answer back, so the second Save and the later Cancel happen while the
    // request is still open.
    directions_->latency = 5;
    auto popup = open();
    chooseDestination(popup, found("Peoria Airport", "Peoria, IL", 40.66, -89.69));
    screen::tap(popup->outlets().saveButton.lock());
    screen::tap(popup->outlets().saveButton.lock());  // a second Save while the first waits
    EXPECT_EQ(popup->superview(), window());
    // The loader runs for as long as the answer is awaited, and the popup stays in the window
    // until then.
    EXPECT_TRUE(popup->outlets().loaderView.lock()->isLoading());
    screen::settle(5);
    // Two taps on Save lead to one request and one report, so the second tap neither repeats nor
    // replaces the first.
    EXPECT_EQ(directions_->requests().size(), 1u);
    EXPECT_EQ(delegate_->reports.size(), 1u);

    // The first half saved the airport into destination_, so the cancelled run needs a fresh place
    // for its final check.
    destination_ = decatur();
    auto cancelled = open();
    chooseDestination(cancelled, found("Peoria Airport", "Peoria, IL", 40.66, -89.69));
    screen::tap(cancelled->outlets().saveButton.lock());
    screen::tap(cancelled->outlets().cancelButton.lock());
    screen::settle(5);
    // The one report counted here is still that of the first half.
    EXPECT_EQ(delegate_->reports.size(), 1u) << "the answer that came after Cancel is not reported";
    expectCallerPlacesUntouched();
}

// The search opened beside a place starts from what the person typed there,
// with its field ready for more keys; an empty place opens an empty search.
TEST_F(OriginDestinationViewTest, TheSearchStartsFromTheTypedTextWithItsFieldTakingTheKeys) {
    struct Case {
        bool origin;
        const char* typed;
    };
    for (const auto& c : {Case{true, "Springf"}, Case{false, "Oak Av"}, Case{true, ""}}) {
        SCOPED_TRACE(c.typed);
        auto popup = open();
        auto field = (c.origin ? popup->outlets().originTextView : popup->outlets().destTextView).lock();
        ASSERT_TRUE(UITextInputDriver::beginEditing(field));
        // Selects the whole address, so the first key typed replaces it and does not add to it.
        field->setSelectedRange(NSMakeRange(0, field->text().size()));
        // There is nothing to type in the empty case, so deleting the selection is what empties
        // the field.
        if (*c.typed) UITextInputDriver::typeText(field, c.typed);
        else UITextInputDriver::deleteBackward(field);
        // Cleared after the typing and just before the search opens, so the list holds only what
        // the opened search asks for. The provider is shared by all three cases.
        search_->queries.clear();
        screen::tap(c.origin ? popup->outlets().originLocBtn.lock() : popup->outlets().destLocBtn.lock());
        auto view = popup->searchHandler()->searchView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->searchBar()->text(), c.typed);
        EXPECT_TRUE(view->searchBar()->searchTextField()->isFirstResponder()) << "the search takes the keys at once";
        // Advancing by 0 lets no time pass, so the query for the starting text has to be due at
        // once.
        RunLoop::main().advance(0);
        // An empty start must send no query at all, not a query for the empty string.
        EXPECT_EQ(search_->queries, *c.typed ? std::vector<std::string>{c.typed} : std::vector<std::string>{});
        if (*c.typed) screen::render(c.origin ? "origin" : "destination");
        // The search is closed before the popup under it, which leaves the window clear for the
        // next case.
        view->doneButtonTapped();
        screen::tap(popup->outlets().cancelButton.lock());
        screen::settle();
    }
}

TEST_F(OriginDestinationViewTest, TypingMarksTheChangeButOnlyTheToolbarsDoneWritesTheText) {
    auto popup = open();
    auto originText = popup->outlets().originTextView.lock();
    // The keys go in after the existing text, which gives "1 Main St, Springfield Suite 4" further
    // down.
    UITextInputDriver::typeText(originText, " Suite 4");
    EXPECT_TRUE(popup->isViewDataChanged());
    // The mark and the place data are separate: typing sets the mark at once while the stored
    // address stays as it was.
    EXPECT_EQ(popup->originPlaceData()->address_, "1 Main St, Springfield");
    auto toolbar = std::dynamic_pointer_cast<UIToolbar>(originText->inputAccessoryView());
    ASSERT_NE(toolbar, nullptr);
    // Done is the last item of the toolbar above the keyboard.
    ASSERT_TRUE(UITouchDriver::tapBarButtonItem(toolbar->items().back()));
    EXPECT_EQ(popup->originPlaceData()->address_, "1 Main St, Springfield Suite 4");
    EXPECT_NEAR(popup->originPlaceData()->latitude_->doubleValue(), 39.78, 1e-9) << "typing never moves a place";
}

TEST_F(OriginDestinationViewTest, TheStarOpensTheListForAnEmptyOrFavouriteAddressAndTheAddPopupForANewOne) {
    // Has exactly the destination's address, so the destination counts as a favourite, while the
    // origin stands for the empty address.
    storeFavourite("Home", "12 Oak Ave, Decatur", 39.84, -88.95);
    origin_->address_.clear();

    struct Case {
        bool origin;
        bool list;
    };
    for (const Case c : {Case{true, true}, Case{false, true}}) {
        auto popup = open();
        screen::tap((c.origin ? popup->outlets().originFavBtn : popup->outlets().destFavBtn).lock());
        screen::settle();
        EXPECT_NE(popup->favView(), nullptr) << c.origin;
        EXPECT_EQ(screen::find<FavAddressView>(window()), popup->favView());
        // Both layers are closed before the next round, so the search of the window there finds
        // only that round's list.
        popup->favView()->cancelButtonTapped();
        popup->cancelButtonTapped();
        screen::settle();
    }
    // Now the origin has an address that no favourite holds, so the same star must open the add
    // popup.
    origin_->address_ = "1 Main St, Springfield";
    auto popup = open();
    screen::tap(popup->outlets().originFavBtn.lock());
    screen::settle();
    auto add = popup->addFavView();
    ASSERT_NE(add, nullptr);
    // The add popup starts with the place's address and coordinates, so the saved favourite can
    // later give both back.
    EXPECT_EQ(add->faData()->address_, "1 Main St, Springfield");
    EXPECT_NEAR(add->faData()->latitude_->doubleValue(), 39.78, 1e-9);
    screen::render();
}

TEST_F(OriginDestinationViewTest, AFavouriteChosenForTheOriginTakesItsAddressAndCoordinatesButKeepsTheName) {
    storeFavourite("Gym", "3 Lake Rd, Peoria", 40.69, -89.59);
    origin_->address_.clear();
    auto popup = open();
    screen::tap(popup->outlets().originFavBtn.lock());
    screen::settle();
    auto list = popup->favView();
    ASSERT_NE(list, nullptr);
    // The store holds a single favourite here, so row 0 is Gym.
    UITouchDriver::tapRow(list->tableView(), NSIndexPath::indexPathForRow(0, 0));
    screen::render();
    screen::tap(list->saveButton());
    screen::settle();
    EXPECT_EQ(popup->originPlaceData()->address_, "3 Lake Rd, Peoria");
    EXPECT_NEAR(popup->originPlaceData()->latitude_->doubleValue(), 40.69, 1e-9);
    // A favourite supplies where the place is, not what it is called: "Gym" must not replace
    // "Springfield".
    EXPECT_EQ(popup->originPlaceData()->name_, "Springfield");
    EXPECT_EQ(text(popup->outlets().originTextView), "3 Lake Rd, Peoria");
    EXPECT_TRUE(popup->isViewDataChanged());
    EXPECT_EQ(origin_->address_, "") << "nothing reaches the caller before Save";
}

TEST_F(OriginDestinationViewTest, ClosingEndsTheSmallMapsWatchOfTheUsersPosition) {
    // Coordinates of 0 are left unset by the fixture, so there is no place for the map to show.
    origin_ = place("", "", 0, 0);
    destination_ = place("", "", 0, 0);
    auto popup = open();
    auto small = popup->outlets().mapView.lock();
    auto map = small->mapView();
    ASSERT_EQ(map->myLocationObserverCount(), 1u) << "nothing located: the map follows the user";
    screen::tap(popup->outlets().cancelButton.lock());
    screen::settle();
    // The map is held by this test and outlives the popup, so the count can still be read after
    // closing. It must fall from 1 to 0, or the map would go on reporting to a closed view.
    EXPECT_EQ(map->myLocationObserverCount(), 0u);
    EXPECT_EQ(popup->superview(), nullptr);
}

}  // namespace

#include <algorithm>
#include <functional>
#include <map>

#include "app/replay/ReplaySession.h"
#include "app/replay/SampleDrive.h"
#include "platform/data/NSManagedObjectContext.h"
#include "platform/foundation/RunLoop.h"
#include "platform/location/SyntheticFixSource.h"
#include "platform/maps/GMSMapView.h"
#include "platform/maps/GMSMarker.h"
#include "platform/maps/GMSPolyline.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "store/AppCentral.h"
#include "store/AppNotifications.h"
#include "store/tables/TripRouteDataTable.h"
#include "tests/trips/screen/TripScreenFixture.h"
#include "trips/maps/ZVMapSmallView.h"
#include "trips/screen/MainDetailsView.h"

namespace {
int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The green pin stands where the drawn route starts and, once the drive is
// over, the red pin where it ends, in the map's own projection.
void expectPinsOnRouteEnds(const GMSMapView& map, bool completed) {
    ASSERT_FALSE(map.polylines().empty());
    const auto& route = map.polylines().front()->path->coordinates();
    ASSERT_GE(route.size(), 2u);
    auto expectPinAt = [&](const std::string& icon, CLLocationCoordinate2D end) {
        for (const auto& marker : map.markers()) {
            if (marker->iconName != icon) continue;
            const CGPoint pin = map.pointForCoordinate(marker->position);
            const CGPoint wanted = map.pointForCoordinate(end);
            EXPECT_NEAR(pin.x, wanted.x, 2) << icon;
            EXPECT_NEAR(pin.y, wanted.y, 2) << icon;
            return;
        }
        ADD_FAILURE() << "no " << icon;
    };
    expectPinAt("green_marker.png", route.front());
    if (completed) expectPinAt("red_marker.png", route.back());
}
}  // namespace

// The card's map follows the route so far while the card is on a screen:
// while it is on no screen (a replay without a window records for hours) it
// is left as it was, and drawn with the route so far when the card is back.
TEST_F(TripScreenTest, TheRecordedTripsMapWaitsOffScreenAndIsDrawnWhenTheCardIsBack) {
    auto screen = showTripScreen();
    auto details = screen->mainView()->mainDetailsView();
    // The points of the route the card's map was last given to draw.
    auto routePoints = [&] {
        const auto& route = details->mapView()->tripRouteData();
        return route ? route->locations_.size() : std::size_t{0};
    };
    auto storedPoints = [] {
        auto trip = AppCentral::instance().getAutoTrackedTrip();
        return trip && trip->tData_ ? TripRouteDataTable().getList(trip->tData_->t_id_).size() : std::size_t{0};
    };
    std::shared_ptr<UIView> home;
    std::size_t drawnOffScreen = 0;
    bool back = false;
    ReplaySession session(screen);
    session.play(SyntheticFixSource::withFixes(SampleDrive::fixes(NSDate::date().dateByAddingTimeInterval(60))),
                 ReplayTime::AsRecorded, ReplaySession::kDefaultTail, [&] {
                     if (!AppCentral::instance().getAutoTrackedTrip() || back) return;
                     if (!home) {
                         if (routePoints() < 3) return;
                         home = details->superview();
                         details->removeFromSuperview();
                         // What was drawn last on the screen (its drawing may come a turn later).
                         RunLoop::main().runUntilIdle();
                         drawnOffScreen = routePoints();
                         return;
                     }
                     // Off the screen until the route has grown by a few live steps.
                     if (storedPoints() < drawnOffScreen + 3) return;
                     EXPECT_EQ(routePoints(), drawnOffScreen) << "nothing read or drawn off screen";
                     home->addSubview(details);
                     RunLoop::main().runUntilIdle();
                     EXPECT_GE(routePoints(), drawnOffScreen + 3) << "the route so far, once back on the screen";
                     back = true;
                 });
    EXPECT_TRUE(back) << "the drive lasted long enough";
}

// With the card on the screen, each live step reads from the store only the
// route points stored since the step before: a drive of hours reads its route
// about once, not once a step (which grew with the square of the drive).
TEST_F(TripScreenTest, TheCardReadsTheRouteSoFarOnceHoweverLongTheDrive) {
    auto screen = showTripScreen();
    auto details = screen->mainView()->mainDetailsView();
    // The test's own reads are counted apart.
    std::uint64_t readByTest = 0;
    auto storedPoints = [&](const std::string& tripId) {
        const auto points = TripRouteDataTable().getList(tripId).size();
        readByTest += points;
        return points;
    };
    const auto readBefore = TripRouteDataTable::pointsRead();
    std::size_t steps = 0, shownPoints = 0;
    ReplaySession session(screen);
    session.play(SyntheticFixSource::withFixes(SampleDrive::fixes(NSDate::date().dateByAddingTimeInterval(60))),
                 ReplayTime::AsRecorded, ReplaySession::kDefaultTail, [&] {
                     auto trip = AppCentral::instance().getAutoTrackedTrip();
                     if (!trip || !trip->tData_ || trip->tData_->t_id_.empty()) return;
                     ++steps;
                     const auto& route = details->mapView()->tripRouteData();
                     // From the first live step of the trip on, the route so far
                     // (the step's own point comes with the next).
                     if (!route || route->t_id_ != trip->tData_->t_id_ || route->locations_.empty()) return;
                     EXPECT_GE(route->locations_.size() + 1, storedPoints(trip->tData_->t_id_));
                     shownPoints = std::max(shownPoints, route->locations_.size());
                 });
    const auto trips = session.recordedTrips();
    ASSERT_EQ(trips.size(), 2u);
    std::uint64_t stored = 0;
    for (const auto& trip : trips) stored += storedPoints(trip->tData_->t_id_);
    EXPECT_GT(shownPoints, 20u) << "the drives are long enough to tell";
    // Each point read by the card once, and again where its trip completes,
    // is classified and shown.
    const auto readByApplication = TripRouteDataTable::pointsRead() - readBefore - readByTest;
    EXPECT_LE(readByApplication, 4 * stored) << steps << " steps, " << stored << " points";
}

// The made-up morning through the trip screen: each detected drive shows as
// "Pending..." with the in-progress indicator while its distance grows step by
// step, and completes into the summary with its mileage type.
TEST_F(TripScreenTest, ADetectedDriveGrowsOnTheScreenAndCompletesIntoTheSummary) {
    auto screen = showTripScreen();
    auto main = screen->mainView();
    ReplaySession session(screen);
    std::map<std::string, std::vector<double>> shownByTrip;
    bool pendingSeen = false, indicatorSeen = false, rendered = false;
    const NSDate start = NSDate::date().dateByAddingTimeInterval(60);
    session.play(SyntheticFixSource::withFixes(SampleDrive::fixes(start)), ReplayTime::AsRecorded,
                 ReplaySession::kDefaultTail, [&] {
                     if (!AppCentral::instance().getAutoTrackedTrip() || main->isHidden()) return;
                     pendingSeen |= main->pieChartView()->mileageRateLbL()->text() == "Pending...";
                     indicatorSeen |= main->pieChartView()->isInProgressAnimating();
                     const double shown = std::stod(main->mainDetailsView()->distanceLbl()->text());
                     auto& shownKilometres = shownByTrip[main->tripDataEx_()->tData_->t_id_];
                     if (shownKilometres.empty() || shown != shownKilometres.back()) shownKilometres.push_back(shown);
                     if (!rendered && shown > 3) {
                         screen::render("recording");
                         rendered = true;
                         // The card's map shows where the drive started and the way driven so far.
                         auto map = main->mainDetailsView()->mapView()->mapView();
                         ASSERT_TRUE(map);
                         EXPECT_FALSE(map->polylines().empty());
                         bool origin = false;
                         for (const auto& marker : map->markers())
                             origin |= marker->iconName == "green_marker.png" && marker->position.latitude != 0;
                         EXPECT_TRUE(origin);
                         expectPinsOnRouteEnds(*map, false);
                     }
                 });
    screen::settle();

    EXPECT_TRUE(pendingSeen);
    EXPECT_TRUE(indicatorSeen);
    ASSERT_EQ(shownByTrip.size(), 2u);
    for (const auto& [id, shownKilometres] : shownByTrip) {
        EXPECT_GT(shownKilometres.size(), 4u) << "the distance grows with the live steps";
        EXPECT_TRUE(std::is_sorted(shownKilometres.begin(), shownKilometres.end()));
    }
    const auto trips = session.recordedTrips();
    ASSERT_EQ(trips.size(), 2u);
    EXPECT_FALSE(main->pieChartView()->isInProgressAnimating());
    EXPECT_EQ(screen->tripDataEx()->tData_->t_id_, trips.back()->tData_->t_id_);
    EXPECT_EQ(main->pieChartView()->mileageRateLbL()->text(), "Business");
    EXPECT_EQ(count(FIRAnalytics::loggedEventNames(), "autoTrip_business"), 2);
    EXPECT_FALSE(screen->mainView()->isHidden());
    EXPECT_TRUE(screen->noTripMainView()->isHidden());
    screen::settle(1);
    auto map = main->mainDetailsView()->mapView()->mapView();
    ASSERT_TRUE(map);
    expectPinsOnRouteEnds(*map, true);
    screen::render("completed");
}

// Notes and purpose written through another copy of the trip being recorded
// (as the history list or its popups store them) survive the next live step
// and the completion, which write the recorded trip.
TEST_F(TripScreenTest, AnEditOfTheRecordedTripSurvivesTheLiveStepsAndTheCompletion) {
    auto screen = showTripScreen();
    ReplaySession session(screen);
    std::string editedId;
    bool survivedAStep = false;
    const NSDate start = NSDate::date().dateByAddingTimeInterval(60);
    session.play(SyntheticFixSource::withFixes(SampleDrive::fixes(start)), ReplayTime::AsRecorded,
                 ReplaySession::kDefaultTail, [&] {
                     auto recorded = AppCentral::instance().getAutoTrackedTrip();
                     if (!recorded || !recorded->tData_ || recorded->tData_->t_id_.empty()) return;
                     TripDataDBInterface store;
                     if (editedId.empty()) {
                         editedId = recorded->tData_->t_id_;
                         auto copy = store.get(editedId);
                         copy->tData_->notes_ = "Client visit";
                         copy->tData_->tripName_ = "Meeting";
                         store.update(copy);
                         return;
                     }
                     if (recorded->tData_->t_id_ == editedId && store.get(editedId)->tData_->meters_ !=
                                                                    std::optional<Decimal>{})
                         survivedAStep |= store.get(editedId)->tData_->notes_ == "Client visit";
                 });
    ASSERT_FALSE(editedId.empty());
    EXPECT_TRUE(survivedAStep);
    auto stored = TripDataDBInterface().get(editedId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->tData_->statusType_, "Completed");
    EXPECT_EQ(stored->tData_->notes_, "Client visit");
    EXPECT_GT(stored->tData_->meters_->doubleValue(), 1000);
}

TEST_F(TripScreenTest, AHandAddedEarlierTripLeavesTheLatestTripShown) {
    const NSDate now = NSDate::date();
    auto latest = storeTrip(now.dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    auto earlier = std::make_shared<TripDataEx>();
    earlier->tData_ = std::make_shared<TripData>();
    earlier->tData_->trip_type_ = "ManualTrip";
    earlier->tData_->startDate_ = now.dateByAddingTimeInterval(-86400);
    screen->didTripAdded(earlier);
    screen::settle();
    EXPECT_FALSE(earlier->tData_->t_id_.empty()) << "stored";
    EXPECT_EQ(screen->tripDataEx()->tData_->t_id_, latest->tData_->t_id_);
}

TEST_F(TripScreenTest, ReturningToTheForegroundReloadsOnlyWhenTheScreenIsStale) {
    storeTrip(NSDate::date().dateByAddingTimeInterval(-3600), 10);
    auto screen = showTripScreen();
    auto shown = screen->tripDataEx();
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationWillEnterForegroundNotification);
    screen::settle();
    EXPECT_EQ(screen->tripDataEx(), shown) << "nothing changed: no reload";
    AppCentral::instance().setIsMainViewReloaded(false);
    NSNotificationCenter::defaultCenter().postNotificationName(UIApplicationWillEnterForegroundNotification);
    screen::settle();
    EXPECT_NE(screen->tripDataEx(), shown);
    EXPECT_TRUE(AppCentral::instance().isMainViewReloaded());
}

// Refreshes asked for before the first one runs (a trip's end asks twice)
// share one read of the store, made after the last request: a trip stored
// between the requests is the one shown.
TEST_F(TripScreenTest, RefreshRequestsMadeBeforeTheRefreshRunsShareOneRead) {
    auto screen = showTripScreen();
    const auto context = AppCentral::instance().getContext();
    // `requests` refreshes asked for, with a newer trip stored after the first.
    auto fetchesOf = [&](int requests, double hoursAgo) {
        const auto before = context->statistics().fetches;
        std::shared_ptr<TripDataEx> stored;
        for (int i = 0; i < requests; ++i) {
            NSNotificationCenter::defaultCenter().postNotificationName(kAppRefreshNotification);
            if (i == 0) stored = storeTrip(NSDate::date().dateByAddingTimeInterval(-3600 * hoursAgo), 4);
        }
        screen::settle();
        EXPECT_EQ(screen->tripDataEx()->tData_->t_id_, stored->tData_->t_id_) << requests << " requests";
        return context->statistics().fetches - before;
    };
    fetchesOf(1, 4);  // the first store of a trip also reads what later ones find kept
    const auto once = fetchesOf(1, 3);
    EXPECT_EQ(fetchesOf(3, 2), once);
}

// The trip tab inside the tab bar: the add-trip button lies over the centre
// slot with its top on the bar's top edge, and a tap opens the editor.
TEST_F(TripScreenTest, TheAddTripButtonSitsOnTheTabBarAndOpensTheEditor) {
    auto tabs = std::make_shared<UITabBarController>();
    auto tripNav = std::make_shared<UINavigationController>();
    auto screen = std::make_shared<TripViewCtrl>();
    tripNav->setViewControllers({screen}, false);
    std::vector<std::shared_ptr<UIViewController>> tabsShown{tripNav};
    for (int i = 0; i < 4; ++i) tabsShown.push_back(std::make_shared<UIViewController>());
    tabs->setViewControllers(tabsShown);
    setRoot(tabs);
    auto button = screen->tabbarAddBtn();
    ASSERT_TRUE(button);
    const CGRect bar = tabs->tabBar()->frame();
    EXPECT_NEAR(button->frame().origin.y, bar.origin.y, 0.5);
    EXPECT_NEAR(CGRectGetMidX(button->frame()), CGRectGetMidX(bar), 0.5);
    screen::tap(button);
    auto editors = screen::onScreen<TripDetailsView>();
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors.front()->tripType_, "ManualTrip");
}

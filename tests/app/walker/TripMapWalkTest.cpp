#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/location/GpxTrackSource.h"
#include "platform/maps/GMSMapView.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBar.h"
#include "store/PlaceData.h"
#include "store/tables/TripRouteDataTable.h"
#include "tests/app/walker/LayoutWindowApp.h"
#include "tests/app/walker/WindowWalker.h"
#include "tests/support/TestEnvironment.h"
#include "trips/maps/FullMapView.h"

namespace {

std::shared_ptr<PlaceData> placeAt(CLLocationCoordinate2D at, std::string name) {
    auto place = std::make_shared<PlaceData>();
    place->name_ = name;
    place->address_ = name + ", Istria";
    place->latitude_ = Decimal::fromDouble(at.latitude);
    place->longitude_ = Decimal::fromDouble(at.longitude);
    place->coordinate_ = at;
    return place;
}

// The part of `view` a person sees: inside every view around it that clips,
// inside the screen, and above the tab bar when one lies over the window's foot.
CGRect seenPart(const std::shared_ptr<UIView>& view) {
    auto cut = [](CGRect a, CGRect b) {
        const CGFloat left = std::max(a.origin.x, b.origin.x), top = std::max(a.origin.y, b.origin.y);
        const CGFloat right = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
        const CGFloat bottom = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
        return CGRectMake(left, top, std::max<CGFloat>(0, right - left), std::max<CGFloat>(0, bottom - top));
    };
    CGRect seen = view->convertRect(view->bounds(), nullptr);
    for (auto around = view->superview(); around; around = around->superview())
        if (around->clipsToBounds()) seen = cut(seen, around->convertRect(around->bounds(), nullptr));
    seen = cut(seen, UIScreen::mainScreen().bounds());
    std::vector<std::shared_ptr<UIView>> bars;
    std::function<void(const std::shared_ptr<UIView>&)> find = [&](const std::shared_ptr<UIView>& v) {
        if (v->isHidden()) return;
        if (std::dynamic_pointer_cast<UITabBar>(v)) bars.push_back(v);
        for (const auto& sub : v->subviews()) find(sub);
    };
    if (auto window = view->window()) find(window);
    for (const auto& bar : bars) {
        const CGFloat top = bar->convertRect(bar->bounds(), nullptr).origin.y;
        seen.size.height = std::max<CGFloat>(0, std::min(CGRectGetMaxY(seen), top) - seen.origin.y);
    }
    return seen;
}

// What of the map's route and pins lies outside the part of it a person sees.
std::vector<std::string> drawnOutOfSight(const std::shared_ptr<GMSMapView>& map, CGRect seen) {
    std::vector<std::string> out;
    auto inSight = [&](CGPoint inMap) {
        const CGPoint p = map->convertPoint(inMap, nullptr);
        return p.x >= seen.origin.x - 1e-6 && p.x <= CGRectGetMaxX(seen) + 1e-6 && p.y >= seen.origin.y - 1e-6 &&
               p.y <= CGRectGetMaxY(seen) + 1e-6;
    };
    for (const auto& line : map->polylines())
        for (const auto& coordinate : line->path->coordinates())
            if (!inSight(map->pointForCoordinate(coordinate))) {
                out.push_back("a route point");
                break;
            }
    for (const auto& marker : map->markers()) {
        const CGPoint tip = map->pointForCoordinate(marker->position);
        if (!inSight(tip) || !inSight(CGPointMake(tip.x - GMSMapView::kPinRadius, tip.y - GMSMapView::kPinHeight)) ||
            !inSight(CGPointMake(tip.x + GMSMapView::kPinRadius, tip.y - GMSMapView::kPinHeight)))
            out.push_back("the pin " + marker->iconName);
    }
    return out;
}

// The application whose last trip is a drive recorded near Višnjan, with its
// route, on a phone and on a tablet.
class TripMapWalkTest : public LayoutWindowApp {
protected:
    void storeMore() override { storeRecordedDrive(); }

    static void storeRecordedDrive() {
        auto track = GpxTrackSource::fromFile(sharedDir() / "tracks" / "gpxpy_around-visnjan-with-car.gpx");
        const auto& fixes = track->fixes();
        auto trip = std::make_shared<TripDataEx>();
        trip->tData_ = std::make_shared<TripData>();
        trip->tData_->tripName_ = "Round";
        trip->tData_->mileageRate_ = "Business";
        trip->tData_->trip_type_ = "AutomaticTrip";
        trip->tData_->statusType_ = "Completed";
        trip->tData_->startDate_ = ZVDateTimeUtils::dateWithYear(2024, 3, 15, 9, 0, 0);
        trip->tData_->endDate_ = ZVDateTimeUtils::dateWithYear(2024, 3, 15, 9, 30, 0);
        trip->tData_->meters_ = Decimal::fromString("5000");
        const std::size_t half = fixes.size() / 2;
        trip->originPlaceData_ = placeAt(fixes.front().coordinate(), "Visnjan");
        trip->destinationPlaceData_ = placeAt(fixes[half - 1].coordinate(), "Porec");
        ASSERT_TRUE(TripDataDBInterface().save(trip));
        auto route = std::make_shared<TripRouteData>();
        route->t_id_ = trip->tData_->t_id_;
        for (std::size_t i = 0; i < half; ++i) {
            auto point = std::make_shared<ZVLocation>();
            point->date_ = fixes[i].timestamp();
            point->latitude_ = fixes[i].coordinate().latitude;
            point->longitude_ = fixes[i].coordinate().longitude;
            route->locations_.push_back(point);
        }
        TripRouteDataTable().insert(route);
    }
    std::shared_ptr<GMSMapView> shownMap() {
        return std::static_pointer_cast<GMSMapView>(
            walker_->shown([](const UIView& v) { return dynamic_cast<const GMSMapView*>(&v) != nullptr; }));
    }

};

// The trip card's map fits the drive into the part of it a person sees: the
// card's foot and the tab bar hide none of it.
TEST_P(TripMapWalkTest, TheTripCardsMapShowsTheWholeRoute) {
    auto map = shownMap();
    ASSERT_NE(map, nullptr);
    ASSERT_FALSE(map->polylines().empty());
    const CGRect seen = seenPart(map);
    EXPECT_EQ(drawnOutOfSight(map, seen), std::vector<std::string>{});
    screen::render();
}

// The full map's bar lies over the map, whose ground shows through it; the
// route and the pins stay under no bar, however the map is moved or zoomed.
TEST_P(TripMapWalkTest, TheFullMapKeepsTheRouteFromUnderItsBar) {
    walker_->click(shownMap());
    screen::settle();
    walker_->handle();
    auto full = std::static_pointer_cast<FullMapView>(
        walker_->shown([](const UIView& v) { return dynamic_cast<const FullMapView*>(&v) != nullptr; }));
    ASSERT_NE(full, nullptr);
    auto map = full->mapView();
    ASSERT_FALSE(map->polylines().empty());
    const CGRect bar = full->navView()->convertRect(full->navView()->bounds(), nullptr);
    CGRect belowBar = map->convertRect(map->bounds(), nullptr);
    belowBar.size.height -= CGRectGetMaxY(bar) - belowBar.origin.y;
    belowBar.origin.y = CGRectGetMaxY(bar);
    EXPECT_EQ(drawnOutOfSight(map, belowBar), std::vector<std::string>{}) << "fitted below the bar";
    screen::render("fitted");

    // Zoomed in about the middle, then a point of the route dragged up to the bar.
    const CGPoint middle = CGPointMake(CGRectGetMidX(belowBar), CGRectGetMidY(belowBar));
    walker_->wheel(middle, 1);
    std::optional<CGPoint> onScreen;
    for (const auto& coordinate : map->polylines().front()->path->coordinates()) {
        const CGPoint p = map->convertPoint(map->pointForCoordinate(coordinate), nullptr);
        if (CGRectContainsPoint(CGRectInset(belowBar, 20, 20), p)) onScreen = p;
    }
    ASSERT_TRUE(onScreen) << "no point of the route shows after zooming in";
    walker_->drag(*onScreen, CGPointMake(onScreen->x, CGRectGetMidY(bar)), WindowWalker::Pace::Slow);
    screen::render("zoomed");
    // The route's colour (233/58/224) shows through the bar's 70 % white as a
    // pink whose green lies well below its red and blue; the bar is otherwise grey.
    auto picture = WindowWalker::screenImage();
    const CGFloat scale = picture->scale();
    long pink = 0;
    for (int y = static_cast<int>(bar.origin.y * scale); y < static_cast<int>(CGRectGetMaxY(bar) * scale); ++y)
        for (int x = static_cast<int>(bar.origin.x * scale); x < static_cast<int>(CGRectGetMaxX(bar) * scale); ++x) {
            const auto pixel = picture->pixelAt(x, y);
            if (pixel.r > pixel.g + 25 && pixel.b > pixel.g + 25) ++pink;
        }
    EXPECT_EQ(pink, 0) << "route pixels on the bar";
}

INSTANTIATE_TEST_SUITE_P(Layouts, TripMapWalkTest, ::testing::Values(Layout::Phone, Layout::Tablet),
                         LayoutWindowApp::layoutName);

}  // namespace

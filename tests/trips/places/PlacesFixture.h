#pragma once
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/maps/FakeDirectionsProvider.h"
#include "platform/maps/MKDirections.h"
#include "platform/maps/PlaceSearch.h"
#include "platform/net/NSURLSession.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIApplication.h"
#include "store/PlaceData.h"
#include "trips/places/FavoriteAddresses.h"
#include "tests/store/StoreFixture.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ScreenKit.h"

// A provider answering by hand: the queries it got and a table of answers.
class ScriptedPlaceSearch : public PlaceSearchProvider {
public:
    void searchPlaces(const std::string& query, PlaceSearchAnswer answer) override {
        queries.push_back(query);
        answer(results, nullptr);
    }
    std::vector<std::string> queries;
    std::vector<PlaceSearchResult> results;
};

// The store opened, the application's window up, a scripted place search and
// a scripted directions service.
class PlacesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Route lines of trips without points are asked of a service that is not there.
        setenv("DRIVLO_DIRECTIONS_URL", "http://127.0.0.1:1", 1);
        PlaceSearch::setProvider(search_);
        MKDirections::setProvider(directions_);
        directions_->distance = 64000;
        origin_ = springfield();
        destination_ = decatur();
    }

    void TearDown() override {
        NSURLSession::sharedSession()->waitUntilIdle();
        ScreenTest::TearDown();
    }

    static std::shared_ptr<PlaceData> place(const std::string& name, const std::string& address, double latitude,
                                            double longitude) {
        auto place = std::make_shared<PlaceData>();
        place->p_id_ = "pdr-" + name;
        place->name_ = name;
        place->address_ = address;
        if (latitude != 0) place->latitude_ = Decimal::fromDouble(latitude);
        if (longitude != 0) place->longitude_ = Decimal::fromDouble(longitude);
        place->coordinate_ = {latitude, longitude};
        return place;
    }
    // The trip's places most cases start from, and a favourite in the store.
    static std::shared_ptr<PlaceData> springfield() { return place("Springfield", "1 Main St, Springfield", 39.78, -89.65); }
    static std::shared_ptr<PlaceData> decatur() { return place("Decatur", "12 Oak Ave, Decatur", 39.84, -88.95); }
    static std::shared_ptr<FavoriteAddressData> storeFavourite(const std::string& name, const std::string& address,
                                                               double latitude, double longitude) {
        auto favourite = std::make_shared<FavoriteAddressData>();
        favourite->name_ = name;
        favourite->address_ = address;
        favourite->latitude_ = Decimal::fromDouble(latitude);
        favourite->longitude_ = Decimal::fromDouble(longitude);
        FavoriteAddresses().add(favourite);
        return favourite;
    }
    static PlaceSearchResult found(std::string title, std::string subtitle, double latitude, double longitude) {
        return {std::move(title), std::move(subtitle), CLLocationCoordinate2D{latitude, longitude}, ""};
    }
    // The alert shown in a window of its own, or nullptr.
    static std::shared_ptr<UIAlertController> shownAlert() {
        for (const auto& window : UIApplication::sharedApplication().windowsFrontToBack()) {
            if (!window || window->isHidden() || !window->rootViewController()) continue;
            if (auto alert = std::dynamic_pointer_cast<UIAlertController>(
                    window->rootViewController()->presentedViewController()))
                return alert;
        }
        return nullptr;
    }

    // The caller's places of an entry screen.
    std::shared_ptr<PlaceData> origin_, destination_;
    std::shared_ptr<ScriptedPlaceSearch> search_ = std::make_shared<ScriptedPlaceSearch>();
    std::shared_ptr<FakeDirectionsProvider> directions_ = std::make_shared<FakeDirectionsProvider>();
};

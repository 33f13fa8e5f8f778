#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/location/CLLocation.h"
#include "store/LocationRecords.h"
#include "store/PlaceData.h"
#include "store/ZVDistance.h"

class CLLocationManager;
class MapController;
class TripDataDBInterface;
class TripDataEx;
class TripRouteDataTable;
class UINavigationBar;
class UINavigationItem;
class UITabBarItem;

// The route recorder: buffers route points of the recorded trip and writes
// them to the route table, fills in missing place names and addresses of
// stored trips, and titles the trip tab. One shared instance.
class TripUpdater {
public:
    static TripUpdater& instance();
    // Drops the buffer and bars (tests).
    static void resetShared();

    std::shared_ptr<CLLocation> getCurrentLocation();
    void setNavBar(std::shared_ptr<UINavigationBar> navBar, std::shared_ptr<UINavigationItem> navItem,
                   std::shared_ptr<UITabBarItem> tabItem);
    void updateNavTabbarTitle(const std::string& title);

    // Appends the point to the buffer, which belongs to the trip recorded when
    // it was started; with no trip recorded the point is dropped.
    void updateTripRoute(const std::shared_ptr<ZVDistance>& report);
    // Stores the buffered points and drops the buffer.
    void writeToDB();

    // Names the places without an address of the period's trips ("Day",
    // "Month" or "Year"), then completion(true) once (at once when none). Each
    // call counts its own places, and each filled place goes into the trip as
    // stored when its address arrives.
    void refreshAddress(const std::string& filterType, NSDate date, std::function<void(bool)> completion);
    void populateTripAddress(const std::string& filterType, NSDate date, std::function<void(bool)> completion);
    // The same for trips already read; false, and no completion, when none of
    // their places needs filling.
    bool populateAddressOfTrips(const std::vector<std::shared_ptr<TripDataEx>>& trips,
                                std::function<void(bool)> completion);
    // The same for one trip; no completion when nothing needs filling.
    void populateAddressForTrip(const std::string& tripId, std::function<void(bool)> completion);
    // An unnamed place takes the first part of its address (the street of "street, town").
    void populate_address(const std::shared_ptr<PlaceData>& place, std::function<void()> completion);

    // The route points not written yet (nullptr when none were reported).
    std::shared_ptr<TripRouteData> locationBuffer() const { return locationBuffer_; }

private:
    TripUpdater();

    std::shared_ptr<TripRouteData> locationBuffer_;
    std::shared_ptr<TripRouteDataTable> trdt_;
    std::shared_ptr<UINavigationBar> navBar_;
    std::shared_ptr<UINavigationItem> navItem_;
    std::shared_ptr<UITabBarItem> tabItem_;
    std::shared_ptr<CLLocationManager> locationManager_;
    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<MapController> mapCtrl_;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/location/CLLocation.h"

class CLLocationManager;

enum CLAuthorizationStatus {
    kCLAuthorizationStatusNotDetermined = 0,
    kCLAuthorizationStatusRestricted = 1,
    kCLAuthorizationStatusDenied = 2,
    kCLAuthorizationStatusAuthorizedAlways = 3,
    kCLAuthorizationStatusAuthorizedWhenInUse = 4,
};

// Error codes of the location service.
enum CLError {
    kCLErrorLocationUnknown = 0,
    kCLErrorDenied = 1,
    kCLErrorNetwork = 2,
};

struct CLLocationError {
    int code = kCLErrorLocationUnknown;
    std::string localizedDescription;
};

// What a location manager reports. Every member is optional: the defaults do nothing.
class CLLocationManagerDelegate {
public:
    virtual ~CLLocationManagerDelegate() = default;
    // One batch of fixes, oldest first.
    virtual void didUpdateLocations(const std::shared_ptr<CLLocationManager>& manager,
                                    const std::vector<std::shared_ptr<CLLocation>>& locations) {
        (void)manager, (void)locations;
    }
    virtual void didFailWithError(const std::shared_ptr<CLLocationManager>& manager, const CLLocationError& error) {
        (void)manager, (void)error;
    }
    virtual void didChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>& manager,
                                              CLAuthorizationStatus status) {
        (void)manager, (void)status;
    }
};

#pragma once
#include <memory>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/location/CLLocation.h"

class CLLocationManager;

enum CLAuthorizationStatus {
    kCLAuthorizationStatusNotDetermined = 0,
    kCLAuthorizationStatusRestricted = 1,
    kCLAuthorizationStatusDenied = 2,
    kCLAuthorizationStatusAuthorizedAlways = 3,
    kCLAuthorizationStatusAuthorizedWhenInUse = 4,
};

// Error codes of the location service (the errors' domain is "kCLErrorDomain").
enum CLError {
    kCLErrorLocationUnknown = 0,
    kCLErrorDenied = 1,
    kCLErrorNetwork = 2,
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
    virtual void didFailWithError(const std::shared_ptr<CLLocationManager>& manager,
                                  const std::shared_ptr<NSError>& error) {
        (void)manager, (void)error;
    }
    virtual void didChangeAuthorizationStatus(const std::shared_ptr<CLLocationManager>& manager,
                                              CLAuthorizationStatus status) {
        (void)manager, (void)status;
    }
};

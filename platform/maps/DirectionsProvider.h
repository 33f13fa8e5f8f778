#pragma once
#include <functional>
#include <memory>

#include "platform/foundation/NSError.h"
#include "platform/maps/MKDirectionsRequest.h"

using MKDirectionsHandler =
    std::function<void(std::shared_ptr<MKDirectionsResponse> response, std::shared_ptr<NSError> error)>;

// Where road routes come from. Like a geocoder backend it may answer on any
// thread, late, twice or never; MKDirections answers its caller exactly once.
class DirectionsProvider {
public:
    virtual ~DirectionsProvider() = default;
    virtual void calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) = 0;
};

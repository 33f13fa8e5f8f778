#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/maps/DirectionsProvider.h"

// A scripted directions service for tests: one road distance or one error for
// every request, a latency on the run-loop clock, or no answer at all. Install
// it with MKDirections::setProvider. Main thread only.
class FakeDirectionsProvider : public DirectionsProvider {
public:
    std::optional<double> distance;  // metres of the one route; none: no route
    long errorCode = 0;              // when not 0, every request fails with this MKErrorDomain code
    double latency = 0;
    bool neverAnswers = false;

    // The requests received, oldest first.
    const std::vector<MKDirectionsRequest>& requests() const { return requests_; }

    void calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) override;

private:
    std::vector<MKDirectionsRequest> requests_;
};

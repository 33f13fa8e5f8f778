#pragma once
#include <memory>

#include "platform/maps/DirectionsProvider.h"

// Errors of the directions service, in the domain "MKErrorDomain".
inline constexpr const char* MKErrorDomain = "MKErrorDomain";
enum : long {
    MKErrorUnknown = 1,
    MKErrorServerFailure = 2,
    MKErrorLoadingThrottled = 3,
    MKErrorPlacemarkNotFound = 4,
    MKErrorDirectionsNotFound = 5,
    MKErrorDecodingFailed = 6,
    // This device's own: no road routing was set up, so no road distance can be had.
    MKErrorRoutingNotSetUp = 100,
};

// One directions request. The completion runs exactly once, on the main run
// loop and never inside the call: with the provider's first answer, or after
// kRequestTimeout seconds on the run-loop clock with MKErrorServerFailure. A
// request without both places fails with MKErrorPlacemarkNotFound; an answer
// with no route and no error becomes MKErrorDirectionsNotFound.
//
// The provider is process-wide. The default one has no road data and answers
// every request with MKErrorRoutingNotSetUp (installRoadRouting chooses the
// configured one). Start requests on the main run loop.
class MKDirections {
public:
    static constexpr double kRequestTimeout = 30;

    explicit MKDirections(std::shared_ptr<MKDirectionsRequest> request) : request_(std::move(request)) {}

    void calculateDirectionsWithCompletionHandler(MKDirectionsHandler completion);
    // True from a calculation's start until its completion has been called.
    bool isCalculating() const { return *calculating_ > 0; }

    static std::shared_ptr<DirectionsProvider> provider();
    static void setProvider(std::shared_ptr<DirectionsProvider> provider);
    static void resetProvider();

private:
    std::shared_ptr<MKDirectionsRequest> request_;
    // Shared with the pending completions, which may outlive this object.
    std::shared_ptr<int> calculating_ = std::make_shared<int>(0);
};

/*
 * Sends a directions request to the process-wide provider and reduces whatever comes back to
 * either a usable response or an error. The caller's completion is wrapped in a Request, whose
 * timeout starts before the provider is asked. A missing place is reported through the same
 * callback the provider would get, so it also arrives after the call has returned.
 */
#include "platform/maps/MKDirections.h"

#include <mutex>

#include "platform/maps/MainThreadCompletion.h"

namespace {

class UnavailableDirections : public DirectionsProvider {
public:
    void calculateDirections(const MKDirectionsRequest&, MKDirectionsHandler answer) override {
        answer(nullptr, NSError::errorWithDomain(MKErrorDomain, MKErrorRoutingNotSetUp,
                                                 "No road routing is set up on this device."));
    }
};

std::mutex providerMutex;
// Returns a reference to the shared slot, so callers must hold providerMutex while they read or
// replace it.
std::shared_ptr<DirectionsProvider>& installedProvider() {
    static std::shared_ptr<DirectionsProvider> provider = std::make_shared<UnavailableDirections>();
    return provider;
}

using Request = MainThreadCompletion<std::shared_ptr<MKDirectionsResponse>, std::shared_ptr<NSError>>;

}  // namespace

void MKDirections::calculateDirectionsWithCompletionHandler(MKDirectionsHandler completion) {
    ++*calculating_;
    auto request = std::make_shared<Request>(
        [count = calculating_, completion = std::move(completion)](std::shared_ptr<MKDirectionsResponse> response,
                                                                        std::shared_ptr<NSError> error) {
            // Lowered before the caller's completion runs, so a calculation started from inside it
            // is counted on its own.
            --*count;
            // A null first route counts as no route, so a completion without an error can use
            // routes.front() directly.
            if (!error && (!response || response->routes.empty() || !response->routes.front())) {
                response = nullptr;
                error = NSError::errorWithDomain(MKErrorDomain, MKErrorDirectionsNotFound, "No route was found.");
            }
            if (error) response = nullptr;
            if (completion) completion(std::move(response), std::move(error));
        });
    request->startTimeout(kRequestTimeout, nullptr,
                          NSError::errorWithDomain(MKErrorDomain, MKErrorServerFailure,
                                                   "The directions service did not answer in time."));
    auto answer = request->answerFromAnyThread();
    if (!request_ || !request_->source || !request_->source->placemark || !request_->destination ||
        !request_->destination->placemark) {
        answer(nullptr, NSError::errorWithDomain(MKErrorDomain, MKErrorPlacemarkNotFound, "A place is missing."));
        return;
    }
    // provider() hands out its own shared pointer and releases the lock before this call, so a
    // provider replaced meanwhile stays alive until the call returns.
    provider()->calculateDirections(*request_, std::move(answer));
}

std::shared_ptr<DirectionsProvider> MKDirections::provider() {
    std::lock_guard lock(providerMutex);
    return installedProvider();
}

void MKDirections::setProvider(std::shared_ptr<DirectionsProvider> provider) {
    std::lock_guard lock(providerMutex);
    // Null brings the default back, so provider() never returns null.
    installedProvider() = provider ? std::move(provider) : std::make_shared<UnavailableDirections>();
}

void MKDirections::resetProvider() { setProvider(nullptr); }

/*
 * Records every request, then answers with the scripted error, one route or an empty route list,
 * at once or after the latency.
 */
#include "platform/maps/FakeDirectionsProvider.h"

#include "platform/foundation/Dispatch.h"
#include "platform/maps/MKDirections.h"

void FakeDirectionsProvider::calculateDirections(const MKDirectionsRequest& request, MKDirectionsHandler answer) {
    requests_.push_back(request);
    if (neverAnswers) return;
    // The script is copied when the request arrives, so changing the fields later does not alter a
    // reply still waiting.
    auto reply = [distance = distance, errorCode = errorCode, answer = std::move(answer)] {
        if (errorCode != 0) {
            answer(nullptr, NSError::errorWithDomain(MKErrorDomain, errorCode, "Scripted failure."));
            return;
        }
        auto response = std::make_shared<MKDirectionsResponse>();
        if (distance) response->routes.push_back(std::make_shared<MKRoute>(MKRoute{*distance, nullptr}));
        answer(response, nullptr);
    };
    if (latency > 0) dispatch_after_main(latency, std::move(reply));
    else reply();
}

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/location/CLLocation.h"
#include "store/LocationRecords.h"
#include "store/PlaceData.h"
#include "store/TripDataEx.h"

class TripDataDBInterface;
class AutoClassifier;

// The persistence side of a recorded trip: creates it at its start point,
// completes it at its end point, deletes it when too short, has it classified
// and announces it. Places are named by reverse geocoding, so creating and
// completing finish asynchronously on the main run loop.
class TripController : public std::enable_shared_from_this<TripController> {
public:
    static std::shared_ptr<TripController> create();
    using TripCompletion = std::function<void(const std::shared_ptr<TripDataEx>&)>;

    // Stores an "AutomaticTrip" "Inprogress" at the start point and names its
    // origin; once named, the trip becomes the recorded trip and goes to the
    // completion. A trip completed before its origin was named is neither
    // recorded nor handed to the completion; only the origin's texts are kept.
    void createTrip(const std::shared_ptr<ZVLocation>& start, TripCompletion completion);
    // The recorded trip's end odometer (and its vehicle's) moves by these metres in the user's unit.
    void addInitialLocation(double meters);
    // Names the destination, then keeps and classifies or deletes the trip
    // (classifyMileageType); the completion gets the trip only when it is kept.
    // Also takes the pending trip, whose origin is not named yet.
    void completeTrip(const std::shared_ptr<ZVLocation>& end, const std::shared_ptr<TripDataEx>& trip,
                      TripCompletion completion);
    // A trip no longer than the deletion distance is deleted (no completion);
    // a longer one takes the classifier's type and purpose, the end odometer of
    // its whole distance, is stored and announced, then completion(true).
    void classifyMileageType(const std::shared_ptr<TripDataEx>& trip, const std::shared_ptr<ZVLocation>& end,
                             std::function<void(bool)> completion);
    void removeTripFromDB(const std::shared_ptr<TripDataEx>& trip);
    // The "trip completed" notice, then kUpdateTripNotification and kCompleteTripNotification.
    void completeNotification(const std::shared_ptr<TripDataEx>& trip);
    // A named place at the location (nullptr for no location).
    void convertToPlaceData(const std::shared_ptr<CLLocation>& location,
                            std::function<void(const std::shared_ptr<PlaceData>&)> completion);
    // The trip stored by the last createTrip whose origin address has not arrived yet (nullptr otherwise);
    // lets a stop that comes before the address still complete or delete that trip.
    std::shared_ptr<TripDataEx> pendingTrip() const;

private:
    TripController();

    // One createTrip whose origin address may still be on its way.
    struct Creation {
        std::shared_ptr<TripDataEx> trip;
        std::shared_ptr<PlaceData> origin;
        bool takenOver = false;  // completeTrip came first
    };
    void originArrived(const std::shared_ptr<Creation>& creation, const std::string& name,
                       const std::string& address, const TripCompletion& completion);
    // A completion that came before the origin's address: the origin goes to the trip with its position only.
    void takeOverPendingTrip(const std::shared_ptr<TripDataEx>& trip);
    void storeKeptTrip(const std::shared_ptr<TripDataEx>& trip, const MileagePurposeData& result);

    std::shared_ptr<TripDataDBInterface> tripDBInterface_;
    std::shared_ptr<AutoClassifier> auto_classifier_;
    std::shared_ptr<Creation> pending_;
};

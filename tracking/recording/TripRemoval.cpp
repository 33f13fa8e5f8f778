/*
 * Removes the trip before reading the last one, so the deleted trip cannot come back as the
 * default, and notifies last, when observers already find the new default trip.
 */
#include "tracking/recording/TripRemoval.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "store/AppCentral.h"
#include "store/repository/TripDataDBInterface.h"
#include "tracking/location/TrackingNotifications.h"

void removeTripShowingTheLatest(TripDataDBInterface& repository, const std::shared_ptr<TripDataEx>& trip) {
    repository.remove(trip);
    AppCentral::instance().setDefaultTripData(repository.getLastTrip());
    NSNotificationCenter::defaultCenter().postNotificationName(kCompleteTripNotification);
}

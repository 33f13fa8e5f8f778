#pragma once
#include <memory>

class TripDataDBInterface;
class TripDataEx;

// Deletes a trip with all its rows, makes the latest remaining trip the shown
// one and announces the end of the trip (kCompleteTripNotification).
void removeTripShowingTheLatest(TripDataDBInterface& repository, const std::shared_ptr<TripDataEx>& trip);

#pragma once
#include <memory>

class TripController;

// A trip stays "Inprogress" when the process was killed mid-drive. At
// start-up each such trip, other than the one being recorded, is completed
// from what is stored: its distance along its route points, its end and
// destination at its last point; a trip no longer than the deletion distance
// is deleted, as a completed drive would be.
class InterruptedTripRecovery {
public:
    // Returns how many trips it took up; their completion finishes on later
    // turns of the main run loop (the destination is named first).
    static std::size_t completeInterruptedTrips();
};

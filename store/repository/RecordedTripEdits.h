#pragma once
#include <memory>

class TripDataEx;

// The trip being recorded lives in memory and is written whole when it
// completes. An edit stored through another copy of it (history, editor,
// popups) is taken into that in-memory trip too, so the completion keeps it.
// The fields the recording owns (distance, end, destination, route, status)
// stay the recording's.
void takeEditIntoRecordedTrip(const std::shared_ptr<TripDataEx>& edited);

#pragma once

// The interface file "TripNotesView", built in code and registered on first use.
void registerTripNotesViewNib();

#pragma once

// The interface file of the date-and-time popup, built in code and registered
// in the NibRegistry under its class name on first use.
void registerZVDateSelectionViewNib();

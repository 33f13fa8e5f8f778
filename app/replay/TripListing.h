#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "store/TripDataEx.h"

// What the user would read in the history: one block per trip with its times,
// places, distance in the user's unit, mileage type, purpose and deduction.
namespace TripListing {
std::string describe(const TripDataEx& trip);
void print(const std::vector<std::shared_ptr<TripDataEx>>& trips, std::FILE* out);
}  // namespace TripListing

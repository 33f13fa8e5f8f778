#pragma once
#include <cstdint>

// The number on the application icon (UIApplication.applicationIconBadgeNumber).
// A delivered notice that carries a badge sets it.
namespace ApplicationBadge {
std::int64_t applicationIconBadgeNumber();
// Negative numbers are not shown by the platform; they are stored as 0.
void setApplicationIconBadgeNumber(std::int64_t number);
}  // namespace ApplicationBadge

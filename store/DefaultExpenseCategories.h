#pragma once
#include <array>
#include <cstdint>

// The expense categories every installation starts with, in the order they are
// seeded: a name and its icon index.
struct DefaultExpenseCategory {
    const char* name;
    std::int64_t iconIndex;
};

inline constexpr std::array<DefaultExpenseCategory, 8> kDefaultExpenseCategories{{
    {"Toll", 1},
    {"Gasoline", 2},
    {"Breakfast", 3},
    {"Coffee", 4},
    {"Carwash", 25},
    {"Maintenance", 6},
    {"Roadside Assistance", 19},
    {"Parking", 13},
}};

#pragma once
#include <string>

// Orders fetched rows by one attribute. Strings order byte by byte (case-sensitive),
// dates and numbers by value; empty values come first when ascending, last when descending.
struct NSSortDescriptor {
    std::string key;
    bool ascending = true;
};

#pragma once
#include <cstdint>

// Goes up at every change to the values of any settings store
// (NSUserDefaults) and at every swap of the shared store: a reader that keeps
// a value worked out from the settings keeps it while this stays the same.
std::uint64_t settingsChangeCount();

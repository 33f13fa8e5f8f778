#pragma once
#include <cstdint>

// How many blocks and timer firings the main run loop has run so far. What is
// on the screen can only have changed when this moved, or input came: a
// window draws again only then.
std::uint64_t runLoopEntriesRun();

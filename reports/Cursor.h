#pragma once
#include <cstdint>

// The drawing position on a PDF page, in points from its top-left corner.
struct Cursor {
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

#pragma once
#include <cstddef>
#include <cstdint>

// The orientation tag (1...8) of a JPEG's EXIF block; 0 when the data is not a
// JPEG, has no EXIF block or no valid tag. Reads only inside `size`, so
// truncated or hostile data gives 0, never a read past the end.
int exifOrientation(const std::uint8_t* data, std::size_t size);

#pragma once
#include <cstddef>
#include <iosfwd>

// A stretch of text: where it starts and how long it is, both counted in
// UTF-16 code units, as the platform's strings count them (an "é" is one unit,
// most emoji two).
struct NSRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};

// "Not found": the location of a range that found nothing.
inline constexpr std::size_t NSNotFound = static_cast<std::size_t>(-1) >> 1;

inline NSRange NSMakeRange(std::size_t location, std::size_t length) { return NSRange{location, length}; }
inline std::size_t NSMaxRange(NSRange range) { return range.location + range.length; }

// "{location, length}", for test messages.
std::ostream& operator<<(std::ostream& out, const NSRange& range);

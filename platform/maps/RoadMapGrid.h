#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

// Cells of a square grid over the fixed-point world (its width is 2^32), each
// 2^shift units a side, numbered from 0 along x and y.
namespace RoadMapGrid {

// Calls `each(column, row)` once for every cell the segment a→b touches when
// widened by `reach` units on every side: the cells it crosses, and those it
// passes within `reach` of, never the rest of its bounding box. The cells come
// column by column, so a segment across the world costs what its length does.
// Stops, answering false, as soon as `each` answers false.
template <typename Each>
bool forEachCellAlong(std::uint32_t ax, std::uint32_t ay, std::uint32_t bx, std::uint32_t by, int shift,
                      std::uint64_t reach, Each&& each) {
    constexpr std::int64_t kLast = 0xFFFFFFFF;
    if (ax > bx) std::swap(ax, bx), std::swap(ay, by);
    const std::int64_t x0 = ax, y0 = ay, x1 = bx, y1 = by, r = static_cast<std::int64_t>(reach);
    const std::int64_t side = std::int64_t(1) << shift;
    const std::int64_t lastColumn = std::min(x1 + r, kLast) >> shift;
    for (std::int64_t column = std::max<std::int64_t>(x0 - r, 0) >> shift; column <= lastColumn; ++column) {
        // The segment's rise over the column, widened by the reach on both sides.
        const std::int64_t from = std::max(x0, column * side - r), to = std::min(x1, (column + 1) * side - 1 + r);
        std::int64_t low = std::min(y0, y1), high = std::max(y0, y1);
        if (x1 != x0) {
            const double slope = double(y1 - y0) / double(x1 - x0);
            const double a = double(y0) + slope * double(from - x0), b = double(y0) + slope * double(to - x0);
            // A unit either way makes up for rounding.
            low = std::max(low, std::int64_t(std::floor(std::min(a, b))) - 1);
            high = std::min(high, std::int64_t(std::ceil(std::max(a, b))) + 1);
        }
        const std::int64_t lastRow = std::min(high + r, kLast) >> shift;
        for (std::int64_t row = std::max<std::int64_t>(low - r, 0) >> shift; row <= lastRow; ++row)
            if (!each(static_cast<std::uint64_t>(column), static_cast<std::uint64_t>(row))) return false;
    }
    return true;
}

// The columns and rows the segment a→b spans when widened by `reach`: within
// a small factor of the cells forEachCellAlong visits (never more than three
// times it, each column holding at most the rows of the whole span), known
// without walking them.
inline std::uint64_t cellsSpanned(std::uint32_t ax, std::uint32_t ay, std::uint32_t bx, std::uint32_t by, int shift,
                                  std::uint64_t reach) {
    const auto span = [&](std::uint32_t a, std::uint32_t b) {
        const std::uint64_t low = std::min(a, b), high = std::max(a, b);
        const std::uint64_t first = (low > reach ? low - reach : 0) >> shift;
        const std::uint64_t last = std::min<std::uint64_t>(high + reach, 0xFFFFFFFFu) >> shift;
        return last - first + 1;
    };
    return span(ax, bx) + span(ay, by);
}

}  // namespace RoadMapGrid

#pragma once
#include <compare>
#include <iosfwd>

// A row (or item) in a section of a table or collection view. A value:
// copied, compared and ordered section first, then row.
struct NSIndexPath {
    long section = 0;
    long row = 0;

    static NSIndexPath indexPathForRow(long row, long section) { return NSIndexPath{section, row}; }
    static NSIndexPath indexPathForItem(long item, long section) { return NSIndexPath{section, item}; }
    // A collection view's name for the row.
    long item() const { return row; }

    friend auto operator<=>(const NSIndexPath&, const NSIndexPath&) = default;
};

// "[section, row]", for test messages.
std::ostream& operator<<(std::ostream& out, const NSIndexPath& indexPath);

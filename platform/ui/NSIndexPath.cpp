/*
 * Prints an index path section first: row 3 of section 1 reads "[1, 3]".
 */
#include "platform/ui/NSIndexPath.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const NSIndexPath& indexPath) {
    return out << "[" << indexPath.section << ", " << indexPath.row << "]";
}

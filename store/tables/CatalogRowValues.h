#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/data/NSAttributeValue.h"
#include "store/ZVDateTimeUtils.h"

// Small conversions shared by the catalogue tables.
namespace catalog_rows {

// An empty optional is an empty attribute.
template <class T>
NSAttributeValue optionalValue(const std::optional<T>& value) {
    return value ? NSAttributeValue(*value) : NSAttributeValue();
}

// Ticks spent since `start`; a clock set back counts as none.
inline std::uint64_t ticksSince(std::int64_t start) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, ZVDateTimeUtils::ticks() - start));
}

}  // namespace catalog_rows

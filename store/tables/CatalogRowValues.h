#pragma once
#include <optional>

#include "platform/data/NSAttributeValue.h"

// Small conversions shared by the catalogue tables.
namespace catalog_rows {

// An empty optional is an empty attribute.
template <class T>
NSAttributeValue optionalValue(const std::optional<T>& value) {
    return value ? NSAttributeValue(*value) : NSAttributeValue();
}

}  // namespace catalog_rows

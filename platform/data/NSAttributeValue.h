#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/data/NSManagedObjectModel.h"
#include "platform/foundation/Decimal.h"
#include "platform/foundation/NSDate.h"

// One attribute's value; std::monostate is the empty value (SQL NULL).
using NSAttributeValue = std::variant<std::monostate, std::string, NSDate, Decimal, std::int64_t, bool, double>;

// Whether the value may be stored in an attribute of that type; the empty value fits every type.
bool attributeValueFits(const NSAttributeValue& value, NSAttributeType type);
// The position of the entity's attribute a value may be written to: nothing,
// with a log line, for an unknown name or a value of another type.
std::optional<size_t> writableAttribute(const NSEntityDescription& entity, const std::string& attributeName,
                                        const NSAttributeValue& value);
// "String", "Date", ... or "empty", for log lines.
const char* attributeValueTypeName(const NSAttributeValue& value);
// The value as a log line shows it: strings quoted, dates in UTC, empty as "nil".
std::string describeAttributeValue(const NSAttributeValue& value);

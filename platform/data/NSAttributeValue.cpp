/*
 * Checks values against attribute types, finds the attribute a write may go to, and words values
 * for the log. The checks rest on the order of the alternatives in NSAttributeValue: the type test
 * and the name table both go by the variant's index(). A write is judged by name first, then by
 * type, and each refusal is logged with its reason.
 */
#include "platform/data/NSAttributeValue.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/foundation/SystemLog.h"

namespace {
// Merges several lambdas into one callable, so that std::visit picks the branch by the type the
// variant holds.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// One second and a quarter past the epoch gives "1970-01-01 00:00:01.250 +0000"; a whole second is
// shown without a fraction.
std::string describeDate(const NSDate& date) {
    double seconds = date.timeIntervalSince1970();
    // Rounding down keeps the fraction positive before 1970 too: -0.25 splits into -1 and 0.75,
    // shown as 23:59:59.750 of the day before.
    double whole = std::floor(seconds);
    std::time_t t = static_cast<std::time_t>(whole);
    std::tm tm{};
    if (!std::isfinite(seconds) || !gmtime_r(&t, &tm)) return std::to_string(seconds);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    std::string out = text;
    if (seconds != whole) {
        char fraction[16];
        std::snprintf(fraction, sizeof fraction, "%.3f", seconds - whole);
        out += fraction + 1;  // drop the leading "0"
    }
    return out + " +0000";
}
}  // namespace

bool attributeValueFits(const NSAttributeValue& value, NSAttributeType type) {
    // The case numbers are positions in the variant, so a reordered or added alternative must be
    // matched here and in the table of names below.
    switch (value.index()) {
        case 0: return true;
        case 1: return type == NSAttributeType::String;
        case 2: return type == NSAttributeType::Date;
        case 3: return type == NSAttributeType::Decimal;
        case 4: return type == NSAttributeType::Integer;
        case 5: return type == NSAttributeType::Boolean;
        case 6: return type == NSAttributeType::Double;
    }
    // Reached only by a variant left without a value by an exception, whose index() matches no
    // case.
    return false;
}

const char* attributeValueTypeName(const NSAttributeValue& value) {
    static const char* const names[] = {"empty", "String", "Date", "Decimal", "Integer", "Boolean", "Double"};
    return names[value.index()];
}

std::string describeAttributeValue(const NSAttributeValue& value) {
    return std::visit(Overloaded{
                          [](std::monostate) -> std::string { return "nil"; },
                          [](const std::string& s) { return "\"" + s + "\""; },
                          [](const NSDate& d) { return describeDate(d); },
                          [](const Decimal& d) { return d.stringValue(); },
                          [](std::int64_t i) { return std::to_string(i); },
                          [](bool b) -> std::string { return b ? "YES" : "NO"; },
                          [](double d) {
                              char text[40];
                              // Seventeen significant digits tell any two doubles apart; 0.1 is
                              // shown as 0.10000000000000001.
                              std::snprintf(text, sizeof text, "%.17g", d);
                              return std::string(text);
                          },
                      },
                      value);
}

std::optional<size_t> writableAttribute(const NSEntityDescription& entity, const std::string& attributeName,
                                        const NSAttributeValue& value) {
    auto index = entity.indexOfAttribute(attributeName);
    if (!index) {
        SystemLog::write("NSManagedObject: entity \"" + entity.name + "\" has no attribute \"" + attributeName +
                         "\"; value ignored");
        return std::nullopt;
    }
    const auto type = entity.attributes[*index].type;
    if (!attributeValueFits(value, type)) {
        SystemLog::write("NSManagedObject: attribute \"" + attributeName + "\" of \"" + entity.name + "\" is a " +
                         attributeTypeName(type) + ", given a " + attributeValueTypeName(value) + "; value ignored");
        return std::nullopt;
    }
    return index;
}

#include "platform/foundation/TypedJson.h"

#include <cmath>
#include <limits>

using nlohmann::json;

json TypedJson::entry(const char* type, json value) { return json{{"type", type}, {"value", std::move(value)}}; }

std::optional<json> TypedJson::valueOf(const json& object, const std::string& key, const char* type) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_object()) return std::nullopt;
    auto t = it->find("type");
    auto v = it->find("value");
    // Both members are checked for presence before the type is read through its iterator.
    if (t == it->end() || v == it->end() || *t != type) return std::nullopt;
    return *v;
}

json TypedJson::numberValue(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    return d;
}

// Integers are accepted too; other strings give nothing.
std::optional<double> TypedJson::toDouble(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (v == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (v == "inf") return std::numeric_limits<double>::infinity();
    if (v == "-inf") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

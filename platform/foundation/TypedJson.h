#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The typed JSON values the settings file and keyed archives share: each value
// is {"type": ..., "value": ...}, and numbers JSON cannot hold (infinities,
// NaN) are kept as text so they read back unchanged.
namespace TypedJson {
nlohmann::json entry(const char* type, nlohmann::json value);
// The value of the entry under `key` of `object`; nothing when it is missing,
// of another type or of an unknown shape.
std::optional<nlohmann::json> valueOf(const nlohmann::json& object, const std::string& key, const char* type);
nlohmann::json numberValue(double d);
std::optional<double> toDouble(const nlohmann::json& v);
}  // namespace TypedJson

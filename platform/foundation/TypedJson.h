#pragma once
#include <optional>

#include <nlohmann/json.hpp>

// The typed JSON values the settings file and keyed archives share: each value
// is {"type": ..., "value": ...}, and numbers JSON cannot hold (infinities,
// NaN) are kept as text so they read back unchanged.
namespace TypedJson {
nlohmann::json entry(const char* type, nlohmann::json value);
nlohmann::json numberValue(double d);
std::optional<double> toDouble(const nlohmann::json& v);
}  // namespace TypedJson

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Standard base64 (RFC 4648, with "=" padding) for binary values kept in JSON.
namespace Base64 {
std::string encode(const std::vector<std::uint8_t>& data);
// Nothing when the text is not well-formed base64.
std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
}  // namespace Base64

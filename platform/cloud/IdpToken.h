#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The claims of an identity provider's ID token: the token is either JSON or
// a JWT whose middle part is base64url JSON. Only "sub" is required. The
// embedded service trusts the claims as they stand (it has no provider to ask).
std::optional<nlohmann::json> idpTokenClaims(const std::string& token);

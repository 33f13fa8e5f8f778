/*
 * Reads the claims out of an ID token, trying the text first as plain JSON and then as a dotted
 * token whose second part is decoded; neither path throws on malformed JSON.
 */
#include "platform/cloud/IdpToken.h"

#include "platform/foundation/Base64.h"

std::optional<nlohmann::json> idpTokenClaims(const std::string& token) {
    auto claims = nlohmann::json::parse(token, nullptr, false);
    if (!claims.is_object()) {
        auto first = token.find('.');
        auto second = first == std::string::npos ? first : token.find('.', first + 1);
        if (second == std::string::npos) return std::nullopt;
        std::string part = token.substr(first + 1, second - first - 1);
        // Base64::decode gets the standard alphabet with padding: a part of 18 characters gains
        // two "=" to reach 20.
        for (auto& c : part) c = c == '-' ? '+' : c == '_' ? '/' : c;
        while (part.size() % 4) part += '=';
        auto bytes = Base64::decode(part);
        if (!bytes) return std::nullopt;
        claims = nlohmann::json::parse(std::string(bytes->begin(), bytes->end()), nullptr, false);
    }
    auto sub = claims.is_object() ? claims.find("sub") : claims.end();
    if (!claims.is_object() || sub == claims.end() || !sub->is_string() || sub->get<std::string>().empty())
        return std::nullopt;
    return claims;
}

#include "platform/cloud/ActionCode.h"

#include <openssl/crypto.h>

#include "platform/cloud/CloudCrypto.h"

namespace {
// Crockford's alphabet: no I, L, O or U, so a code read off a page is typed back right.
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kLength = 16;
constexpr std::size_t kGroup = 4;
}  // namespace

namespace ActionCode {
std::string make() {
    const auto bytes = CloudCrypto::randomBytes(kLength);
    std::string code;
    for (std::size_t i = 0; i < kLength; ++i) {
        if (i > 0 && i % kGroup == 0) code += '-';
        code += kAlphabet[bytes[i] & 31];  // 256 is a multiple of 32: every letter equally likely
    }
    return code;
}

std::string normalized(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-' || c == '\t') continue;
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        bool known = false;
        for (const char* a = kAlphabet; *a; ++a) known = known || *a == c;
        if (!known || code.size() == kLength) return "";
        code += c;
    }
    return code.size() == kLength ? code : "";
}

std::string digest(const std::string& typed) {
    const auto code = normalized(typed);
    return code.empty() ? "" : CloudCrypto::sha256Hex(code);
}

bool sameDigest(const std::string& a, const std::string& b) {
    return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace ActionCode

#include "platform/cloud/CloudCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace {
std::string hex(const unsigned char* bytes, std::size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
    return out;
}

constexpr int kIterations = 100000;

std::string pbkdf2(const std::string& password, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      int(salt.size()), kIterations, EVP_sha256(), sizeof out, out);
    return hex(out, sizeof out);
}
}  // namespace

std::vector<std::uint8_t> CloudCrypto::randomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (count && RAND_bytes(bytes.data(), int(count)) != 1)
        throw std::runtime_error("the secure random generator failed");
    return bytes;
}

std::string CloudCrypto::sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    return hex(digest, length);
}

std::string CloudCrypto::randomToken(std::size_t length) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string token;
    while (token.size() < length)
        for (auto byte : randomBytes(length))
            if (byte < 248 && token.size() < length) token += alphabet[byte % 62];  // 248 = 4 × 62: no bias
    return token;
}

std::string CloudCrypto::hashPassword(const std::string& password) {
    auto salt = randomBytes(16);
    std::string saltHex = hex(salt.data(), salt.size());
    return "pbkdf2$" + saltHex + "$" + pbkdf2(password, saltHex);
}

bool CloudCrypto::passwordMatches(const std::string& password, const std::string& stored) {
    auto first = stored.find('$');
    auto second = stored.find('$', first + 1);
    if (first == std::string::npos || second == std::string::npos) return false;
    std::string expected = stored.substr(second + 1);
    std::string actual = pbkdf2(password, stored.substr(first + 1, second - first - 1));
    return expected.size() == actual.size() && CRYPTO_memcmp(expected.data(), actual.data(), actual.size()) == 0;
}

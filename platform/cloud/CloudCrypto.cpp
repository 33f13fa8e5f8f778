/*
 * Makes random bytes and tokens, SHA-256 digests and salted password hashes on top of OpenSSL. A
 * password hash is stored as text, "pbkdf2-sha256$count$salt$hash", and carries all that is needed
 * to check it later. Checking parses that text, runs the same derivation with the stored salt and
 * count, and compares the results. An older form with three fields and no count is still read.
 */
#include "platform/cloud/CloudCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <optional>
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

// The rounds of the first stored form, which kept no count.
constexpr int kOlderFormIterations = 100000;
constexpr const char* kPrefix = "pbkdf2-sha256";
// A count beyond this is a damaged file, not a hash to spend minutes on.
constexpr int kMostIterations = 10000000;

// The salt goes in as the text it is stored as, its hexadecimal digits and not the bytes they
// spell. Decoding it first would make every stored hash fail to match.
std::string pbkdf2(const std::string& password, const std::string& salt, int iterations) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                          int(salt.size()), iterations, EVP_sha256(), sizeof out, out) != 1)
        throw std::runtime_error("the password digest failed");
    return hex(out, sizeof out);
}

struct StoredHash {
    int iterations = 0;
    std::string salt;
    std::string hash;
};

// Empty fields are kept: "a$$b" gives three parts, and a text without "$" gives one.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('$', start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::optional<StoredHash> parse(const std::string& stored) {
    const auto parts = fields(stored);
    if (parts.size() == 3 && parts[0] == "pbkdf2") return StoredHash{kOlderFormIterations, parts[1], parts[2]};
    if (parts.size() != 4 || parts[0] != kPrefix) return std::nullopt;
    int iterations = 0;
    const auto& count = parts[1];
    auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), iterations);
    // The whole field must be a number: "1000x" stops before the end and is refused, as are an
    // overflowing count, zero and a negative one.
    if (error != std::errc() || end != count.data() + count.size() || iterations <= 0 ||
        iterations > kMostIterations)
        return std::nullopt;
    return StoredHash{iterations, parts[2], parts[3]};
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
    // Bytes of 248 and above are thrown away, so one batch may fall short; the loop draws further
    // batches until the token is full.
    while (token.size() < length)
        for (auto byte : randomBytes(length))
            if (byte < 248 && token.size() < length) token += alphabet[byte % 62];  // 248 = 4 × 62: no bias
    return token;
}

// The count is written into the result, so a later change of it leaves older hashes checkable. It
// must lie between 1 and kMostIterations, or parse refuses the text made here.
std::string CloudCrypto::hashPassword(const std::string& password, int iterations) {
    auto salt = randomBytes(16);
    std::string saltHex = hex(salt.data(), salt.size());
    return std::string(kPrefix) + "$" + std::to_string(iterations) + "$" + saltHex + "$" +
           pbkdf2(password, saltHex, iterations);
}

bool CloudCrypto::passwordMatches(const std::string& password, const std::string& stored) {
    const auto parsed = parse(stored);
    if (!parsed) return false;
    const std::string actual = pbkdf2(password, parsed->salt, parsed->iterations);
    const std::string& expected = parsed->hash;
    // Sizes are compared first because CRYPTO_memcmp reads that many bytes from both; its time
    // does not depend on where they differ.
    return expected.size() == actual.size() && CRYPTO_memcmp(expected.data(), actual.data(), actual.size()) == 0;
}

// 0 means the text could not be parsed; the older form reports its fixed 100000.
int CloudCrypto::passwordIterations(const std::string& stored) {
    const auto parsed = parse(stored);
    return parsed ? parsed->iterations : 0;
}

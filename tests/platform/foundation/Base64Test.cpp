/*
 * Checks Base64 encoding and strict decoding against known pairs, a round trip of all byte values
 * and a list of malformed texts.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"

TEST(Base64, MatchesTheStandardVectorsBothWays) {
    // RFC 4648, section 10.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(Base64::encode(std::vector<std::uint8_t>(plain.begin(), plain.end())), coded);
        EXPECT_EQ(Base64::decode(coded), std::vector<std::uint8_t>(plain.begin(), plain.end())) << coded;
    }
    std::vector<std::uint8_t> all;
    // Runs from 255 down to 0; 256 bytes leave one over after 85 groups of three, so padding is
    // covered too.
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
    EXPECT_EQ(Base64::decode(Base64::encode(all)), all);
}

TEST(Base64, RefusesMalformedText) {
    // Missing padding, text after padding, spaces and line ends are refused, not skipped or
    // repaired.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm 9v", "Zm9v\n"})
        EXPECT_FALSE(Base64::decode(bad)) << bad;
}

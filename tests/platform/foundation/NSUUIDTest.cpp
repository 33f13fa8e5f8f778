#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "platform/foundation/NSUUID.h"

TEST(NSUUID, IsARandomUpperCaseUuidInCanonicalForm) {
    // Version 4 (random), RFC 4122 variant.
    const std::regex canonical("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        auto id = NSUUID::UUIDString();
        ASSERT_EQ(id.size(), 36u) << id;
        ASSERT_TRUE(std::regex_match(id, canonical)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// Every digit but the version's is drawn: over many identifiers each one takes
// many values, and the variant's digit every one of 8, 9, A and B.
TEST(NSUUID, EveryRandomDigitVaries) {
    std::array<std::set<char>, 36> digits;
    for (int i = 0; i < 2000; ++i) {
        auto id = NSUUID::UUIDString();
        for (std::size_t at = 0; at < id.size(); ++at) digits[at].insert(id[at]);
    }
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at == 8 || at == 13 || at == 18 || at == 23) {
            EXPECT_EQ(digits[at], std::set<char>{'-'}) << at;
        } else if (at == 14) {
            EXPECT_EQ(digits[at], std::set<char>{'4'});
        } else if (at == 19) {
            EXPECT_EQ(digits[at], (std::set<char>{'8', '9', 'A', 'B'}));
        } else {
            EXPECT_EQ(digits[at].size(), 16u) << "digit " << at;
        }
    }
}

// Threads draw on their own: none may repeat another's identifiers.
TEST(NSUUID, IdentifiersMadeOnSeveralThreadsAreAllDifferent) {
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (auto& ids : made)
        threads.emplace_back([&ids] {
            for (int i = 0; i < kEach; ++i) ids.push_back(NSUUID::UUIDString());
        });
    for (auto& thread : threads) thread.join();
    std::set<std::string> seen;
    for (const auto& ids : made) seen.insert(ids.begin(), ids.end());
    EXPECT_EQ(seen.size(), std::size_t(kThreads * kEach));
}

/*
 * Checks that identifiers built from a format hold a fresh random UUID where the "%@" stands, with
 * the surrounding text kept.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "store/RecordIdentifier.h"

TEST(RecordIdentifier, IsThePrefixThenANewUpperCaseUuid) {
    // The fixed 4 and the [89AB] are the version and variant digits of a random (version 4) UUID.
    const std::string uuid = "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}";
    const struct {
        const char* format;
        const char* before;
        const char* after;
    } cases[] = {
        {"trr-%@", "trr-", ""},
        {"tdr-%@", "tdr-", ""},
        {"%@", "", ""},
        // Not a plain prefix: through the formatter.
        {"a%%b-%@", "a%b-", ""},
        {"%@-end", "", "-end"},
    };
    for (const auto& c : cases) {
        const std::regex expected(std::string(c.before) + uuid + c.after);
        std::set<std::string> seen;
        for (int i = 0; i < 100; ++i) {
            auto id = RecordIdentifier::make(c.format);
            ASSERT_TRUE(std::regex_match(id, expected)) << c.format << " gave " << id;
            seen.insert(id);
        }
        EXPECT_EQ(seen.size(), 100u) << c.format;
    }
    // Four characters of prefix plus the 36 of a UUID.
    EXPECT_EQ(RecordIdentifier::make("pdr-%@").size(), 40u);
}

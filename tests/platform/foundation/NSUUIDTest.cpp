#include <gtest/gtest.h>

#include <regex>
#include <set>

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

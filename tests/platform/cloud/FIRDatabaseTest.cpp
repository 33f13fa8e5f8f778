/*
 * Checks what multi-path writes leave in the database client's tree and when a single read is
 * answered. valueAtPath sees a write at once, while observeSingleEvent answers only when the main
 * RunLoop turns. The database is reached through a static accessor and outlives a test, so the
 * fixture resets it before each one.
 */
#include <gtest/gtest.h>

#include "platform/cloud/FIRDatabase.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/TestEnvironment.h"

namespace {
class FIRDatabaseTest : public DrivloTest {
protected:
    void SetUp() override {
        DrivloTest::SetUp();
        FIRDatabase::resetDatabase();
    }
};

TEST_F(FIRDatabaseTest, MultiPathUpdateReplacesEachNodeWhole) {
    auto& db = FIRDatabase::database();
    db.updateChildValues({{"/user_records/u1", {{"a", "1"}, {"b", "2"}}}, {"/other/x", 5}});
    db.updateChildValues({{"/user_records/u1", {{"a", "3"}}}});
    EXPECT_EQ(db.valueAtPath("user_records/u1"), nlohmann::json({{"a", "3"}}));
    EXPECT_EQ(db.valueAtPath("other/x"), nlohmann::json(5));
    EXPECT_FALSE(db.valueAtPath("user_records/u2"));
    // Nothing can lie below the plain 5, so this read is empty rather than an error.
    EXPECT_FALSE(db.valueAtPath("other/x/deeper"));

    // A plain value in the way of a deeper path is replaced; numeric keys stay keys.
    db.updateChildValues({{"/other/x/deeper", true}, {"/list/0", "zero"}});
    EXPECT_EQ(db.valueAtPath("other/x"), nlohmann::json({{"deeper", true}}));
    db.updateChildValues({{"/list/name", "named"}});
    EXPECT_EQ(db.valueAtPath("list"), nlohmann::json({{"0", "zero"}, {"name", "named"}}));
}

TEST_F(FIRDatabaseTest, ReadsAnswerOnALaterTurnAndKeysWithSlashesStaySafe) {
    auto& db = FIRDatabase::database();
    // In a JSON Pointer ~ begins an escape, so a key holding one must not be taken for pointer
    // syntax.
    db.updateChildValues({{"/t/a~b", "tilde"}});
    std::optional<nlohmann::json> seen;
    bool answered = false;
    db.observeSingleEvent("t/a~b", [&](const FIRDatabase::Snapshot& s) { answered = true; seen = s; });
    EXPECT_FALSE(answered);
    RunLoop::main().runUntilIdle();
    EXPECT_TRUE(answered);
    EXPECT_EQ(seen, nlohmann::json("tilde"));
}
}  // namespace

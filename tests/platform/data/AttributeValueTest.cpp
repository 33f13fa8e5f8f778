/*
 * Checks that managed objects keep each attribute type exact through a save and a reopen, that
 * empty attributes stay empty, and that misuse is logged without changing anything. save() returns
 * an error, so a false result means success. After reopen() the tests fetch the row again, so the
 * values come from the store and not from the object that was set.
 */
#include <gtest/gtest.h>

#include "platform/foundation/SystemLog.h"
#include "tests/platform/data/DataTestSupport.h"

namespace {
TEST_F(StoreTest, EveryAttributeTypeReadsBackExactlyAfterReopening) {
    auto note = insertNote("Grüße \"quoted\" 'single'");
    auto created = NSDate::dateWithTimeIntervalSince1970(1710504000.123456);
    // Eighteen digits are more than a double can hold, so a detour through one would show in the
    // text read back.
    auto amount = *Decimal::fromString("123456789.123456789");
    note->setValue("created", created);
    note->setValue("amount", amount);
    // This is one past 2^53 in size; through a double it would come back as -9007199254740992.
    note->setValue("count", std::int64_t(-9007199254740993));  // not representable as a double
    note->setValue("done", true);
    note->setValue("ratio", 0.1);
    ASSERT_FALSE(ctx().save());
    reopen();

    auto rows = ctx().executeFetchRequest(notes());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    const auto& row = *(*rows)[0];
    EXPECT_EQ(row.stringValue("title"), "Grüße \"quoted\" 'single'");
    EXPECT_EQ(row.dateValue("created"), created);
    ASSERT_TRUE(row.decimalValue("amount"));
    EXPECT_EQ(row.decimalValue("amount")->stringValue(), "123456789.123456789");
    EXPECT_EQ(row.integerValue("count"), -9007199254740993);
    EXPECT_EQ(row.boolValue("done"), true);
    EXPECT_EQ(row.doubleValue("ratio"), 0.1);
}

TEST_F(StoreTest, EmptyAttributesStayEmptyAndCanBeEmptiedAgain) {
    auto note = insertNote("t");
    note->setValue("amount", Decimal(5));
    // Setting monostate takes the 5 away again, so the attribute reads as empty, not as zero.
    note->setValue("amount", std::monostate{});
    ASSERT_FALSE(ctx().save());
    reopen();
    auto rows = ctx().executeFetchRequest(notes());
    ASSERT_TRUE(rows);
    const auto& row = *(*rows)[0];
    EXPECT_EQ(row.decimalValue("amount"), std::nullopt);
    EXPECT_EQ(row.dateValue("created"), std::nullopt);
    EXPECT_EQ(row.integerValue("count"), std::nullopt);
    EXPECT_EQ(row.boolValue("done"), std::nullopt);
    EXPECT_EQ(row.doubleValue("ratio"), std::nullopt);
}

TEST_F(StoreTest, WrongTypesAndUnknownKeysAreLoggedAndIgnored) {
    auto note = insertNote("t");
    // Saved first, because the insert itself is a pending change and would hide what hasChanges()
    // has to show below.
    ASSERT_FALSE(ctx().save());
    SystemLog::startCapture();
    note->setValue("title", std::int64_t(3));
    note->setValue("count", std::string("3"));
    note->setValue("created", 1710504000.0);
    note->setValue("colour", std::string("red"));
    EXPECT_EQ(note->integerValue("title"), std::nullopt);  // a String read as an Integer
    EXPECT_EQ(note->stringValue("colour"), std::nullopt);
    auto lines = SystemLog::captured();
    SystemLog::stopCapture();

    // Four refused writes and two refused reads give one line each. The checks below read with the
    // right types, after the capture has ended.
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_FALSE(ctx().hasChanges());
    EXPECT_EQ(note->stringValue("title"), "t");
    EXPECT_EQ(note->integerValue("count"), std::nullopt);
    EXPECT_EQ(note->dateValue("created"), std::nullopt);
}
}  // namespace

#include <gtest/gtest.h>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/DecimalValue.h"
#include "tests/support/TestEnvironment.h"

// The edges of the plain decimal grammar: sign, digits with an optional point,
// an exponent of one to four digits, surrounding blanks only.
TEST_F(DrivloTest, DecimalTextIsReadByItsGrammarOnly) {
    struct Case {
        const char* text;
        const char* value;  // nullptr: refused
    };
    const Case cases[] = {
        {"5.", "5"},          {"+.5e-2", "0.005"}, {"-0.25E+1", "-2.5"}, {"2E0003", "2000"},
        {"\t42\n", "42"},     {"1e", nullptr},     {"1e+", nullptr},     {"e5", nullptr},
        {"1e12345", nullptr}, {"--1", nullptr},    {"+-1", nullptr},     {"1 2", nullptr},
        {"1.5x", nullptr},    {".e1", nullptr},    {"0x10", nullptr},    {"1\r", nullptr},
    };
    for (const auto& c : cases) {
        auto d = Decimal::fromString(c.text);
        if (!c.value) {
            EXPECT_FALSE(d) << c.text;
            continue;
        }
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->stringValue(), c.value) << c.text;
    }
}

// Short texts are made from a whole number and a power of ten; they must equal
// what the decimal library reads from the same text, digit for digit.
TEST_F(DrivloTest, ShortDecimalTextsEqualTheLibrarysOwnReading) {
    const char* const texts[] = {
        "0",       "-0",         "0.000",     "5.",          ".5",          "-.25",
        "12.5",    "40.7127753", "-74.0059728", "4000.5",    "1609.344",    "999999999999999999",
        "0.1",     "-0.3e-2",    "2E+3",      "000123.4500", "1e-40",       "1.5e40",
        "1e-41",   "123456789012345678.5", "3.14159265358979323846", "0.000000000000000001",
    };
    for (const char* text : texts) {
        auto d = Decimal::fromString(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(DecimalAccess::value(*d), DecimalValue(text)) << text;
        EXPECT_EQ(d->stringValue(), DecimalAccess::make(DecimalValue(text)).stringValue()) << text;
    }
}

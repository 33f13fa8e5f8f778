/*
 * Checks Decimal's text, double and float conversions against the decimal library it is built on.
 * DecimalAccess::value takes the library number out of a Decimal, and DecimalAccess::make wraps
 * one without a kept double, so the same number can go through Decimal's own path and the
 * library's and the two answers be compared. The inputs run from hand-picked edge texts to
 * thousands of random doubles from a fixed seed.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/Decimal.h"
#include "platform/foundation/DecimalValue.h"

// Canonical text drops trailing zeros, puts a zero before a bare point and writes the exponent
// out: "12.50" gives "12.5", ".5" gives "0.5" and "1e3" gives "1000". The 27-digit case has more
// digits than a double can hold, so it passes only if the text is not routed through one.
TEST(Decimal, ReadsAndWritesCanonicalText) {
    struct Case { const char* in; const char* out; };
    for (auto c : std::initializer_list<Case>{
             {"12.50", "12.5"}, {"-3", "-3"}, {"0.000", "0"}, {".5", "0.5"},
             {"1e3", "1000"}, {"123456789012345678.987654321", "123456789012345678.987654321"},
             {" 7 ", "7"}}) {
        auto d = Decimal::fromString(c.in);
        ASSERT_TRUE(d) << c.in;
        EXPECT_EQ(d->stringValue(), c.out) << c.in;
    }
}

TEST(Decimal, RefusesTextWithoutANumber) {
    for (auto bad : {"", "abc", ".", "-", "1,5", "nan", "inf", "1.2.3"})
        EXPECT_FALSE(Decimal::fromString(bad)) << bad;
}

TEST(Decimal, DoublesTakeTheirShortestDecimalForm) {
    // The double nearest 0.1 is really 0.1000000000000000055..., so "0.1" shows that the shortest
    // digits naming the double are taken, not its full expansion.
    EXPECT_EQ(Decimal::fromDouble(0.1)->stringValue(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(1609.344)->stringValue(), "1609.344");
    EXPECT_FALSE(Decimal::fromDouble(std::nan("")));
    EXPECT_EQ((*Decimal::fromString("0.1") + *Decimal::fromString("0.2")).stringValue(), "0.3");
    // Dividing by zero gives an empty result that the caller has to test for.
    EXPECT_FALSE(Decimal(1).dividedBy(Decimal(0)));
}

// The double a decimal keeps from its text is the one the library's own
// conversion gives, halfway and signed-zero texts included, and arithmetic
// does not leave a stale one behind.
TEST(Decimal, KeptDoublesMatchTheLibrarysConversion) {
    // 9007199254740993 is 2^53 + 1, exactly halfway between two neighbouring doubles, so it shows
    // whether ties are rounded as the library rounds them.
    for (auto text : {"0.1", "-0", "+2.5", ".5", "1e-5", "-122.41941550000001", "37.774929",
                      "9007199254740993", "123456789012345678", "0.30000000000000004441",
                      "2.00000000000000011102230246251565404", "1e40", "17e-41"}) {
        auto d = Decimal::fromString(text);
        ASSERT_TRUE(d) << text;
        const double library = DecimalAccess::value(*d).convert_to<double>();
        EXPECT_EQ(d->doubleValue(), library) << text;
        // 0.0 == -0.0 holds, so the check above cannot see a lost sign for "-0"; signbit can.
        EXPECT_EQ(std::signbit(d->doubleValue()), std::signbit(library)) << text;
    }
    for (std::int64_t big : {std::int64_t(9007199254740993), -(std::int64_t(1) << 53), std::int64_t(42)})
        EXPECT_EQ(Decimal(big).doubleValue(), DecimalAccess::value(Decimal(big)).convert_to<double>()) << big;
    // Adding the kept doubles would give 0.30000000000000004. The exact decimal sum is 0.3, so the
    // double has to be worked out afresh from the sum.
    Decimal sum = *Decimal::fromString("0.1");
    sum += *Decimal::fromString("0.2");
    EXPECT_EQ(sum.doubleValue(), 0.3);
}

// Text and floats come from the kept double where it names the number exactly;
// they must be what the library makes of the number itself.
TEST(Decimal, TextAndFloatsFromAKeptDoubleMatchTheLibrarys) {
    // "0.30000000000000001" has the same nearest double as "0.3". Text made from that double would
    // lose the last digit, so such a number must be written from its decimal digits.
    for (auto text : {"0", "-0", "0.000", "42", "-3.50", "0.655", "52.0116", "-122.41941550000001", "1e-5",
                      "1e-13", "123456789012345678", "999999999999999.9", "1234567.125e3", "0.30000000000000001",
                      "0.1000000000000000055511151231257827", "2.5e-12", "1e40", "17e-41"}) {
        auto d = Decimal::fromString(text);
        ASSERT_TRUE(d) << text;
        const Decimal library = DecimalAccess::make(DecimalAccess::value(*d));  // no kept double: the library's own way
        EXPECT_EQ(d->stringValue(), library.stringValue()) << text;
        // The expected float is converted straight from the decimal; going through a double first
        // can round twice and end on a neighbouring float.
        EXPECT_EQ(d->floatValue(), DecimalAccess::value(*d).convert_to<float>()) << text;
    }
    for (double value : {0.1, -0.0, 1e-7, 65.49999713897705, 4.35e14, 1e15 + 2})
        EXPECT_EQ(Decimal::fromDouble(value)->stringValue(), DecimalAccess::make(DecimalAccess::value(*Decimal::fromDouble(value))).stringValue())
            << value;
    EXPECT_EQ(Decimal(7).stringValue(), "7");
}

// A double's decimal is the library's reading of the double's shortest text:
// the same number, the same digits and exponent inside, the same kept double
// (sign of zero included) and the same text, over every kind of double.
TEST(Decimal, DoublesGiveTheDecimalOfTheirShortestText) {
    std::vector<double> values{0.0, -0.0, 1.0, -1.0, 0.1, -0.1, 0.1 + 0.2, 1609.344, 37.774929, -122.41941550000001,
                               65.49999713897705, 4.35e14, 1e15 + 2, 9007199254740993.0, 123456789012345678.0,
                               1e-5, 1e-7, 1e-13, 2.5e-12, 1e40, 1e41, 17e-41, 1e-40, 1e-41, 1e300, -1e300,
                               5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.30000000000000004,
                               1.0 / 3, 2.0 / 3, 299792458.0, -0.000123456789012345};
    // The fixed seed makes the engine repeat its sequence, so a failing value turns up again on
    // the next run.
    std::mt19937_64 random(20240603);
    for (int i = 0; i < 4000; ++i) {
        // Any bit pattern: every exponent, sign and number of digits.
        double value = std::bit_cast<double>(random());
        // Bit patterns with the top exponent are infinities or NaNs, which have no decimal; they
        // are tested separately at the end.
        if (std::isfinite(value)) values.push_back(value);
    }
    std::uniform_real_distribution<double> coordinate(-180, 180), distance(0, 500000);
    std::uniform_int_distribution<std::int64_t> whole(-(std::int64_t(1) << 53), std::int64_t(1) << 53);
    for (int i = 0; i < 2000; ++i) {
        values.push_back(coordinate(random));
        values.push_back(distance(random));
        values.push_back(double(whole(random)));
        values.push_back(std::round(distance(random) * 100) / 100);
    }
    for (double value : values) {
        char buf[64];
        // With no format given, to_chars writes the shortest text that reads back as the same
        // double. It adds no terminating null, so the string is built from the two pointers.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        ASSERT_EQ(ec, std::errc()) << value;
        const std::string text(buf, end);
        const auto decimal = Decimal::fromDouble(value);
        ASSERT_TRUE(decimal) << text;
        const DecimalValue library(text);
        EXPECT_EQ(DecimalAccess::value(*decimal), library) << text;
        EXPECT_EQ(DecimalAccess::value(*decimal).backend().order(), library.backend().order()) << text;
        // Zero and minus zero compare equal as numbers, so the sign is compared on its own.
        EXPECT_EQ(DecimalAccess::value(*decimal).backend().isneg(), library.backend().isneg()) << text;
        // Sixty places go well past a double's 17 significant digits, so stray low digits would
        // show here.
        EXPECT_EQ(DecimalAccess::value(*decimal).str(60, std::ios_base::scientific), library.str(60, std::ios_base::scientific))
            << text;
        const auto read = Decimal::fromString(text);
        ASSERT_TRUE(read) << text;
        // Comparing bits tells -0.0 from 0.0, which == would not.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(decimal->doubleValue()), std::bit_cast<std::uint64_t>(read->doubleValue()))
            << text;
        EXPECT_EQ(decimal->stringValue(), read->stringValue()) << text;
        EXPECT_EQ(decimal->stringValue(), DecimalAccess::make(library).stringValue()) << text;
        // Asked again, as the live step does: the same decimal.
        const auto again = Decimal::fromDouble(value);
        ASSERT_TRUE(again) << text;
        EXPECT_EQ(DecimalAccess::value(*again).str(60, std::ios_base::scientific), library.str(60, std::ios_base::scientific))
            << text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(again->doubleValue()), std::bit_cast<std::uint64_t>(read->doubleValue()))
            << text;
    }
    for (double none : {std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_FALSE(Decimal::fromDouble(none)) << none;
}

#include <gtest/gtest.h>

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/StringFormat.h"

namespace {
struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

void expectAll(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(formatWithArgs(c.format, c.args), c.expected) << "format: " << c.format;
}

using I = std::int64_t;
}  // namespace

TEST(StringFormat, WritesTheSystemsFormats) {
    expectAll({
        {"%0.1f %@", {12.34, std::string("mi")}, "12.3 mi"},
        {"%@ %0.2f", {std::string("$"), 5.0}, "$ 5.00"},
        {"%@ %0.3f", {std::string("km"), 1.0 / 3}, "km 0.333"},
        {"ReminderAlert %d", {I(3)}, "ReminderAlert 3"},
        {"Onboarding_Funnel_Page_%ld", {I(2)}, "Onboarding_Funnel_Page_2"},
        {"%ld", {I(9000000000)}, "9000000000"},
        {"%lld", {std::numeric_limits<I>::min()}, "-9223372036854775808"},
        {"%i", {I(-4)}, "-4"},
        {"%lu", {I(42)}, "42"},
        {"%u", {I(7)}, "7"},
        {"%.3f", {2.0}, "2.000"},
        {"%5.2f", {3.14159}, " 3.14"},
        {"%4.2f %@", {1.0, std::string("KB")}, "1.00 KB"},
        {"%02d", {I(7)}, "07"},
        {"%02d", {I(123)}, "123"},
        {"%f,%f", {51.5, -0.25}, "51.500000,-0.250000"},
        {"%02x", {I(10)}, "0a"},
        {"%%", {}, "%"},
        {"100%% of %@", {std::string("trips")}, "100% of trips"},
        {"SignIn success :%s", {std::string("YES")}, "SignIn success :YES"},
        {"[%-5@]", {std::string("ab")}, "[ab   ]"},
        {"tdr-%@", {std::string("3F2504E0-4F89-41D3-9A0C-0305E82C3301")}, "tdr-3F2504E0-4F89-41D3-9A0C-0305E82C3301"},
        {"no conversions", {}, "no conversions"},
    });
}

TEST(StringFormat, RoundsExactlyAsPrintfDoes) {
    // The binary value decides: 0.05 lies just above, 2.675 and 1.005 just below
    // their halfway points; exact ties go to the even digit.
    expectAll({
        {"%.1f", {0.05}, "0.1"},
        {"%0.2f", {2.675}, "2.67"},
        {"%0.2f", {1.005}, "1.00"},
        {"%0.2f", {0.125}, "0.12"},
        {"%0.2f", {0.375}, "0.38"},
        {"%0.1f", {0.25}, "0.2"},
        {"%.0f", {0.5}, "0"},
        {"%.0f", {1.5}, "2"},
        {"%0.2f", {-0.001}, "-0.00"},
        {"%0.1f", {1e20}, "100000000000000000000.0"},
    });
}

// Numbers of any length are written whole: short ones, ones just under and
// over the usual length, and a width of thousands.
TEST(StringFormat, LongNumbersAreWrittenWhole) {
    struct Case { const char* format; FormatArg arg; };
    const Case cases[] = {
        {"%0.2f", 1e300}, {"%0.2f", -1e300}, {"%0.1f", 1e125}, {"%0.1f", 1e124}, {"%0.1f", 1e123},
        {"%0.2f", std::numeric_limits<double>::max()}, {"%.120f", 0.1}, {"%.124f", 0.5}, {"%.125f", 0.5},
        {"%.126f", 0.5}, {"%4000f", 1.5}, {"%-300d", I(7)}, {"%0200d", I(-42)}, {"%127d", I(1)},
        {"%128d", I(1)}, {"%0.1f", 12.3},
    };
    for (const auto& c : cases) {
        const std::string text = formatWithArgs(c.format, {c.arg});
        std::vector<char> plain(8192);
        if (auto d = std::get_if<double>(&c.arg)) std::snprintf(plain.data(), plain.size(), c.format, *d);
        else {
            std::string wide = c.format;
            wide.insert(wide.size() - 1, "ll");
            std::snprintf(plain.data(), plain.size(), wide.c_str(), static_cast<long long>(std::get<I>(c.arg)));
        }
        EXPECT_EQ(text, std::string(plain.data())) << c.format;
    }
}

TEST(StringFormat, MismatchedArgumentsAreWrittenSensibly) {
    expectAll({
        // "%@" with a number prints it plainly, in its shortest exact form.
        {"%@", {2.5}, "2.5"},
        {"%@", {3.0}, "3"},
        {"%@", {0.1}, "0.1"},
        {"%@", {I(42)}, "42"},
        // "%d" with a double truncates towards zero; NaN gives 0 rather than garbage.
        {"%d", {3.99}, "3"},
        {"%d", {-3.99}, "-3"},
        {"%d", {std::nan("")}, "0"},
        {"%d", {1e30}, "9223372036854775807"},
        // A 64-bit count does not wrap under "%d".
        {"%d", {I(9000000000)}, "9000000000"},
        {"%u", {I(-1)}, "18446744073709551615"},
        {"%f", {I(2)}, "2.000000"},
        {"%0.1f", {std::numeric_limits<double>::infinity()}, "inf"},
        // Text under a number conversion is written as it stands.
        {"%d km", {std::string("abc")}, "abc km"},
    });
}

TEST(StringFormat, MissingArgumentsAndUnknownConversionsNeverCrash) {
    expectAll({
        {"%@ and %d", {std::string("a")}, "a and "},
        {"%0.1f %@", {}, " "},
        {"extra", {I(1), 2.0}, "extra"},
        {"trailing %", {}, "trailing %"},
        {"%k stays", {I(1)}, "%k stays"},
        {"%ld%", {I(5)}, "5%"},
        {"%q", {}, "%q"},
        {"%*d", {I(3)}, "%*d"},
        {"%99999999999999999999d", {I(1)}, "%99999999999999999999d"},
        {"%.99999d", {I(1)}, "%.99999d"},
    });
}

TEST(StringFormat, TypedHelperConvertsItsArguments) {
    EXPECT_EQ(stringWithFormat("%@ %d %0.1f %d", std::string("a"), 5, 2.25, true), "a 5 2.2 1");
    EXPECT_EQ(stringWithFormat("%@-%@", "mrr", std::string_view("x")), "mrr-x");
    EXPECT_EQ(stringWithFormat("%lu bytes", std::size_t(1025)), "1025 bytes");
}

TEST(StringFormat, DecimalPointStaysAPointUnderACommaLocale) {
    locale_t german = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if ((german = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr)))) break;
    // The test command generates the locale; without it this case would prove nothing.
    ASSERT_TRUE(german) << "no de_DE locale installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    locale_t previous = uselocale(german);

    char plain[32];
    std::snprintf(plain, sizeof plain, "%0.1f", 1.5);
    const std::string underGerman = plain;
    const std::string formatted = formatWithArgs("%0.1f %@ %0.2f %@", {1.5, std::string("mi"), 2.25, 0.5});
    const std::string afterwards = formatWithArgs("%f", {0.5});
    std::snprintf(plain, sizeof plain, "%0.1f", 1.5);
    const std::string stillGerman = plain;

    uselocale(previous);
    freelocale(german);
    EXPECT_EQ(underGerman, "1,5") << "the locale did not take effect";
    EXPECT_EQ(formatted, "1.5 mi 2.25 0.5");
    EXPECT_EQ(afterwards, "0.500000");
    // The caller's locale is given back untouched.
    EXPECT_EQ(stillGerman, "1,5");
}

/*
 * Checks the printf-like formatter, which fills a format from a list of typed arguments, and the
 * variadic helper on top of it. Most tests are tables of format, arguments and expected text run
 * through expectAll(). The others compare long numbers with snprintf, search the project's own
 * sources for formats and try each conversion found, and format under a locale that writes a
 * decimal comma.
 */
#include <gtest/gtest.h>

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <utility>
#include <limits>
#include <string>
#include <vector>

#include "platform/foundation/StringFormat.h"

namespace {
// An argument is a double, a 64-bit integer or text. The tables write integers as I(...) so that
// the integer kind is chosen explicitly.
struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// A failing row does not end the table, so the message names the format to tell the rows apart.
void expectAll(const std::vector<FormatCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(formatWithArgs(c.format, c.args), c.expected) << "format: " << c.format;
}

using I = std::int64_t;

// The string literals of the first argument of each stringWithFormat call in
// `code` (adjacent literals joined; each branch of a "?:" its own format).
std::vector<std::string> formatLiteralsIn(const std::string& code) {
    std::vector<std::string> found;
    const std::string call = "stringWithFormat(";
    // The search resumes one character after the last match, not after the call's end, so a call
    // nested in another's arguments is found too.
    for (std::size_t at = code.find(call); at != std::string::npos; at = code.find(call, at + 1)) {
        std::size_t i = at + call.size();
        // Counts parentheses opened inside the argument, so a comma or closing parenthesis of an
        // inner call does not end it.
        int depth = 0;
        std::string current;
        bool inLiteral = false;
        // True from a closing quote until the next character that is not blank. For ok ? "a" "b" :
        // "c" the second literal extends the first, the colon clears the flag, and the result is
        // "ab" and "c".
        bool joined = false;
        for (; i < code.size(); ++i) {
            const char c = code[i];
            if (inLiteral) {
                if (c == '\\' && i + 1 < code.size()) {
                    // An escaped quote or backslash keeps its character. Other escapes become a
                    // question mark, which is enough because only the conversions matter to the
                    // caller.
                    current += code[i + 1] == '"' || code[i + 1] == '\\' ? code[i + 1] : '?';
                    ++i;
                } else if (c == '"') {
                    inLiteral = false;
                    joined = true;
                } else {
                    current += c;
                }
                continue;
            }
            if (c == '"') {
                if (!joined && !current.empty()) found.push_back(std::exchange(current, {}));
                inLiteral = true;
                continue;
            }
            // Blanks are skipped before the flag is cleared, so literals split over several lines
            // still join.
            if (c == ' ' || c == '\n' || c == '\t') continue;
            joined = false;
            if (c == '(') ++depth;
            else if (c == ')' && depth-- == 0) break;
            else if (c == ',' && depth == 0) break;
        }
        // The last literal has no later one to push it out, so it is stored here.
        if (!current.empty()) found.push_back(current);
    }
    return found;
}
}  // namespace

TEST(StringFormat, WritesTheSystemsFormats) {
    // A width is a minimum: under "%02d" 7 becomes 07, while 123 keeps its three digits. Integers
    // are written at full 64-bit size.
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
    // The lengths step across a boundary one character at a time: 0.5 with 125 decimals takes 127
    // characters, with 126 decimals 128.
    const Case cases[] = {
        {"%0.2f", 1e300}, {"%0.2f", -1e300}, {"%0.1f", 1e125}, {"%0.1f", 1e124}, {"%0.1f", 1e123},
        {"%0.2f", std::numeric_limits<double>::max()}, {"%.120f", 0.1}, {"%.124f", 0.5}, {"%.125f", 0.5},
        {"%.126f", 0.5}, {"%4000f", 1.5}, {"%-300d", I(7)}, {"%0200d", I(-42)}, {"%127d", I(1)},
        {"%128d", I(1)}, {"%0.1f", 12.3},
    };
    for (const auto& c : cases) {
        const std::string text = formatWithArgs(c.format, {c.arg});
        // Larger than the longest expected text, which is 4000 characters wide, so snprintf never
        // cuts the reference short.
        std::vector<char> plain(8192);
        if (auto d = std::get_if<double>(&c.arg)) std::snprintf(plain.data(), plain.size(), c.format, *d);
        else {
            std::string wide = c.format;
            // snprintf needs the length letters for a long long, so "%-300d" becomes "%-300lld".
            // This relies on the conversion letter being the last character of the format.
            wide.insert(wide.size() - 1, "ll");
            std::snprintf(plain.data(), plain.size(), wide.c_str(), static_cast<long long>(std::get<I>(c.arg)));
        }
        EXPECT_EQ(text, std::string(plain.data())) << c.format;
    }
}

TEST(StringFormat, WritesExponentGeneralAndCharacterConversions) {
    // Braces are plain text, and an integer under "%g" is converted to a double. 0xD800 is a lone
    // surrogate, which stands for no character, so it yields empty text.
    expectAll({
        {"Tabbar frame {{%g, %g}, {%g, %g}}", {0.0, 618.0, 375.0, 49.5}, "Tabbar frame {{0, 618}, {375, 49.5}}"},
        {"%g", {I(3)}, "3"},
        {"%g", {0.0001}, "0.0001"},
        {"%g", {1234567.0}, "1.23457e+06"},
        {"%G", {1e-7}, "1E-07"},
        {"%.2e", {12345.678}, "1.23e+04"},
        {"%E", {0.5}, "5.000000E-01"},
        {"%8.3g|", {3.14159}, "    3.14|"},
        {"%c%c", {I('o'), I('k')}, "ok"},
        {"%C", {I(0x20AC)}, "\u20AC"},
        {"[%3c]", {I('x')}, "[  x]"},
        {"%c", {I(0xD800)}, ""},
        {"%o", {I(8)}, "10"},
    });
}

// Every format the code base hands to stringWithFormat as text (its first
// argument's literals, each branch of a choice, pieces joined) can be filled:
// each conversion in it is one the function writes, not one it keeps as text.
TEST(StringFormat, FillsEveryFormatTheCodeBaseWrites) {
    // The build has to define this macro as the path of the source tree.
    const std::filesystem::path root = DRIVLO_SOURCE_DIR;
    std::vector<std::pair<std::string, std::string>> formats;  // (where, format)
    for (const char* folder : {"account", "app", "bench", "catalog", "fuzz", "platform", "reports", "shell", "store",
                               "tracking", "trips"}) {
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            // The extra parentheses around the first iterator keep this from being parsed as a
            // function declaration.
            const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const auto& format : formatLiteralsIn(code))
                formats.emplace_back(entry.path().lexically_relative(root).string(), format);
        }
    }
    // Without a minimum count, a wrong root or a broken scan would find nothing and the loop below
    // would pass without testing anything.
    ASSERT_GT(formats.size(), 100u) << "the scan found the code's formats";
    // Flags, width, precision and length letters, then whatever character follows. Accepting any
    // final character lets unsupported conversions through to the check.
    const std::regex conversion(R"(%[-+ #0']*[0-9]*(\.[0-9]*)?[hlqLzjt]*.)");
    for (const auto& [where, format] : formats) {
        for (std::sregex_iterator it(format.begin(), format.end(), conversion), end; it != end; ++it) {
            const std::string spec = it->str();
            if (spec == "%%") continue;
            const char kind = spec.back();
            const FormatArg arg = kind == '@' || kind == 's' ? FormatArg(std::string("x")) : FormatArg(I(7));
            // A conversion the formatter does not know comes back unchanged, so output equal to
            // the input means it was not filled.
            EXPECT_NE(formatWithArgs(spec, {arg}), spec) << where << ": \"" << format << "\" cannot fill " << spec;
        }
    }
}

TEST(StringFormat, MismatchedArgumentsAreWrittenSensibly) {
    // Doubles beyond the 64-bit range stop at its limit, as 1e30 shows, and -1 under "%u" is
    // written as 2^64 - 1.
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
    // A missing argument writes nothing and an extra one is ignored. What cannot be parsed or is
    // not supported stays as text, including a star width and widths or precisions that are far
    // too large.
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
    // 2.25 is an exact tie and goes to the even digit, 2.2. A bool is written as a number.
    EXPECT_EQ(stringWithFormat("%@ %d %0.1f %d", std::string("a"), 5, 2.25, true), "a 5 2.2 1");
    EXPECT_EQ(stringWithFormat("%@-%@", "mrr", std::string_view("x")), "mrr-x");
    EXPECT_EQ(stringWithFormat("%lu bytes", std::size_t(1025)), "1025 bytes");
}

TEST(StringFormat, DecimalPointStaysAPointUnderACommaLocale) {
    locale_t german = nullptr;
    // Systems spell the locale's name differently, so the first one that loads is taken.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if ((german = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr)))) break;
    // The test command generates the locale; without it this case would prove nothing.
    ASSERT_TRUE(german) << "no de_DE locale installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    // Switches the locale of this thread only. It comes after the assertion, so an early return
    // leaves nothing to restore.
    locale_t previous = uselocale(german);

    char plain[32];
    // Plain snprintf has to show the comma here, or the results below would say nothing about the
    // formatter.
    std::snprintf(plain, sizeof plain, "%0.1f", 1.5);
    const std::string underGerman = plain;
    const std::string formatted = formatWithArgs("%0.1f %@ %0.2f %@", {1.5, std::string("mi"), 2.25, 0.5});
    const std::string afterwards = formatWithArgs("%f", {0.5});
    std::snprintf(plain, sizeof plain, "%0.1f", 1.5);
    const std::string stillGerman = plain;

    // The old locale goes back before the German one is freed, since a locale still in use must
    // not be freed.
    uselocale(previous);
    freelocale(german);
    EXPECT_EQ(underGerman, "1,5") << "the locale did not take effect";
    EXPECT_EQ(formatted, "1.5 mi 2.25 0.5");
    EXPECT_EQ(afterwards, "0.500000");
    // The caller's locale is given back untouched.
    EXPECT_EQ(stillGerman, "1,5");
}

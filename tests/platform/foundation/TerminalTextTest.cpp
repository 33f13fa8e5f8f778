/*
 * Checks by tables of raw input and expected output how text is made fit to show on a terminal:
 * escaped() turns control characters, line ends included, and bytes of broken UTF-8 into visible
 * escapes, while escapedLines() works line by line and drops the newlines at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/TerminalText.h"

namespace {
TEST(TerminalText, ControlCharactersAndBrokenBytesAreEscapedTheRestKept) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"Pier 4, North Gate", "Pier 4, North Gate"},
        {"Caf\u00e9 \u20ac 5 \u5317\u4eac", "Caf\u00e9 \u20ac 5 \u5317\u4eac"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"\x1b]0;new title\x07", "\\x1b]0;new title\\x07"},
        {"line\nnext\ttab\rback", "line\\nnext\\ttab\\rback"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},    // the one-character escape sequence introducer
        {"bad \xff\xfe end", "bad \\xff\\xfe end"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},           // a character cut short
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalText::escaped(c.text), c.shown) << c.shown;
}

// Lines stay lines (a program's words, an alert's paragraphs), each escaped.
TEST(TerminalText, EscapedLinesKeepTheirLineEnds) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"one\ntwo", "one\ntwo"},
        {"crlf\r\nends\r\n\r\n", "crlf\nends"},
        {"\x1b[2Jwiped\n\n\ttabbed\rback\n", "\\x1b[2Jwiped\n\n\\ttabbed\\rback"},
        {"\n\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TerminalText::escapedLines(c.text), c.shown) << c.shown;
}
}  // namespace

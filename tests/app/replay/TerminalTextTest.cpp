/*
 * Checks the escaping of text meant for a terminal, first on TerminalText::escaped alone and then
 * through TripListing::describe, which has to apply it to the names and rate of a stored trip.
 * Readable text, including valid UTF-8 beyond ASCII, must come through unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/replay/TerminalText.h"
#include "app/replay/TripListing.h"
#include "tests/store/StoreFixture.h"

namespace {
TEST(TerminalText, ControlCharactersAndBrokenBytesAreEscapedTheRestKept) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Newline, tab and return get their short escapes, other control bytes and broken UTF-8 a
    // two-digit hex escape per byte, and a well-formed C1 character its code point. The explicit
    // length 8 keeps the text after the NUL, where a plain literal would end. The split literal
    // stops the compiler from reading 31 as more hex digits.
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

class TripListingTest : public StoreTest {};

// A restored backup may carry any text in its trips; the listing prints it harmlessly.
TEST_F(TripListingTest, TextsOfAStoredTripAreEscaped) {
    TripDataEx trip;
    trip.tData_ = std::make_shared<TripData>();
    trip.tData_->t_id_ = "t-1";
    trip.tData_->tripName_ = "Client\x1b[2J visit";
    trip.tData_->mileageRate_ = "Business\r";
    trip.originPlaceData_ = std::make_shared<PlaceData>();
    trip.originPlaceData_->name_ = "Home\x1b]0;pwned\x07";
    const std::string text = TripListing::describe(trip);
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_NE(text.find("Home\\x1b]0;pwned\\x07"), std::string::npos) << text;
    // The line break at the end is the listing's own and stays a real one, while the return inside
    // the rate is escaped.
    EXPECT_NE(text.find("Business\\r, purpose Client\\x1b[2J visit\n"), std::string::npos) << text;
}
}  // namespace

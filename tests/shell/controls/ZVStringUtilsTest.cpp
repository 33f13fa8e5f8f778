/*
 * Checks string helpers for validation, number scanning, text measurement and the editing of text
 * fields. The validation and scanning tests are tables of inputs with their expected answers. The
 * measuring tests compare sizes with each other or with a lower bound where exact values depend on
 * font metrics. The last two look at edits before they are applied: one asks whether an amount
 * keeps its currency symbol, the other runs a real field whose delegate passes each change to the
 * helper.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/UIFont.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "platform/ui/UITextInputDriver.h"
#include "shell/controls/ZVStringUtils.h"
#include "store/AppSettingManager.h"
#include "tests/support/TestEnvironment.h"

namespace {

using ZVStringUtilsTest = DrivloTest;

struct PatternCase {
    const char* text;
    bool valid;
};

// The pattern has to cover the entire string, so one space after a good address is enough to
// refuse it. The domain needs a dot, and its last label needs two or more letters; hyphens are
// accepted in the labels before it.
TEST_F(ZVStringUtilsTest, EmailMustMatchAsAWhole) {
    const PatternCase cases[] = {
        {"anna@example.com", true},
        {"a.b+c@mail.example.co.uk", true},
        {"x@my-host.io", true},
        {"anna@localhost", false},          // no dot in the domain
        {"anna@example.c", false},          // last label of one letter
        {"@example.com", false},            // empty local part
        {"anna@example.com ", false},       // trailing text
        {"anna@example.c0m", false},        // digits in the last label
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZVStringUtils::validateEmailWithString(c.text), c.valid) << c.text;
}

// Each refused password breaks one rule and meets the others, so a failure here points to the rule
// that changed. The accented letter takes two bytes in UTF-8, and it is refused because characters
// outside the set are not allowed even when every required kind is present.
TEST_F(ZVStringUtilsTest, PasswordNeedsTenCharactersOfEachKindFromTheSet) {
    const PatternCase cases[] = {
        {"Abcdefgh1!", true},     // 10 characters, each kind once
        {"Abcdefg1!", false},     // 9 characters
        {"Abcdefgh1 !", false},   // a space
        {"Abcdefgh1-!", false},   // a hyphen
        {"abcdefgh1!", false},    // no upper-case letter
        {"ABCDEFGH1!", false},    // no lower-case letter
        {"Abcdefghi!", false},    // no digit
        {"Abcdefghi1", false},    // no special character
        {"Zz9$@!%*?&Zz9", true},
        {"Abcdefgh1\xC3\xA9!", false},  // a letter outside A-Z
    };
    for (const auto& c : cases) EXPECT_EQ(ZVStringUtils::isValidPassword(c.text), c.valid) << c.text;
}

// Scanning skips to the first digit or point and takes characters until something else comes. The
// run keeps its points as written, while the number stops where parsing does: "1.2.3" gives the
// run "1.2.3" but the value 1.2. A lone point is a run with the value 0. The f suffix on some
// expected values matters, because the number passes through float and 1.2f differs from the
// double 1.2.
TEST_F(ZVStringUtilsTest, NumberScanningReadsTheFirstRunOfDigitsAndPoints) {
    struct Case {
        const char* text;
        double number;
        std::optional<std::string> run;
    };
    const Case cases[] = {
        {"USD 12.50", 12.5, "12.50"},
        {"no digits", 0, std::nullopt},
        {"", 0, std::nullopt},
        {"a1b22", 1, "1"},
        {"1.2.3 km", 1.2f, "1.2.3"},
        {"$.5", 0.5, ".5"},
        {"total: .", 0, "."},
        {"0.1", 0.1f, "0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ZVStringUtils::getNumberFromString(c.text), c.number) << c.text;
        // The text version tells "nothing found" from a real zero by returning no value, which the
        // numeric version cannot do, as it answers 0 for both.
        EXPECT_EQ(ZVStringUtils::getStringNumberFromString(c.text), c.run) << c.text;
    }
}

TEST_F(ZVStringUtilsTest, TextHeightIsAtLeastTheFontSizePlusFour) {
    auto font15 = UIFont::systemFontOfSize(15);
    // Empty text still gets the minimum height, here 15 + 4 = 19.
    EXPECT_EQ(ZVStringUtils::findHeightForText("", 200, font15), 19);

    const CGFloat oneLine = ZVStringUtils::findHeightForText("Fuel", 200, font15);
    EXPECT_GE(oneLine, 19);
    const std::string longText = "A long note about the drive to the airport and back again that wraps";
    const CGFloat wrapped = ZVStringUtils::findHeightForText(longText, 80, font15);
    // If one line measures the minimum of 19, the bound is 2 * 19 - 2 = 36, so the long text must
    // take clearly more than one line at a width of 80.
    EXPECT_GT(wrapped, 2 * oneLine - 2);
}

TEST_F(ZVStringUtilsTest, WidthAndLabelRectMeasureTheText) {
    auto font = UIFont::systemFontOfSize(17);
    const CGFloat shortWidth = ZVStringUtils::widthOfString("Trip", font);
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(ZVStringUtils::widthOfString("Trip to the airport", font), shortWidth);

    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 60, 20));
    // A label that has no text yet measures as zero in both directions.
    EXPECT_EQ(ZVStringUtils::getRectFromLabel(label), CGSizeZero);
    label->setFont(font);
    label->setText("Business trip to the coast");
    const CGSize size = ZVStringUtils::getRectFromLabel(label);
    // The label's width limits the measurement but its height does not: the result must exceed 2 *
    // 17 = 34 although the label is just 20 high.
    EXPECT_LE(size.width, 60);
    EXPECT_GT(size.height, 2 * font->pointSize());  // wrapped to the label's width
}

TEST_F(ZVStringUtilsTest, ParagraphTextCarriesTheLineSpacingOverItsWholeRange) {
    auto text = ZVStringUtils::getParagraphHeightFrom("Two\nlines", 6);
    EXPECT_EQ(text->string(), "Two\nlines");
    ASSERT_EQ(text->runs().size(), 1u);
    EXPECT_EQ(text->runs()[0].range, NSMakeRange(0, text->length()));
    // Index 4 is the first character after the line break, so the style is shown to reach the
    // second line too.
    auto style = text->attribute<NSParagraphStyle>(NSParagraphStyleAttributeName, 4);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->lineSpacing(), 6);
}

// An edit is allowed when the text it would produce still starts with the symbol. Replacing all of
// "$4" with "$" passes, while replacing it with "4" does not. Ranges count characters and not
// bytes: the euro sign takes three bytes in UTF-8, yet {3, 0} is the end of a euro sign followed
// by "12". A range beyond the text is refused.
TEST_F(ZVStringUtilsTest, AmountFieldsKeepTheCurrencySymbolInFront) {
    struct Case {
        const char* currency;
        const char* text;
        NSRange range;
        const char* replacement;
        bool allowed;
    };
    const Case cases[] = {
        {"EUR", "\u20AC12", {0, 1}, "", false},     // deleting the symbol
        {"EUR", "\u20AC12", {3, 0}, "5", true},     // typing after it
        {"EUR", "\u20AC12", {0, 0}, "1", false},    // typing before it
        {"EUR", "\u20AC", {1, 0}, "7", true},
        {"USD", "$4", {0, 2}, "$", true},
        {"USD", "$4", {0, 2}, "4", false},
        {"USD", "$4", {5, 1}, "", false},           // a range outside the text
        {"XYZ", "$12", {0, 1}, "", false},          // an unknown code reads as US dollars
        {"XYZ", "$12", {3, 0}, "5", true},
    };
    for (const auto& c : cases) {
        // The currency is a shared application setting and not an argument, so it has to be set
        // before each check.
        AppSettingManager::setCurrency(c.currency);
        EXPECT_EQ(ZVStringUtils::keepCurrencySymPrefixed(c.text, c.range, c.replacement), c.allowed)
            << c.currency << " \"" << c.text << "\" " << c.range << " \"" << c.replacement << "\"";
    }
}

// Passes each proposed change to the helper and counts the refusals, which lets the test tell
// whether the field or the helper inserted the space.
struct SpaceFilter : UITextFieldDelegate {
    bool shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField, NSRange range,
                                       const std::string& string) override {
        const bool allowed = ZVStringUtils::showSpaceInTextField(textField, range, string);
        if (!allowed) ++refused;
        return allowed;
    }
    int refused = 0;
};

TEST_F(ZVStringUtilsTest, SpaceTypedAtTheEndIsPutInAsTyped) {
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 200, 30));
    auto filter = std::make_shared<SpaceFilter>();
    field->setDelegate(filter);
    ASSERT_TRUE(UITextInputDriver::beginEditing(field));

    UITextInputDriver::typeText(field, "Home ");
    EXPECT_EQ(field->text(), "Home ");
    // The one refusal is the trailing space. The helper puts it into the field itself and returns
    // false; if it returned true as well, the field would insert a second one.
    EXPECT_EQ(filter->refused, 1);

    // Typing goes on after the inserted space, so the helper must leave the insertion point at the
    // end.
    UITextInputDriver::typeText(field, "x");
    EXPECT_EQ(field->text(), "Home x");

    // In the middle a space goes in as typed.
    EXPECT_TRUE(UITextInputDriver::replaceRange(field, NSMakeRange(2, 0), " "));
    EXPECT_EQ(field->text(), "Ho me x");
    EXPECT_EQ(filter->refused, 1);
}

}  // namespace

/*
 * Measures texts for layout, checks e-mails and passwords against patterns, filters edits in text
 * fields and reads numbers out of text. Nothing is remembered between calls. The two validators
 * share wholeTextMatches and the two number readers share numberRun, so a change to either helper
 * shows in both of its callers.
 */
#include "shell/controls/ZVStringUtils.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <stdexcept>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "platform/graphics/TextMeasure.h"
#include "platform/graphics/TextStyle.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UTF16Text.h"
#include "store/ZVCurrencyList.h"

const char* const ZVStringUtils::kEmailPattern = ".+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2}[A-Za-z]*";
// Each lookahead demands one character of a kind (lower case, upper case, digit, listed sign); the
// last class then limits the whole text to those characters and to ten or more. "Abcdefgh1!"
// passes, "Abcdefg1!" is one short.
const char* const ZVStringUtils::kPasswordPattern =
    "^(?=.*[a-z])(?=.*[A-Z])(?=.*\\d)(?=.*[$@$!%*?&])[A-Za-z\\d$@$!%*?&]{10,}";

namespace {

constexpr const char* kNumberCharacters = "0123456789.";
// Leaves the height open, so that only the width makes a text wrap.
constexpr CGFloat kUnboundedHeight = std::numeric_limits<double>::max();

// The whole text must match, as the platform's "SELF MATCHES" predicate asks.
bool wholeTextMatches(const char* pattern, const std::string& text) {
    // ICU calls do nothing when handed a failing status, so it has to start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, status));
    if (U_FAILURE(status) || !compiled) return false;
    // The matcher refers to this string and to the compiled pattern without copying them, so both
    // are declared before it and outlive it.
    const icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher) return false;
    // matches() asks for the entire input, where find() would accept a fitting part of it.
    const bool matched = matcher->matches(status);
    return U_SUCCESS(status) && matched;
}

// The run ends at the first other character, a comma included: "Total 1,234.50" gives "1". A lone
// "." counts as a run.
std::optional<std::string> numberRun(const std::string& text) {
    const auto start = text.find_first_of(kNumberCharacters);
    if (start == std::string::npos) return std::nullopt;
    const auto end = text.find_first_not_of(kNumberCharacters, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TextStyle styleWithFont(const std::shared_ptr<UIFont>& font) {
    TextStyle style;
    style.font = font;
    return style;
}

}  // namespace

CGFloat ZVStringUtils::widthOfString(const std::string& text, const std::shared_ptr<UIFont>& font) {
    return TextMeasure::sizeWithAttributes(text, styleWithFont(font)).width;
}

CGFloat ZVStringUtils::findHeightForText(const std::string& text, CGFloat widthValue,
                                         const std::shared_ptr<UIFont>& font) {
    // Without a font the smallest height is 12 + 4 = 16.
    const CGFloat pointSize = font ? font->pointSize() : UIFont::systemFontOfSize(12)->pointSize();
    const CGFloat height = pointSize + 4;
    if (text.empty()) return height;
    const CGRect rect = TextMeasure::boundingRectWithSize(text, CGSizeMake(widthValue, kUnboundedHeight),
                                                          NSStringDrawingUsesLineFragmentOrigin, styleWithFont(font));
    // With a 12-point font, a measured height of 14 becomes 15 and is raised to 16, while 30
    // becomes 31.
    return std::max(rect.size.height + 1, height);
}

CGSize ZVStringUtils::getRectFromLabel(const std::shared_ptr<UILabel>& label) {
    if (!label || label->text().empty()) return CGSizeZero;
    // Wraps at the label's present frame width, so the label must have its final width before this
    // is called.
    return TextMeasure::boundingRectWithSize(label->text(), CGSizeMake(label->frame().size.width, kUnboundedHeight),
                                             NSStringDrawingUsesLineFragmentOrigin, styleWithFont(label->font()))
        .size;
}

std::shared_ptr<NSMutableAttributedString> ZVStringUtils::getParagraphHeightFrom(const std::string& text,
                                                                                CGFloat lineSpacing) {
    auto result = std::make_shared<NSMutableAttributedString>(text);
    auto style = std::make_shared<NSMutableParagraphStyle>();
    style->setLineSpacing(lineSpacing);
    // An empty text has no characters to carry the attribute and comes back without the style.
    if (result->length() > 0)
        result->addAttribute(NSParagraphStyleAttributeName, std::shared_ptr<NSParagraphStyle>(style),
                             NSMakeRange(0, result->length()));
    return result;
}

bool ZVStringUtils::validateEmailWithString(const std::string& email) { return wholeTextMatches(kEmailPattern, email); }

bool ZVStringUtils::isValidPassword(const std::string& password) {
    return wholeTextMatches(kPasswordPattern, password);
}

bool ZVStringUtils::keepCurrencySymPrefixed(const std::string& text, NSRange range, const std::string& string) {
    if (!UTF16Text::contains(text, range)) return false;
    // A currency without a known symbol has no prefix to keep.
    const std::string symbol = ZVCurrencyList::currentCurrencySymbol();
    if (symbol.empty()) return true;
    // Judges the result of the edit, not the edit itself: with the symbol "$" and the text "$12",
    // deleting the "1" leaves "$2" and passes, while deleting the "$" leaves "12" and is refused.
    return UTF16Text::replacing(text, range, string).starts_with(symbol);
}

double ZVStringUtils::getNumberFromString(const std::string& text) {
    const auto run = numberRun(text);
    if (!run) return 0;
    // Read as the platform reads a float from text: the longest leading part
    // that is a number ("1.2.3" is 1.2), else 0.
    float value = 0;
    // from_chars ignores the locale, so the point is the decimal sign everywhere. A lone "." and a
    // number too large for a float both report an error and give 0.
    const auto result = std::from_chars(run->data(), run->data() + run->size(), value, std::chars_format::fixed);
    if (result.ec != std::errc()) return 0;
    return static_cast<double>(value);
}

std::optional<std::string> ZVStringUtils::getStringNumberFromString(const std::string& text) { return numberRun(text); }

bool ZVStringUtils::showSpaceInTextField(const std::shared_ptr<UITextField>& textField, NSRange range,
                                         const std::string& string) {
    if (!textField) return true;
    const std::string& text = textField->text();
    // NSRange counts UTF-16 units, so the byte length of the string would give the wrong end for
    // text outside ASCII.
    if (range.location != UTF16Text::length(text)) return true;
    if (string != " ") return true;
    textField->setText(text + " ");
    return false;
}

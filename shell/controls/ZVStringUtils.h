#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/NSRange.h"
#include "platform/ui/UIGeometry.h"

class NSMutableAttributedString;
class UIFont;
class UILabel;
class UITextField;

// Text measuring, the e-mail and password checks, the edit filters of amount
// and name fields, and reading a number out of a text.
class ZVStringUtils {
public:
    // The width of the text on one line in `font`.
    static CGFloat widthOfString(const std::string& text, const std::shared_ptr<UIFont>& font);
    // The larger of the wrapped text's height + 1 and the font's point size + 4;
    // for no (empty) text, the point size + 4.
    static CGFloat findHeightForText(const std::string& text, CGFloat widthValue, const std::shared_ptr<UIFont>& font);
    // The label's text wrapped to the label's width in its font; zero without text.
    static CGSize getRectFromLabel(const std::shared_ptr<UILabel>& label);
    // The text with a paragraph style of that line spacing over all of it.
    static std::shared_ptr<NSMutableAttributedString> getParagraphHeightFrom(const std::string& text,
                                                                            CGFloat lineSpacing);

    // Whole-text matches of the system's patterns (ICU syntax).
    static bool validateEmailWithString(const std::string& email);
    static bool isValidPassword(const std::string& password);

    // Amount fields: an edit is allowed only when the text after it still
    // begins with the current currency's symbol. Edits pass when no symbol is
    // known for the currency; a range outside the text is refused.
    static bool keepCurrencySymPrefixed(const std::string& text, NSRange range, const std::string& string);

    // The first run of digits and points in the text, read as a single-precision
    // number (0 when there is none or it does not start like a number).
    static double getNumberFromString(const std::string& text);
    // That run itself; nothing when the text has no digit or point.
    static std::optional<std::string> getStringNumberFromString(const std::string& text);

    // A space typed at the end of the field: the filter puts it in itself (a
    // plain space: the field draws a trailing blank visibly) and refuses the
    // edit, so the checks after it do not count it. Every other edit is allowed.
    static bool showSpaceInTextField(const std::shared_ptr<UITextField>& textField, NSRange range,
                                     const std::string& string);

    // The patterns as the system holds them.
    static const char* const kEmailPattern;
    static const char* const kPasswordPattern;
};

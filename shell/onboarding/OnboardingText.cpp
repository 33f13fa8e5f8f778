/*
 * Builds sentences in which one phrase stands out, and picks the font two of the pages use for
 * that phrase.
 */
#include "shell/onboarding/OnboardingText.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UTF16Text.h"

namespace OnboardingText {
std::shared_ptr<NSMutableAttributedString> highlighted(const std::string& text, const std::string& highlight,
                                                       const std::shared_ptr<UIColor>& color,
                                                       const std::shared_ptr<UIFont>& font) {
    auto string = std::make_shared<NSMutableAttributedString>(text);
    // Attributed ranges count UTF-16 units, not the bytes of a std::string. "Every mile" in "Every
    // mile\nlogged" gives location 0, length 10; a phrase that is not found has length 0 and
    // leaves the text plain.
    const NSRange range = UTF16Text::rangeOfString(text, highlight);
    if (range.length == 0) return string;
    if (color) string->addAttribute(NSForegroundColorAttributeName, color, range);
    if (font) string->addAttribute(NSFontAttributeName, font, range);
    return string;
}

std::shared_ptr<UIFont> latoBlack20() {
    auto lato = UIFont::fontWithName("Lato-Black", 20);
    return lato ? lato : UIFont::boldSystemFontOfSize(20);
}
}  // namespace OnboardingText

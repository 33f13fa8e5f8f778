/*
 * Searches for the text and lays the colour over the range found, leaving the string alone when
 * there is no match or no colour.
 */
#include "shell/controls/NSMutableAttributedStringColor.h"

#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UTF16Text.h"

void NSMutableAttributedStringColor::setColorForText(NSMutableAttributedString& string, const std::string& text,
                                                     const std::shared_ptr<UIColor>& color) {
    const NSRange range = UTF16Text::rangeOfString(string.string(), text, true);
    if (range.location == NSNotFound || !color) return;
    string.addAttribute(NSForegroundColorAttributeName, color, range);
}

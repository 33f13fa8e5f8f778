#pragma once
#include <memory>
#include <string>

class NSMutableAttributedString;
class UIColor;

// Colouring a word inside an attributed text.
struct NSMutableAttributedStringColor {
    // Gives the first occurrence of `text`, whatever its case, the foreground
    // colour; nothing when it does not occur (or is empty).
    static void setColorForText(NSMutableAttributedString& string, const std::string& text,
                                const std::shared_ptr<UIColor>& color);
};

/*
 * Translates between the UTF-16 indexes its callers use and the byte offsets the installed locator
 * works in. Each query made through the locator first makes the text valid, and the offsets are
 * converted against that same copy.
 */
#include "platform/ui/TextPositions.h"

#include <algorithm>
#include <tuple>

#include "platform/ui/UTF16Text.h"

namespace {
TextPositions::Locator& installed() {
    static TextPositions::Locator locator;
    return locator;
}

// The text as its UTF-16 units read (an invalid byte is a replacement
// character): byte offsets into it and units agree both ways.
std::string valid(const std::string& text) { return UTF16Text::substring(text, NSRange{0, UTF16Text::length(text)}); }

// An index past the end stands for the end: 9 in a text of 5 units becomes 5.
std::size_t clampedIndex(const std::string& text, std::size_t index) {
    return std::min(index, UTF16Text::length(text));
}
}  // namespace

void TextPositions::setLocator(Locator locator) { installed() = std::move(locator); }

CGRect TextPositions::caretRect(const std::string& text, const TextSetting& setting, std::size_t index) {
    if (!installed().caretRect) return CGRectZero;
    const std::string set = valid(text);
    return installed().caretRect(set, setting, UTF16Text::byteOffset(set, clampedIndex(set, index)));
}

std::size_t TextPositions::indexAt(const std::string& text, const TextSetting& setting, CGPoint point) {
    if (!installed().byteAt) return UTF16Text::length(text);
    const std::string set = valid(text);
    return UTF16Text::unitOffset(set, installed().byteAt(set, setting, point));
}

NSRange TextPositions::lineAt(const std::string& text, const TextSetting& setting, std::size_t index) {
    const std::string set = valid(text);
    const std::size_t byte = UTF16Text::byteOffset(set, clampedIndex(set, index));
    std::size_t start = 0;
    std::size_t end = set.size();
    if (installed().lineAt) {
        std::tie(start, end) = installed().lineAt(set, setting, byte);
    } else {
        // In "ab\ncd", byte 4 gives start 3 and end 5. The search starts one byte back so that a
        // caret right before a break, byte 2 here, stays on the line it ends; byte 0 has nothing
        // before it.
        const auto before = byte == 0 ? std::string::npos : set.rfind('\n', byte - 1);
        start = before == std::string::npos ? 0 : before + 1;
        // Without a later break, find gives npos, the largest value, and min turns it into the
        // text's end.
        end = std::min(set.find('\n', byte), set.size());
    }
    const std::size_t first = UTF16Text::unitOffset(set, start);
    // An end before the start gives an empty range, not an unsigned length that wraps round.
    return NSRange{first, UTF16Text::unitOffset(set, std::max(start, end)) - first};
}

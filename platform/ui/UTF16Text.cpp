/*
 * Edits, searches and measures UTF-8 strings by positions counted in UTF-16 units. Each operation
 * converts its text to an ICU string, works on unit indices there and converts text results back
 * to UTF-8. Ranges pass through widen, which checks bounds and keeps surrogate pairs whole, while
 * stepping by user-visible characters goes through an ICU break iterator. No state is kept between
 * calls.
 */
#include "platform/ui/UTF16Text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <stdexcept>

std::ostream& operator<<(std::ostream& out, const NSRange& range) {
    return out << "{" << range.location << ", " << range.length << "}";
}

namespace {

icu::UnicodeString units(const std::string& text) { return icu::UnicodeString::fromUTF8(text); }

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

void check(const icu::UnicodeString& text, NSRange range) {
    auto size = static_cast<std::size_t>(text.length());
    // Subtracting from size, once location is known to fit, avoids the wraparound that location +
    // length could have.
    if (range.location > size || range.length > size - range.location)
        throw std::out_of_range("range {" + std::to_string(range.location) + ", " + std::to_string(range.length) +
                                "} lies outside a text of " + std::to_string(size) + " UTF-16 units");
}

// Grows a range so that neither end splits a surrogate pair. With a pair at units 1 and 2 of a
// 4-unit text, {2, 1} and {1, 1} both become {1, 2}, and so does the empty {2, 0}. Combining
// sequences are not widened. Throws std::out_of_range when the range does not fit.
NSRange widen(const icu::UnicodeString& text, NSRange range) {
    check(text, range);
    auto start = static_cast<int32_t>(range.location);
    auto end = static_cast<int32_t>(NSMaxRange(range));
    // A start on a pair's trailing half moves back to its lead.
    if (start > 0 && start < text.length() && U16_IS_TRAIL(text.charAt(start)) && U16_IS_LEAD(text.charAt(start - 1)))
        --start;
    if (end > 0 && end < text.length() && U16_IS_TRAIL(text.charAt(end)) && U16_IS_LEAD(text.charAt(end - 1))) ++end;
    return NSRange{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

// The iterator refers to `text` without copying it, so the string must outlive the iterator and
// stay unchanged. The root locale keeps the breaks independent of the user's language.
std::unique_ptr<icu::BreakIterator> characterBreaks(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !breaks) throw std::runtime_error("ICU character breaks are not available");
    breaks->setText(text);
    return breaks;
}

}  // namespace

namespace UTF16Text {

std::size_t length(const std::string& text) { return static_cast<std::size_t>(units(text).length()); }

bool contains(const std::string& text, NSRange range) {
    std::size_t size = length(text);
    return range.location <= size && range.length <= size - range.location;
}

NSRange wholeCharacters(const std::string& text, NSRange range) { return widen(units(text), range); }

// Clamps instead of throwing: in a 5-unit text {3, 10} becomes {3, 2} and {9, 2} becomes {5, 0}.
// The location is clamped first so that size - location cannot wrap.
NSRange wholeCharactersWithin(const std::string& text, NSRange range) {
    const std::size_t size = length(text);
    range.location = std::min(range.location, size);
    range.length = std::min(range.length, size - range.location);
    return wholeCharacters(text, range);
}

std::string replacing(const std::string& text, NSRange range, const std::string& replacement) {
    icu::UnicodeString u = units(text);
    NSRange r = widen(u, range);
    u.replace(static_cast<int32_t>(r.location), static_cast<int32_t>(r.length), units(replacement));
    return utf8(u);
}

std::string substring(const std::string& text, NSRange range) {
    icu::UnicodeString u = units(text);
    NSRange r = widen(u, range);
    return utf8(u.tempSubString(static_cast<int32_t>(r.location), static_cast<int32_t>(r.length)));
}

// Returns the first match in units of `text`; an empty search string counts as not found.
NSRange rangeOfString(const std::string& text, const std::string& search, bool caseInsensitive) {
    icu::UnicodeString haystack = units(text);
    icu::UnicodeString needle = units(search);
    if (needle.isEmpty()) return NSRange{NSNotFound, 0};
    if (!caseInsensitive) {
        int32_t at = haystack.indexOf(needle);
        if (at < 0) return NSRange{NSNotFound, 0};
        return NSRange{static_cast<std::size_t>(at), static_cast<std::size_t>(needle.length())};
    }
    // Simple folding maps each code point to one code point, so comparing code
    // point by code point keeps the text's own positions.
    auto folded = [](const icu::UnicodeString& s, int32_t i) { return u_foldCase(s.char32At(i), U_FOLD_CASE_DEFAULT); };
    // Tries each code point as a start. Finding "LL" in "Hello" fails at 0 and 1, then matches
    // from 2 with i ending at 4, giving {2, 2}. One-to-one folding also means "ß" does not match
    // "ss".
    for (int32_t start = 0; start < haystack.length(); start = haystack.moveIndex32(start, 1)) {
        int32_t i = start;
        int32_t j = 0;
        while (j < needle.length() && i < haystack.length() && folded(haystack, i) == folded(needle, j)) {
            i = haystack.moveIndex32(i, 1);
            j = needle.moveIndex32(j, 1);
        }
        if (j >= needle.length()) return NSRange{static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)};
    }
    return NSRange{NSNotFound, 0};
}

// For "a", "e" and a combining accent, the last break before unit 3 is 1, so the result is {1, 2}.
// Empty text gives {0, 0}.
NSRange lastCharacter(const std::string& text) {
    icu::UnicodeString u = units(text);
    if (u.isEmpty()) return NSRange{0, 0};
    auto breaks = characterBreaks(u);
    int32_t end = u.length();
    int32_t start = breaks->preceding(end);
    if (start == icu::BreakIterator::DONE) start = 0;
    return NSRange{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

std::vector<std::string> characters(const std::string& text) {
    icu::UnicodeString u = units(text);
    std::vector<std::string> out;
    if (u.isEmpty()) return out;
    auto breaks = characterBreaks(u);
    int32_t start = breaks->first();
    // Each break ends one piece and starts the next, so the pieces joined together give back the
    // text.
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        out.push_back(utf8(u.tempSubString(start, end - start)));
    return out;
}

// Finds the last break before `index`, so an index inside a combining sequence goes to that
// sequence's start. An index past the end returns the text's length, not the start of its last
// character.
std::size_t previousCharacterStart(const std::string& text, std::size_t index) {
    icu::UnicodeString u = units(text);
    const auto size = static_cast<std::size_t>(u.length());
    if (index > size) return size;
    if (index == 0) return 0;
    int32_t start = characterBreaks(u)->preceding(static_cast<int32_t>(index));
    return start == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(start);
}

// Finds the first break after `index`; at the end or beyond it the result stays at the text's
// length.
std::size_t nextCharacterEnd(const std::string& text, std::size_t index) {
    icu::UnicodeString u = units(text);
    const auto size = static_cast<std::size_t>(u.length());
    if (index >= size) return size;
    int32_t end = characterBreaks(u)->following(static_cast<int32_t>(index));
    return end == icu::BreakIterator::DONE ? size : static_cast<std::size_t>(end);
}

// Measures the prefix before `index` in UTF-8: in "éa", index 1 gives byte 2. Indices past the end
// return the full byte size before widen could throw.
std::size_t byteOffset(const std::string& text, std::size_t index) {
    icu::UnicodeString u = units(text);
    if (index >= static_cast<std::size_t>(u.length())) return text.size();
    // A start on a pair's trailing half counts from its lead.
    return utf8(u.tempSubString(0, widen(u, NSRange{index, 0}).location)).size();
}

// The inverse of byteOffset. In "éa", byte 1 lies inside "é" and backs up to 0, giving unit 0; a
// prefix cut there would decode to a replacement character and be counted as a unit.
std::size_t unitOffset(const std::string& text, std::size_t byte) {
    if (byte >= text.size()) return length(text);
    // Back to a character's first byte (continuation bytes are 10xxxxxx).
    while (byte > 0 && (static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80) --byte;
    return length(text.substr(0, byte));
}

}  // namespace UTF16Text

#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/NSRange.h"

// The UTF-16 view of UTF-8 text that ranges in text editing are counted in.
// Text is kept as UTF-8; invalid bytes read as U+FFFD, as one unit each.
namespace UTF16Text {

// The number of UTF-16 code units.
std::size_t length(const std::string& text);

// Whether the range lies inside the text (its end at most the length).
bool contains(const std::string& text, NSRange range);

// The range grown, where it cuts a surrogate pair, to take in the whole pair,
// so an edit never leaves half a character behind. The range must lie inside
// the text (std::out_of_range otherwise).
NSRange wholeCharacters(const std::string& text, NSRange range);
// The same for any range: first cut to the text's length.
NSRange wholeCharactersWithin(const std::string& text, NSRange range);

// The text with `range` replaced by `replacement`. Throws std::out_of_range
// when the range does not lie inside the text; a range that cuts a surrogate
// pair is widened first (wholeCharacters).
std::string replacing(const std::string& text, NSRange range, const std::string& replacement);

// The characters in `range` (checked and widened as for replacing).
std::string substring(const std::string& text, NSRange range);

// The first occurrence of `search`; {NSNotFound, 0} when there is none or
// `search` is empty. With `caseInsensitive` letters match whatever their case
// (simple case folding, so the range still counts the text's own units).
NSRange rangeOfString(const std::string& text, const std::string& search, bool caseInsensitive = false);

// The range of the last user-perceived character (an emoji with its modifiers,
// a letter with its combining accents); {length, 0} for an empty text.
NSRange lastCharacter(const std::string& text);

// The user-perceived characters of the text, in order, each as UTF-8.
std::vector<std::string> characters(const std::string& text);

// Where the user-perceived character before (or after) `index` begins (or
// ends): where a caret moving left (or right) from `index` stops. An index
// at the start (or end) stays; one past the text is its length.
std::size_t previousCharacterStart(const std::string& text, std::size_t index);
std::size_t nextCharacterEnd(const std::string& text, std::size_t index);

// The byte of the UTF-8 text where UTF-16 unit `index` begins (past the text:
// its size), and back: the UTF-16 units before `byte` (a byte inside a
// character counts from that character's start).
std::size_t byteOffset(const std::string& text, std::size_t index);
std::size_t unitOffset(const std::string& text, std::size_t byte);

}  // namespace UTF16Text

/*
 * escaped walks the text one code point at a time and copies or replaces each; escapedLines splits
 * at line feeds, passes each piece through escaped and joins them again. Escaped pieces hold no
 * real line feed, so the final trim removes only line ends.
 */
#include "platform/foundation/TerminalText.h"

#include <unicode/utf8.h>

#include <cstdio>

namespace TerminalText {
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    char hex[8];
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c = 0;
        // Moves i past the sequence read and sets c negative when it is ill-formed.
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            // Ill-formed: each byte of the bad sequence shown by its value.
            for (int32_t j = start; j < i; ++j) {
                std::snprintf(hex, sizeof hex, "\\x%02x", bytes[j]);
                out += hex;
            }
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
            out += hex;
        } else if (c >= 0x80 && c <= 0x9f) {
            std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
            out += hex;
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

std::string escapedLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t start = 0; start <= text.size();) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        auto line = text.substr(start, end - start);
        // Only a \r before a line feed belongs to the line end: "a\r\nb\r" keeps its last one,
        // shown as an escape.
        if (end < text.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += escaped(line);
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
}  // namespace TerminalText

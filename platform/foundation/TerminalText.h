#pragma once
#include <string>
#include <string_view>

// Text from outside the application (a track's error, a restored store's
// place names, a mail program's words, a kept mail's subject) on its way to a
// terminal or a log line: control characters would move the cursor, recolour
// or retitle it, so they are printed as escapes instead.
namespace TerminalText {
// Control characters (C0, DEL, C1) as "\n", "\t", "\r", "\x1b" or "\u009b",
// bytes that are no UTF-8 as "\xff"; everything else as it is.
std::string escaped(std::string_view text);
// The same, line by line: line ends ("\n", "\r\n") between lines stay line
// ends ("\n"), those at the end go; every other control character is escaped.
std::string escapedLines(std::string_view text);
}  // namespace TerminalText

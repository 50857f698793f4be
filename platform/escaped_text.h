#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// Characters that would drive a terminal or turn a line around as escapes, so that a
// message shows what was typed and nothing else: C0 (0 to 31) and 127 as "\x1b" or "\r";
// in UTF-8 text the C1 controls U+0080 to U+009F, the bidirectional marks, embeddings,
// overrides and isolates (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069)
// and the line and paragraph separators U+2028 and U+2029 as "\u202e"; a byte 0x80 to
// 0x9F that is not part of UTF-8 as "\x9b". Every other byte stays as it is. The command
// lines and the windows show messages through it.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace kestrova

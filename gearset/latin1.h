#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The gearset file holds one byte per character. The rest of the program passes UTF-8.

// Each character as its Latin-1 byte; nothing when a character lies outside Latin-1 or
// the text is not UTF-8.
std::optional<std::string> Latin1FromUtf8(std::string_view utf8);

// Each byte is read as the Latin-1 character of that code.
std::string Utf8FromLatin1(std::string_view latin1);

}  // namespace kestrova

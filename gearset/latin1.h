#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// The gearset file holds one byte per character. The rest of the program passes UTF-8.

// Each character becomes its Latin-1 byte; a character outside Latin-1, and each broken
// piece of UTF-8, becomes "?".
std::string Latin1FromUtf8(std::string_view utf8);

// Each byte is read as the Latin-1 character of that code.
std::string Utf8FromLatin1(std::string_view latin1);

}  // namespace kestrova

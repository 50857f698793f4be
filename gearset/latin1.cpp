#include "gearset/latin1.h"

#include <cstddef>

namespace kestrova {
namespace {

// What a first byte says about a well-formed UTF-8 sequence: its length and the range
// the second byte must lie in (narrower for some leads, which rules out overlong forms,
// surrogates and code points past U+10FFFF). Length 0: the byte never starts one.
// ASCII bytes are handled before this is asked.
struct Lead {
  std::size_t length;
  unsigned char secondLow;
  unsigned char secondHigh;
};

Lead LeadOf(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::string Latin1FromUtf8(std::string_view utf8) {
  std::string latin1;
  latin1.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto first = static_cast<unsigned char>(utf8[i]);
    if (first < 0x80) {
      latin1 += utf8[i++];
      continue;
    }
    const Lead lead = LeadOf(first);
    // Take the bytes that continue the sequence; a broken sequence ends before the first
    // byte that does not fit and counts as one character, so the next one starts there.
    std::size_t taken = 1;
    char32_t code = first & (0x7F >> lead.length);
    while (taken < lead.length && i + taken < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[i + taken]);
      const bool fits =
          taken == 1 ? next >= lead.secondLow && next <= lead.secondHigh : (next & 0xC0) == 0x80;
      if (!fits) break;
      code = code << 6 | (next & 0x3F);
      ++taken;
    }
    latin1 += taken == lead.length && code <= 0xFF ? static_cast<char>(code) : '?';
    i += taken;
  }
  return latin1;
}

std::string Utf8FromLatin1(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char c : latin1) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | b >> 6);
      utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return utf8;
}

}  // namespace kestrova

#include "platform/escaped_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kestrova {
namespace {

// The characters above 127 shown as "\uXXXX", as ranges of code points.
struct CodePointRange {
  char32_t from;
  char32_t to;
};
constexpr std::array<CodePointRange, 5> kEscapedCodePoints{{
    {0x0080, 0x009f},  // C1 controls; U+009B alone starts a terminal sequence
    {0x061c, 0x061c},  // Arabic letter mark
    {0x200e, 0x200f},  // left-to-right and right-to-left marks
    {0x2028, 0x202e},  // line and paragraph separators, embeddings and overrides
    {0x2066, 0x2069},  // isolates
}};

// The length of the well-formed UTF-8 sequence `text` starts with, its first byte above
// 127; 0 when it starts none.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  }
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return 0;
  }
  return length;
}

// The code point of a well-formed sequence of `length` bytes.
char32_t CodePoint(std::string_view sequence, std::size_t length) {
  constexpr std::array<unsigned char, 5> kLeadBits{0, 0, 0x1f, 0x0f, 0x07};
  char32_t point = static_cast<unsigned char>(sequence[0]) & kLeadBits[length];
  for (std::size_t k = 1; k < length; ++k) {
    point = (point << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3fU);
  }
  return point;
}

bool Escaped(char32_t point) {
  return std::any_of(
      kEscapedCodePoints.begin(), kEscapedCodePoints.end(),
      [point](const CodePointRange& range) { return point >= range.from && point <= range.to; });
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  const auto hex = [](std::string& out, std::uint32_t value, int digits) {
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
      out += kHexDigits[(value >> shift) & 0xfU];
  };
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      if (length > 0 && Escaped(CodePoint(text.substr(i), length))) {
        escaped += "\\u";
        hex(escaped, CodePoint(text.substr(i), length), 4);
      } else if (length == 0 && byte < 0xa0) {
        // A byte that is no UTF-8 but a C1 control to a terminal that reads single bytes.
        escaped += "\\x";
        hex(escaped, byte, 2);
      } else {
        escaped += text.substr(i, std::max<std::size_t>(length, 1));
      }
      i += std::max<std::size_t>(length, 1) - 1;
      continue;
    }
    switch (byte) {
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          escaped += "\\x";
          hex(escaped, byte, 2);
        } else {
          escaped += text[i];
        }
    }
  }
  return escaped;
}

}  // namespace kestrova

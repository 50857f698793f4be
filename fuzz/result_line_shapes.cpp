#include "fuzz/result_line_shapes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace kestrova::fuzz {
namespace {

constexpr std::size_t kCutLength = 80;

enum class Kind { kLiteral, kTeeth, kValue };

struct Piece {
  Kind kind;
  std::string_view literal = {};
};

constexpr Piece kTeeth{Kind::kTeeth};
constexpr Piece kValue{Kind::kValue};

bool IsDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A teeth count as listed: plain decimal, no leading zero, 2 to 2147483647.
bool IsTeeth(std::string_view text) {
  return IsDigits(text) && text[0] != '0' && text.size() <= 10 &&
         std::stoll(std::string(text)) >= 2 && std::stoll(std::string(text)) <= INT32_MAX;
}

// A shown value or error: the exponent form of a value of 1E15 or more, or a fixed form of
// at most five characters, or a whole integer part.
bool IsValueText(std::string_view shown, char separator) {
  std::string_view text = shown;
  if (text.starts_with('-')) text.remove_prefix(1);
  if (const std::size_t mark = text.find('E'); mark != std::string_view::npos) {
    std::string_view mantissa = text.substr(0, mark);
    const std::string_view exponent = text.substr(mark + 1);
    if (mantissa.size() > 1) {
      if (mantissa[1] != separator || mantissa.back() == '0' || !IsDigits(mantissa.substr(2))) {
        return false;
      }
      mantissa = mantissa.substr(0, 1);
    }
    return IsDigits(mantissa) && mantissa != "0" && IsDigits(exponent) && exponent[0] != '0' &&
           exponent.size() <= 4 && std::stoi(std::string(exponent)) >= 15;
  }
  const std::size_t point = text.find(separator);
  const std::string_view integerPart = text.substr(0, point);
  if (!IsDigits(integerPart) || (integerPart.size() > 1 && integerPart[0] == '0')) return false;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  return (fraction.empty() || IsDigits(fraction)) && shown.size() <= 5;
}

bool MatchesPieces(std::string_view line, std::initializer_list<Piece> pieces, char separator) {
  const bool cut = line.size() == kCutLength;
  for (const Piece& piece : pieces) {
    if (line.empty()) return cut;
    if (piece.kind == Kind::kLiteral) {
      const std::size_t n =
          std::mismatch(line.begin(), line.end(), piece.literal.begin(), piece.literal.end())
              .first -
          line.begin();
      if (n < piece.literal.size()) return cut && n == line.size();
      line.remove_prefix(n);
      continue;
    }
    const std::string allowed = piece.kind == Kind::kTeeth
                                    ? std::string("0123456789")
                                    : std::string("0123456789-E") + separator;
    const std::size_t n = std::min(line.find_first_not_of(allowed), line.size());
    const std::string_view text = line.substr(0, n);
    line.remove_prefix(n);
    if (line.empty() && cut) return !text.empty();  // cut inside, or right after, the text
    if (!(piece.kind == Kind::kTeeth ? IsTeeth(text) : IsValueText(text, separator))) {
      return false;
    }
  }
  return line.empty();
}

}  // namespace

bool IsCompoundLine(std::string_view line, std::string_view unitLabel, char separator) {
  return MatchesPieces(line,
                       {{Kind::kLiteral, "Driven gears  "},
                        kTeeth,
                        {Kind::kLiteral, "  "},
                        kTeeth,
                        {Kind::kLiteral, "  Driver gears  "},
                        kTeeth,
                        {Kind::kLiteral, "  "},
                        kTeeth,
                        {Kind::kLiteral, unitLabel},
                        kValue,
                        {Kind::kLiteral, "    error %  "},
                        kValue},
                       separator);
}

bool IsSimpleLine(std::string_view line, std::string_view unitLabel, char separator) {
  return MatchesPieces(line,
                       {{Kind::kLiteral, "Driven gear  "},
                        kTeeth,
                        {Kind::kLiteral, "   Driver gear  "},
                        kTeeth,
                        {Kind::kLiteral, unitLabel},
                        kValue,
                        {Kind::kLiteral, "    error %  "},
                        kValue,
                        {Kind::kLiteral, "  (Simple)"}},
                       separator);
}

}  // namespace kestrova::fuzz

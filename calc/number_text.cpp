#include "calc/number_text.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "calc/errors.h"

namespace kestrova {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return pos;
}

std::string_view TakeDigits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// Conversions must not follow the process's LC_NUMERIC, which a GUI toolkit sets to the
// user's locale at start.
locale_t ClassicLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return locale;
}

[[noreturn]] void RejectDecimal(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void RejectInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

// The exponent's digits are read only while the exponent so far is below 500; a digit
// left unread makes the text invalid.
constexpr int kExponentReadLimit = 500;

std::int32_t HexToInteger(std::string_view text, std::size_t pos) {
  if (pos == text.size()) RejectInteger(text);
  std::uint32_t pattern = 0;
  int significantDigits = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = HexDigitValue(text[pos]);
    if (digit < 0) RejectInteger(text);
    if (significantDigits > 0 || digit != 0) ++significantDigits;
    if (significantDigits > 8) RejectInteger(text);
    pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(pattern);
}

std::int32_t DecimalToInteger(std::string_view text, std::size_t pos) {
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::string_view digits = TakeDigits(text, pos);
  if (digits.empty() || pos != text.size()) RejectInteger(text);
  constexpr std::int64_t kMagnitudeLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (const char c : digits) {
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kMagnitudeLimit) RejectInteger(text);
  }
  if (!negative && magnitude == kMagnitudeLimit) RejectInteger(text);
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Significant decimal digits of a non-zero magnitude, rounded to at most 15 with trailing
// zeros dropped, and the exponent E of the form 0.d1d2... x 10^E.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits RoundTo15Digits(long double magnitude) {
  // The rounding decision is taken on the first 18 significant digits, rounded to nearest:
  // "d.ddddddddddddddddde+x".
  constexpr int kDecisionDigits = 18;
  constexpr int kShownDigits = 15;
  char buffer[64];
  char* const bufferEnd = buffer + sizeof buffer;
  constexpr auto kScientific = std::chars_format::scientific;
  // Most values are doubles, whose conversion is many times faster and gives the same digits.
  const double asDouble = static_cast<double>(magnitude);
  const char* end =
      asDouble == magnitude
          ? std::to_chars(buffer, bufferEnd, asDouble, kScientific, kDecisionDigits - 1).ptr
          : std::to_chars(buffer, bufferEnd, magnitude, kScientific, kDecisionDigits - 1).ptr;
  std::string digits(1, buffer[0]);
  digits.append(buffer + 2, kShownDigits - 1);
  int scientificExponent = 0;
  const char* exponentText = buffer + kDecisionDigits + 2;
  if (*exponentText == '+') ++exponentText;
  std::from_chars(exponentText, end, scientificExponent);

  // A sixteenth digit of 5 or more rounds away from zero.
  if (buffer[kShownDigits + 1] >= '5') {
    std::size_t pos = kShownDigits;
    while (pos > 0 && digits[pos - 1] == '9') digits[--pos] = '0';
    if (pos > 0) {
      ++digits[pos - 1];
    } else {
      digits = "1";
      ++scientificExponent;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, scientificExponent + 1};
}

}  // namespace

long double TextToDecimal(std::string_view text, char decimalSeparator) {
  std::size_t pos = SkipSpaces(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::string_view integerDigits = TakeDigits(text, pos);
  bool hasSeparator = false;
  std::string_view fractionDigits;
  if (pos < text.size() && text[pos] == decimalSeparator) {
    hasSeparator = true;
    ++pos;
    fractionDigits = TakeDigits(text, pos);
  }
  if (integerDigits.empty() && !hasSeparator) RejectDecimal(text);

  bool negativeExponent = false;
  int exponent = 0;
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      negativeExponent = text[pos] == '-';
      ++pos;
    }
    while (pos < text.size() && IsDigit(text[pos]) && exponent < kExponentReadLimit) {
      exponent = exponent * 10 + (text[pos] - '0');
      ++pos;
    }
  }
  if (SkipSpaces(text, pos) != text.size()) RejectDecimal(text);

  // The accepted pieces, rewritten in the "C" form for a correctly rounded conversion.
  std::string canonical = negative ? "-" : "";
  canonical += integerDigits.empty() ? std::string_view("0") : integerDigits;
  canonical += '.';
  canonical += fractionDigits;
  canonical += negativeExponent ? "e-" : "e";
  canonical += std::to_string(exponent);
  errno = 0;
  const long double value = strtold_l(canonical.c_str(), nullptr, ClassicLocale());
  if (errno == ERANGE && std::isinf(value)) RejectDecimal(text);
  return value;
}

std::int32_t TextToInteger(std::string_view text) {
  const std::size_t pos = SkipSpaces(text, 0);
  if (pos == text.size()) RejectInteger(text);
  const char first = text[pos];
  if (first == '$' || first == 'x' || first == 'X') return HexToInteger(text, pos + 1);
  if (first == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    return HexToInteger(text, pos + 2);
  }
  return DecimalToInteger(text, pos);
}

std::string GeneralText(long double value, char decimalSeparator) {
  if (value == 0) return "0";
  const auto [digits, exponent] = RoundTo15Digits(std::fabs(value));
  std::string text = std::signbit(value) ? "-" : "";
  const int digitCount = static_cast<int>(digits.size());
  if (exponent >= -3 && exponent <= 15) {
    if (exponent <= 0) {
      text += '0';
      text += decimalSeparator;
      text.append(static_cast<std::size_t>(-exponent), '0');
      text += digits;
    } else if (digitCount <= exponent) {
      text += digits;
      text.append(static_cast<std::size_t>(exponent - digitCount), '0');
    } else {
      text.append(digits, 0, static_cast<std::size_t>(exponent));
      text += decimalSeparator;
      text.append(digits, static_cast<std::size_t>(exponent));
    }
  } else {
    text += digits[0];
    if (digitCount > 1) {
      text += decimalSeparator;
      text.append(digits, 1);
    }
    text += 'E';
    text += std::to_string(exponent - 1);
  }
  return text;
}

std::string ValueText5(long double value, char decimalSeparator) {
  constexpr std::size_t kShownLength = 5;
  std::string text = GeneralText(value, decimalSeparator);
  const std::size_t exponentMark = text.find('E');
  if (exponentMark != std::string::npos) {
    if (text[exponentMark + 1] != '-') return text;
    // Below 0.0001: the start of the fixed form, never the mantissa's digits.
    std::string fixedStart = std::signbit(value) ? "-0" : "0";
    fixedStart += decimalSeparator;
    fixedStart += "0000";
    return fixedStart.substr(0, kShownLength);
  }
  const std::size_t integerLength = std::min(text.find(decimalSeparator), text.size());
  if (integerLength > kShownLength) return text.substr(0, integerLength);
  return text.substr(0, kShownLength);
}

}  // namespace kestrova

#include "calc/number_text.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "calc/errors.h"
#include "calc/number_writer.h"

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

// A text of up to 31 characters, held without a heap allocation: every general text fits
// (at most 23), and a search forms two for each of its lines.
class ShortText {
 public:
  ShortText() = default;
  explicit ShortText(std::string_view text) { Append(text); }

  void Append(std::string_view text) {
    std::copy(text.begin(), text.end(), text_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += text.size();
  }
  void Append(std::size_t count, char c) {
    std::fill_n(text_.begin() + static_cast<std::ptrdiff_t>(length_), count, c);
    length_ += count;
  }
  void Append(char c) { text_[length_++] = c; }
  // Drops trailing zeros.
  void TrimZeros() {
    while (length_ > 0 && text_[length_ - 1] == '0') --length_;
  }
  char& operator[](std::size_t n) { return text_[n]; }
  std::size_t size() const { return length_; }
  std::string_view View() const { return {text_.data(), length_}; }

 private:
  std::array<char, 32> text_{};
  std::size_t length_ = 0;
};

// Significant decimal digits of a non-zero magnitude, rounded to at most 15 with trailing
// zeros dropped, and the exponent E of the form 0.d1d2... x 10^E.
struct DecimalDigits {
  ShortText digits;
  int exponent = 0;
};

DecimalDigits RoundTo15Digits(long double magnitude) {
  // The rounding decision is taken on the first 18 significant digits, rounded to nearest:
  // "d.ddddddddddddddddde+x".
  constexpr int kDecisionDigits = 18;
  constexpr int kShownDigits = 15;
  NumberWriter writer;
  // Most values are doubles, whose conversion is many times faster and gives the same digits.
  const double asDouble = static_cast<double>(magnitude);
  const std::string_view written = asDouble == magnitude
                                       ? writer.Scientific(asDouble, kDecisionDigits - 1)
                                       : writer.Scientific(magnitude, kDecisionDigits - 1);
  const char* const buffer = written.data();
  const char* const end = buffer + written.size();
  ShortText digits;
  digits.Append(buffer[0]);
  digits.Append(std::string_view(buffer + 2, kShownDigits - 1));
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
      digits = ShortText("1");
      ++scientificExponent;
    }
  }
  digits.TrimZeros();
  return {digits, scientificExponent + 1};
}

// The general layout of significant digits: fixed notation for exponents -3 to 15,
// otherwise exponent notation.
ShortText LaidOut(bool negative, const DecimalDigits& decimal, char decimalSeparator) {
  const std::string_view digits = decimal.digits.View();
  const int exponent = decimal.exponent;
  ShortText text;
  if (negative) text.Append('-');
  const int digitCount = static_cast<int>(digits.size());
  if (exponent >= -3 && exponent <= 15) {
    if (exponent <= 0) {
      text.Append('0');
      text.Append(decimalSeparator);
      text.Append(static_cast<std::size_t>(-exponent), '0');
      text.Append(digits);
    } else if (digitCount <= exponent) {
      text.Append(digits);
      text.Append(static_cast<std::size_t>(exponent - digitCount), '0');
    } else {
      text.Append(digits.substr(0, static_cast<std::size_t>(exponent)));
      text.Append(decimalSeparator);
      text.Append(digits.substr(static_cast<std::size_t>(exponent)));
    }
  } else {
    text.Append(digits[0]);
    if (digitCount > 1) {
      text.Append(decimalSeparator);
      text.Append(digits.substr(1));
    }
    text.Append('E');
    NumberWriter writer;
    text.Append(writer.Integer(exponent - 1));
  }
  return text;
}

// The start of RoundTo15Digits for a magnitude from 0.0001 to below 100000, read off one
// product with a 64-bit significand instead of a full conversion. With six digits N and
// the fraction f of magnitude * 10^k in [100000, 1000000), the other nine of the fifteen
// digits are all zero when f < 1e-10, all nine with a carry into N when f > 1 - 1e-10, and
// neither when 1e-9 <= f <= 1 - 1e-9; the product is within 6e-14 of exact, far inside
// these gaps. In the last case a seventh digit 1 stands for the digits that follow, which
// no cut to five characters reaches. Empty where this cannot decide.
std::optional<DecimalDigits> LeadingDigits(long double magnitude) {
  // 10^0 to 10^14 are exact with a 64-bit significand, and rounding keeps order, so the
  // exponent found is never too small, and never too large unless the magnitude rounds to
  // the power of ten anyway.
  static constexpr std::array<long double, 15> kPowersOfTen = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,
                                                               1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                                               1e10L, 1e11L, 1e12L, 1e13L, 1e14L};
  constexpr int kShiftToLowest = 9;  // 0.0001 * 10^9 = 10^5
  constexpr long double kNoneFollow = 1e-10L;
  constexpr long double kSomeFollow = 1e-9L;
  const long double shifted = magnitude * kPowersOfTen[kShiftToLowest];
  // The decimal exponent e of 10^e <= magnitude < 10^(e+1), from -4 to 4.
  int exponent = -5;
  for (std::size_t power = 5; power <= 14 && shifted >= kPowersOfTen[power]; ++power) ++exponent;
  if (exponent < -4 || exponent > 4) return std::nullopt;
  const long double scaled = magnitude * kPowersOfTen[static_cast<std::size_t>(5 - exponent)];
  if (!(scaled >= kPowersOfTen[5] && scaled < kPowersOfTen[6])) return std::nullopt;
  auto leading = static_cast<std::uint32_t>(scaled);
  const long double fraction = scaled - leading;
  const bool someFollow = fraction >= kSomeFollow && fraction <= 1 - kSomeFollow;
  if (!someFollow && fraction >= kNoneFollow && fraction <= 1 - kNoneFollow) return std::nullopt;
  if (fraction > 1 - kNoneFollow && ++leading == kPowersOfTen[6]) return std::nullopt;
  NumberWriter writer;
  ShortText digits(writer.Integer(leading));
  if (someFollow) {
    digits.Append('1');
  } else {
    digits.TrimZeros();
  }
  return DecimalDigits{digits, exponent + 1};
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
  if (!std::isfinite(value)) return ShortestText(static_cast<double>(value));
  return std::string(
      LaidOut(std::signbit(value), RoundTo15Digits(std::fabs(value)), decimalSeparator).View());
}

std::string FixedPlacesText(double value, int places) {
  constexpr double kExponentFrom = 1e15;
  if (std::isfinite(value) && std::fabs(value) >= kExponentFrom) return GeneralText(value, '.');
  return FixedText(value, places);
}

std::string ValueText5(long double value, char decimalSeparator) {
  constexpr std::size_t kShownLength = 5;
  if (value == 0) return "0";
  if (!std::isfinite(value)) return ShortestText(static_cast<double>(value));
  const long double magnitude = std::fabs(value);
  const bool negative = std::signbit(value);
  // Below 0.0001: the start of the fixed form, never the mantissa's digits of the exponent
  // form. A value that rounds up to 0.0001 shows the same five characters.
  if (magnitude < 1e-4L) {
    const char fixedStart[] = {negative ? '-' : '0', negative ? '0' : decimalSeparator,
                               negative ? decimalSeparator : '0', '0', '0'};
    return std::string(fixedStart, kShownLength);
  }
  const std::optional<DecimalDigits> leading = LeadingDigits(magnitude);
  const ShortText text =
      LaidOut(negative, leading ? *leading : RoundTo15Digits(magnitude), decimalSeparator);
  const std::string_view shown = text.View();
  if (shown.find('E') != std::string_view::npos) return std::string(shown);
  const std::size_t integerLength = std::min(shown.find(decimalSeparator), shown.size());
  return std::string(shown.substr(0, std::max(integerLength, kShownLength)));
}

}  // namespace kestrova

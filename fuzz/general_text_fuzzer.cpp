// The general number format with 15 significant digits, and the five-character value text
// of the result lines built on it. Input: a flags byte (bit 0: "," as separator, bit 1:
// negative, bit 2: rounded to a double first, as most values of a calculation are), eight
// bytes of significand and two of binary exponent, spread over every finite long double.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/number_text.h"
#include "fuzz/c_number.h"
#include "fuzz/require.h"
#include "tests/support/value_text_rule.h"

namespace kestrova::fuzz {
namespace {

// Binary exponents for a 64-bit integer significand that reach from the smallest subnormal
// to the largest finite value.
constexpr int kLowestExponent = LDBL_MIN_EXP - LDBL_MANT_DIG - 63;
constexpr int kHighestExponent = LDBL_MAX_EXP - 64;

long double ValueOf(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[11] = {};
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  std::uint64_t significand;
  std::uint16_t exponentBits;
  std::memcpy(&significand, bytes + 1, sizeof significand);
  std::memcpy(&exponentBits, bytes + 9, sizeof exponentBits);
  const int exponent = kLowestExponent + exponentBits % (kHighestExponent - kLowestExponent + 1);
  long double value = std::ldexp(static_cast<long double>(significand), exponent);
  if (bytes[0] & 2) value = -value;
  if (bytes[0] & 4) value = static_cast<double>(value);
  return value;
}

// The decimal exponent d of 10^d <= |value| < 10^(d+1), from the C library's own digits.
int DecimalExponent(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.25Le", std::fabs(value));
  return std::atoi(std::strchr(text, 'e') + 1);
}

void CheckGeneralText(long double value, const std::string& text, char separator) {
  const std::size_t mark = text.find('E');
  const std::string mantissa = text.substr(0, mark);
  Require(text.find_first_not_of("-0123456789E" + std::string(1, separator)) == std::string::npos,
          "the text holds digits, sign, exponent mark and the given separator only");
  Require(text.starts_with('-') == (value < 0), "a negative value, and only one, begins with -");

  std::string digits;
  for (const char c : mantissa) {
    if (c >= '0' && c <= '9') digits += c;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  Require(digits.size() <= 15, "at most 15 significant digits");

  std::string cForm = text;
  if (const std::size_t point = cForm.find(separator); point != std::string::npos) {
    Require(point + 1 < mantissa.size() && mantissa.back() != '0',
            "a separator is followed by digits, the last of them not 0");
    cForm[point] = '.';
  }
  const long double back = CStrtold(cForm);
  if (value == 0) {
    Require(text == "0", "zero is 0");
    return;
  }
  const long double shown = std::fabs(back);
  Require((mark == std::string::npos) == (shown >= 1e-4L && shown < 1e15L),
          "fixed notation exactly for 0.0001 <= |rounded value| < 1E15");
  // Half a unit of the 15th digit, plus half a unit of the 18th for the rounding of the
  // first 18 digits on which the decision is taken, plus the reading back's own rounding.
  const long double unit = std::pow(10.0L, DecimalExponent(value) - 14);
  const long double readingBack = std::fabs(std::nextafter(back, 0.0L) - back);
  Require(std::fabs(back - value) <= 0.5005L * unit * (1 + 1e-12L) + readingBack,
          "the text reads back within half a unit of its 15th digit");
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  using namespace kestrova::fuzz;
  if (size == 0) return 0;
  const char separator = data[0] & 1 ? ',' : '.';
  const long double value = ValueOf(data, size);
  if (!std::isfinite(value)) return 0;  // rounding to a double can overflow
  const std::string general = GeneralText(value, separator);
  CheckGeneralText(value, general, separator);
  Require(ValueText5(value, separator) == testing::ValueTextOfGeneral(value, general, separator),
          "a value text is cut from the general text");
  return 0;
}

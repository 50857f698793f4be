/*
 * Reads typed ratios into 64-bit fractions, combines and compares them without rounding, and
 * writes them back as text. Both readers build their numbers a digit at a time and return nothing
 * as soon as a step would overflow, so no wrapped value gets out. Ratios stay in lowest terms
 * through every step, which the defaulted equality of ExactRatio relies on: 2/4 and 1/2 would
 * compare as different.
 */
#include "calc/exact_ratio.h"

#include <cctype>
#include <limits>
#include <numeric>

namespace kestrova {
namespace {

using Unsigned = std::uint64_t;

// a × b, none on overflow.
std::optional<Unsigned> Times(Unsigned a, Unsigned b) {
  Unsigned product = 0;
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

// A run of digits, none when empty, not all digits or too large.
std::optional<Unsigned> WholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  Unsigned value = 0;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    const auto shifted = Times(value, 10);
    // Times has guarded the shift, and this guards the added digit. 18446744073709551615 is the
    // largest value accepted: its last digit 5 just fits, where a 6 would wrap round to 0.
    if (!shifted || *shifted > std::numeric_limits<Unsigned>::max() - Unsigned(c - '0')) {
      return std::nullopt;
    }
    value = *shifted + Unsigned(c - '0');
  }
  return value;
}

}  // namespace

std::optional<ExactRatio> ExactDecimal(std::string_view text) {
  Unsigned numerator = 0;
  Unsigned denominator = 1;
  bool separator = false;
  bool digits = false;
  for (const char c : text) {
    // Only the first separator is taken here; a second one falls through to the digit test and
    // rejects the text. ".5" and "5." both pass, since one digit anywhere is enough.
    if ((c == '.' || c == ',') && !separator) {
      separator = true;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
    digits = true;
    const auto shifted = Times(numerator, 10);
    if (!shifted || *shifted > std::numeric_limits<Unsigned>::max() - Unsigned(c - '0')) {
      return std::nullopt;
    }
    numerator = *shifted + Unsigned(c - '0');
    // Each digit after the separator scales the denominator too, so "2.5" becomes 25/10 and then
    // 5/2. Trailing zeros count as well: a twentieth decimal overflows the denominator even if it
    // is 0.
    if (separator) {
      const auto scale = Times(denominator, 10);
      if (!scale) return std::nullopt;
      denominator = *scale;
    }
  }
  if (!digits || numerator == 0) return std::nullopt;
  const Unsigned g = std::gcd(numerator, denominator);
  return ExactRatio{numerator / g, denominator / g};
}

std::optional<ExactRatio> ExactRatioText(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) {
    // ExactDecimal would take the comma as a separator, but this form allows only '.'.
    if (text.find(',') != std::string_view::npos) return std::nullopt;
    return ExactDecimal(text);
  }
  const auto numerator = WholeNumber(text.substr(0, slash));
  const auto denominator = WholeNumber(text.substr(slash + 1));
  if (!numerator || !denominator || *numerator == 0 || *denominator == 0) return std::nullopt;
  // Multiplying 1/1 by the fraction reduces it, so "6/4" gives 3/2. A second slash has already
  // failed as a non-digit in the denominator.
  return Multiplied(ExactRatio{}, *numerator, *denominator);
}

std::optional<ExactRatio> Multiplied(ExactRatio left, Unsigned c, Unsigned d) {
  const Unsigned g = std::gcd(c, d);
  c /= g;
  d /= g;
  // With both fractions in lowest terms, only the crosswise factors can still cancel. 3/4 times
  // 8/9 divides out 3 and 4 and leaves 2/3, with no larger product formed on the way.
  const Unsigned g1 = std::gcd(left.numerator, d);
  const Unsigned g2 = std::gcd(c, left.denominator);
  const auto numerator = Times(left.numerator / g1, c / g2);
  const auto denominator = Times(left.denominator / g2, d / g1);
  if (!numerator || !denominator) return std::nullopt;
  return ExactRatio{*numerator, *denominator};
}

std::string RatioText(ExactRatio ratio) {
  return std::to_string(ratio.numerator) + "/" + std::to_string(ratio.denominator);
}

std::string DecimalText(ExactRatio ratio, int places) {
  __extension__ typedef unsigned __int128 Wide;
  Wide scale = 1;
  for (int n = 0; n < places; ++n) scale *= 10;
  // At most 2^64 · 10^9 · 2, well within 128 bits.
  const Wide scaled =
      (Wide{ratio.numerator} * scale * 2 + ratio.denominator) / (Wide{ratio.denominator} * 2);
  const auto whole = static_cast<Unsigned>(scaled / scale);
  const auto fraction = static_cast<Unsigned>(scaled % scale);
  std::string text = std::to_string(whole);
  if (fraction == 0) return text;
  std::string digits = std::to_string(fraction);
  // Restores the leading zeros that the integer lost: 1/16 to four places has the fraction 625,
  // which must read "0625" to give 0.0625.
  digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

bool RatioLess(ExactRatio left, ExactRatio right) {
  // 128-bit products hold any two 64-bit factors.
  __extension__ typedef unsigned __int128 Wide;
  // Denominators are positive, so cross-multiplying keeps the order: 1/3 is below 2/5 because 5 is
  // below 6.
  return Wide{left.numerator} * right.denominator < Wide{right.numerator} * left.denominator;
}

}  // namespace kestrova

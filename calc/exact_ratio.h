#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// An exact positive ratio in lowest terms.
struct ExactRatio {
  std::uint64_t numerator = 1;
  std::uint64_t denominator = 1;

  friend bool operator==(const ExactRatio&, const ExactRatio&) = default;
};

// A plain decimal text ("1", "2.5", "0,75") read exactly, with '.' or ',' as the
// separator; none for any other text, 0, or one too long to hold.
std::optional<ExactRatio> ExactDecimal(std::string_view text);

// "a/b" with whole a and b, or a plain decimal with '.' as ExactDecimal reads it; none for
// any other text, 0, or one too large to hold.
std::optional<ExactRatio> ExactRatioText(std::string_view text);

// The ratio times c/d (d not 0), reduced crosswise first so that it overflows only where
// the result cannot be held; none then.
std::optional<ExactRatio> Multiplied(ExactRatio ratio, std::uint64_t c, std::uint64_t d);

inline std::optional<ExactRatio> Multiplied(ExactRatio left, ExactRatio right) {
  return Multiplied(left, right.numerator, right.denominator);
}

inline ExactRatio Inverse(ExactRatio ratio) {
  return {ratio.denominator, ratio.numerator};
}

// "a/b" in lowest terms, "2/1" for a whole ratio: a script reads one form.
std::string RatioText(ExactRatio ratio);

// The ratio as a decimal rounded half up to at most `places` places (0 to 9), without
// trailing zeros: "12.5", "16.9333".
std::string DecimalText(ExactRatio ratio, int places);

// Whether left is below right, exactly.
bool RatioLess(ExactRatio left, ExactRatio right);

}  // namespace kestrova

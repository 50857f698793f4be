#include "chart/fixed_number.h"

#include <array>
#include <charconv>

namespace kestrova::chart {

std::string FixedNumber(double value, int decimals) {
  // Room for the largest double written in full, its sign, point and decimals.
  std::array<char, 400> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                          std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  return {text.data(), end};
}

}  // namespace kestrova::chart

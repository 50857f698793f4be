// The integer conversion of the teeth entries g1 to g24. Input: the entry's text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "fuzz/require.h"

namespace kestrova::fuzz {
namespace {

bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  return digits;
}

// The value the text stands for, read apart from the conversion: leading spaces, then a
// signed decimal number within 32 bits, or "$", "x", "X", "0x" or "0X" and at most eight
// significant hexadecimal digits taken as a 32-bit pattern. Nothing else.
std::optional<std::int32_t> ExpectedValue(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  for (const std::string_view prefix : {"$", "x", "X", "0x", "0X"}) {
    if (!text.starts_with(prefix)) continue;
    const std::string_view digits = text.substr(prefix.size());
    if (!AllOf(digits, "0123456789ABCDEFabcdef")) return std::nullopt;
    const std::string_view significant = WithoutLeadingZeros(digits);
    if (significant.size() > 8) return std::nullopt;
    const auto pattern =
        static_cast<std::uint32_t>(std::stoul("0" + std::string(significant), nullptr, 16));
    return static_cast<std::int32_t>(pattern);
  }
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (!AllOf(text, "0123456789")) return std::nullopt;
  const std::string_view significant = WithoutLeadingZeros(text);
  if (significant.size() > 10) return std::nullopt;
  const std::int64_t magnitude = std::stoll("0" + std::string(significant));
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  using namespace kestrova::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = ExpectedValue(text);
  try {
    const std::int32_t value = TextToInteger(text);
    Require(expected.has_value(), "only texts of the grammar within range are accepted");
    Require(value == *expected, "an accepted text gives its value");
  } catch (const EConvertError& error) {
    Require(!expected.has_value(), "every text of the grammar within range is accepted");
    Require(error.Message() == "'" + std::string(text) + "' is not a valid integer value",
            "the message names the text");
  }
  return 0;
}

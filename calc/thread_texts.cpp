#include "calc/thread_texts.h"

#include <algorithm>
#include <bit>

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"

namespace kestrova {

void ThreadTexts::KeptText::Keep(std::string_view text) {
  length = static_cast<std::uint8_t>(std::min(text.size(), characters.size()));
  std::copy_n(text.begin(), length, characters.begin());
}

ThreadTexts::ThreadTexts(const CalcInputs& inputs, char decimalSeparator)
    : inputs_(inputs), decimalSeparator_(decimalSeparator) {}

ThreadTexts::Texts ThreadTexts::For(double tpi, double error) {
  const auto bits = std::bit_cast<std::uint64_t>(tpi);
  // Fibonacci hashing: the top bits of the product mix every bit of the key.
  constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  const std::size_t place = (bits * kGoldenRatio) >> (64 - kEntryBits);
  Entry& entry = entries_[place];
  if (!used_[place] || entry.tpiBits != bits) {
    // A metric pitch is shown from the extended quotient, never rounded to a double first.
    const long double value =
        inputs_.thread.metric ? Divide(kMillimetresPerInch, tpi) : static_cast<long double>(tpi);
    entry.value.Keep(ValueText5(value, decimalSeparator_));
    entry.error.Keep(ValueText5(error, decimalSeparator_));
    entry.tpiBits = bits;
    used_[place] = true;
  }
  return {entry.value.View(), entry.error.View()};
}

}  // namespace kestrova

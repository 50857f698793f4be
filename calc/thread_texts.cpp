#include "calc/thread_texts.h"

#include <bit>

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"

namespace kestrova {

ThreadTexts::ThreadTexts(const CalcInputs& inputs, char decimalSeparator)
    : inputs_(inputs), decimalSeparator_(decimalSeparator) {}

const ThreadTexts::Texts& ThreadTexts::For(double tpi, double error) {
  const auto bits = std::bit_cast<std::uint64_t>(tpi);
  // Fibonacci hashing: the top bits of the product mix every bit of the key.
  constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  std::optional<Entry>& entry = entries_[(bits * kGoldenRatio) >> (64 - kEntryBits)];
  if (!entry || entry->tpiBits != bits) {
    // A metric pitch is shown from the extended quotient, never rounded to a double first.
    const long double value =
        inputs_.metricThread ? Divide(kMillimetresPerInch, tpi) : static_cast<long double>(tpi);
    entry.emplace(
        Entry{bits, {ValueText5(value, decimalSeparator_), ValueText5(error, decimalSeparator_)}});
  }
  return entry->texts;
}

}  // namespace kestrova

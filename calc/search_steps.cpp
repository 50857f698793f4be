#include "calc/search_steps.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/extended_arithmetic.h"
#include "calc/gear_search.h"

namespace kestrova {

namespace {

constexpr std::int32_t kEmptySlot = 1;

// Far inside the range of a double: no value of any step can come near it.
constexpr long double kSafeMagnitude = 1e300L;

// Rules a compound train out from a cheap double-precision estimate of the thread it cuts,
// with a margin far wider than the estimate's error, so that every train the exact
// computation would accept is still computed exactly.
class ErrorPrefilter {
 public:
  explicit ErrorPrefilter(const CalcInputs& inputs)
      : required_(inputs.requiredTpi),
        tolerance_(inputs.maxErrorPercent * std::fabs(inputs.requiredTpi) * 0.01 *
                       (1 + kRelativeMargin) +
                   kAbsoluteMargin) {}

  bool RulesOut(double estimatedTpi) const {
    return std::fabs(required_ - estimatedTpi) >
           tolerance_ + std::fabs(estimatedTpi) * kEstimateMargin;
  }

 private:
  static constexpr double kRelativeMargin = 1e-9;
  static constexpr double kEstimateMargin = 1e-12;
  // Covers the coarse steps between subnormal doubles.
  static constexpr double kAbsoluteMargin = 1e-290;

  double required_;
  double tolerance_;
};

}  // namespace

// Every step of all 24^4 computes both trains, both errors and the signature before any
// test, so the first arithmetic fault ends the search exactly where the entries cause it.
void SearchEveryStep(const CalcInputs& inputs, TrainLister& lister) {
  const GearTeeth& teeth = inputs.teeth;
  for (int i = 0; i < kGearCount; ++i) {
    for (int j = 0; j < kGearCount; ++j) {
      for (int k = 0; k < kGearCount; ++k) {
        for (int l = 0; l < kGearCount; ++l) {
          const std::int32_t a = teeth[i], b = teeth[j], c = teeth[k], d = teeth[l];
          const double compoundTpi = CompoundTpi(inputs.leadTpi, a, b, c, d);
          const double simpleTpi = SimpleTpi(inputs.leadTpi, a, d);
          const double compoundError = ThreadErrorPercent(inputs.requiredTpi, compoundTpi);
          const double simpleError = ThreadErrorPercent(inputs.requiredTpi, simpleTpi);
          const std::int32_t signature = TrainSignature(a, b, c, d);
          const bool distinct = l != k && i != j && i != k && i != l && j != k && j != l;
          const bool noEmptySlot =
              a != kEmptySlot && b != kEmptySlot && c != kEmptySlot && d != kEmptySlot;
          if (distinct && noEmptySlot && lister.CompoundWanted(compoundError, signature)) {
            lister.ListCompound(a, b, c, d, compoundTpi, compoundError, signature);
          }
          if (a != kEmptySlot && d != kEmptySlot && lister.SimpleWanted(simpleError, a, d)) {
            lister.ListSimple(a, d, simpleTpi, simpleError);
          }
        }
      }
    }
  }
}

bool SearchCannotFault(const CalcInputs& inputs) {
  if (inputs.requiredTpi == 0) return false;
  const long double largestTeeth = *std::max_element(inputs.teeth.begin(), inputs.teeth.end());
  const long double largestTpi = std::fabs(inputs.leadTpi) * largestTeeth * largestTeeth;
  const long double required = std::fabs(inputs.requiredTpi);
  const long double largestError = (required + largestTpi) / required * 100;
  return largestTpi < kSafeMagnitude && largestError < kSafeMagnitude;
}

// The same lines in the same order as SearchEveryStep, for entries that cannot fault.
// Steps whose trains can never be listed are skipped: those with an empty slot or a
// repeated index for the compound train, and those whose compound thread is estimated to
// lie far outside the allowed error. The simple train of a first driven gear depends
// on i and l only and is met first at j = k = 1, before any compound train of that i.
void SearchListableSteps(const CalcInputs& inputs, TrainLister& lister) {
  const GearTeeth& teeth = inputs.teeth;
  const ErrorPrefilter prefilter(inputs);
  std::array<double, kGearCount> reciprocal{};
  for (int n = 0; n < kGearCount; ++n) reciprocal[n] = 1.0 / teeth[n];
  for (int i = 0; i < kGearCount; ++i) {
    const std::int32_t a = teeth[i];
    if (a == kEmptySlot) continue;
    for (int l = 0; l < kGearCount; ++l) {
      const std::int32_t d = teeth[l];
      if (d == kEmptySlot) continue;
      const double simpleTpi = SimpleTpi(inputs.leadTpi, a, d);
      const double simpleError = ThreadErrorPercent(inputs.requiredTpi, simpleTpi);
      if (lister.SimpleWanted(simpleError, a, d)) {
        lister.ListSimple(a, d, simpleTpi, simpleError);
        break;
      }
    }
    const long double leadTimesA = static_cast<long double>(inputs.leadTpi) * a;
    for (int j = 0; j < kGearCount; ++j) {
      const std::int32_t b = teeth[j];
      if (j == i || b == kEmptySlot) continue;
      const long double leadTimesAB = leadTimesA * b;
      for (int k = 0; k < kGearCount; ++k) {
        const std::int32_t c = teeth[k];
        if (k == i || k == j || c == kEmptySlot) continue;
        const long double overC = leadTimesAB / c;
        const double estimatedOverC = static_cast<double>(overC);
        for (int l = 0; l < kGearCount; ++l) {
          const std::int32_t d = teeth[l];
          if (l == i || l == j || l == k || d == kEmptySlot) continue;
          if (prefilter.RulesOut(estimatedOverC * reciprocal[l])) continue;
          const double compoundTpi = StoreDouble(overC / d);
          const double compoundError = ThreadErrorPercent(inputs.requiredTpi, compoundTpi);
          const std::int32_t signature = TrainSignature(a, b, c, d);
          if (lister.CompoundWanted(compoundError, signature)) {
            lister.ListCompound(a, b, c, d, compoundTpi, compoundError, signature);
          }
        }
      }
    }
  }
}

}  // namespace kestrova

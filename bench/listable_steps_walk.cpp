#include "bench/listable_steps_walk.h"

#include <array>
#include <cmath>

#include "calc/extended_arithmetic.h"
#include "calc/train_arithmetic.h"

namespace kestrova::bench {

namespace {

constexpr std::int32_t kEmptySlot = 1;

// Rules a compound train out from a cheap double-precision estimate of the thread it cuts,
// with a margin far wider than the estimate's error, so that every train the exact
// computation would accept is still computed exactly.
class ErrorPrefilter {
 public:
  explicit ErrorPrefilter(const CalcInputs& inputs)
      : required_(inputs.thread.tpi),
        tolerance_(inputs.lathe.maxErrorPercent * std::fabs(inputs.thread.tpi) * 0.01 *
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

void SearchListableSteps(const CalcInputs& inputs, TrainLister& lister) {
  const GearTeeth& teeth = inputs.lathe.teeth;
  const ErrorPrefilter prefilter(inputs);
  std::array<double, kGearCount> reciprocal{};
  for (int n = 0; n < kGearCount; ++n) reciprocal[n] = 1.0 / teeth[n];
  for (int i = 0; i < kGearCount; ++i) {
    const std::int32_t a = teeth[i];
    if (a == kEmptySlot) continue;
    for (int l = 0; l < kGearCount; ++l) {
      const std::int32_t d = teeth[l];
      if (d == kEmptySlot) continue;
      const double simpleTpi = SimpleTpi(inputs.lathe.leadTpi, a, d);
      const double simpleError = ThreadErrorPercent(inputs.thread.tpi, simpleTpi);
      if (lister.SimpleWanted(simpleError, a, d)) {
        lister.ListSimple(a, d, simpleTpi, simpleError);
        break;
      }
    }
    const long double leadTimesA = static_cast<long double>(inputs.lathe.leadTpi) * a;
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
          const double compoundError = ThreadErrorPercent(inputs.thread.tpi, compoundTpi);
          const std::int32_t signature = TrainSignature(a, b, c, d);
          if (lister.CompoundWanted(compoundError, signature)) {
            lister.ListCompound(a, b, c, d, compoundTpi, compoundError, signature);
          }
        }
      }
    }
  }
}

}  // namespace kestrova::bench

/*
 * Walks every ordered choice of gear slots and hands the trains worth listing to the lister. For
 * each driven gear the simple trains come first, then the compound trains that start with the same
 * gear. A compound train's thread and error are computed only if its driver product lies in the
 * range allowed for its driven product, and the lister then has the last word.
 */
#include "bench/listable_steps_walk.h"

#include <array>

#include "calc/extended_arithmetic.h"
#include "calc/train_arithmetic.h"
#include "calc/train_space.h"

namespace kestrova::bench {

void SearchListableSteps(const CalcInputs& inputs, TrainLister& lister) {
  const GearTeeth& teeth = inputs.lathe.teeth;
  // Rules a compound train out from its teeth products alone; a train that passes is
  // computed exactly.
  const RatioRange ratios =
      TrainSpace(inputs.lathe).RatiosWithin(inputs.thread.tpi, inputs.lathe.maxErrorPercent);
  std::array<double, kGearCount> teethValues{};
  for (int n = 0; n < kGearCount; ++n) teethValues[n] = teeth[n];
  for (int i = 0; i < kGearCount; ++i) {
    const std::int32_t a = teeth[i];
    if (a == kEmptySlot) continue;
    for (int l = 0; l < kGearCount; ++l) {
      const std::int32_t d = teeth[l];
      if (d == kEmptySlot) continue;
      const double simpleTpi = SimpleTpi(inputs.lathe.leadTpi, a, d);
      const double simpleError = ThreadErrorPercent(inputs.thread.tpi, simpleTpi);
      // The break leaves at most one simple train listed for each driven slot, the first in slot
      // order that the lister wants.
      if (lister.SimpleWanted(simpleError, a, d)) {
        lister.ListSimple(a, d, simpleTpi, simpleError);
        break;
      }
    }
    // The thread is built up in long double, one gear per loop level, and rounded to double only
    // at the end. With a leadscrew of 8 and gears 36, 80, 32, 60 it goes 288, 23040, 720, 12.
    const long double leadTimesA = static_cast<long double>(inputs.lathe.leadTpi) * a;
    for (int j = 0; j < kGearCount; ++j) {
      const std::int32_t b = teeth[j];
      if (j == i || b == kEmptySlot) continue;
      const long double leadTimesAB = leadTimesA * b;
      const double drivenProduct = static_cast<double>(a) * b;
      const double lowestDriver = ratios.LowestDriver(drivenProduct);
      const double highestDriver = ratios.HighestDriver(drivenProduct);
      for (int k = 0; k < kGearCount; ++k) {
        const std::int32_t c = teeth[k];
        if (k == i || k == j || c == kEmptySlot) continue;
        const long double overC = leadTimesAB / c;
        const double driverC = c;
        for (int l = 0; l < kGearCount; ++l) {
          const std::int32_t d = teeth[l];
          // Slots are compared, not teeth, so two slots holding equal gears can both be used.
          if (l == i || l == j || l == k || d == kEmptySlot) continue;
          const double driverProduct = driverC * teethValues[l];
          // Both tests at once: one branch, taken almost always the same way.
          if (!((lowestDriver <= driverProduct) & (driverProduct <= highestDriver))) continue;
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

#include "cli/pair_train_list.h"

#include <algorithm>
#include <array>
#include <set>

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"

namespace kestrova {
namespace {

// The orders one selection of gears can take: the driven gears among their places times the
// drivers among theirs, 3! · 3! for three pairs. Asking for this many trains per listed one
// finds kListedPairTrains different selections wherever there are so many.
constexpr std::size_t kOrdersOfOneSelection = 36;

// The driven and the driver gears of a train, each in increasing order: the same for every
// order of one selection.
using Selection = std::array<std::int32_t, 6>;
Selection SelectionOf(const GearTrain& train) {
  Selection gears = {train.drivenA, train.drivenB, train.drivenE,
                     train.driverC, train.driverD, train.driverF};
  std::sort(gears.begin(), gears.begin() + 3);
  std::sort(gears.begin() + 3, gears.end());
  return gears;
}

constexpr std::array<const char*, 3> kPairsWords = {"simple     ", "two pairs  ", "three pairs"};

}  // namespace

std::vector<GearTrain> ListedPairTrains(const Lathe& lathe, const RequiredThread& thread,
                                        int pairs) {
  const PairTrainQuery query(lathe.leadTpi, lathe.teeth);
  std::vector<GearTrain> listed;
  std::set<Selection> seen;
  for (const GearTrain& train :
       query.Best(thread.tpi, kListedPairTrains * kOrdersOfOneSelection, pairs)) {
    // Below the maximum, as the window lists a train.
    if (!(train.errorPercent < lathe.maxErrorPercent)) break;
    if (!seen.insert(SelectionOf(train)).second) continue;
    listed.push_back(train);
    if (listed.size() == kListedPairTrains) break;
  }
  return listed;
}

std::string PairTrainLine(const GearTrain& train, bool metricThread, char decimalSeparator) {
  std::string gears;
  const auto add = [&gears](std::int32_t teeth) {
    if (teeth != 0)
      gears += (gears.empty() || gears.back() == ' ' ? "" : " ") + std::to_string(teeth);
  };
  add(train.drivenA);
  add(train.drivenB);
  add(train.drivenE);
  gears += " / ";
  add(train.driverC);
  add(train.driverD);
  add(train.driverF);
  const std::string cut =
      metricThread ? ValueText5(Divide(kMillimetresPerInch, train.tpi), decimalSeparator) + " mm"
                   : ValueText5(train.tpi, decimalSeparator) + " TPI";
  return std::string(kPairsWords.at(static_cast<std::size_t>(PairsOf(train.kind) - 1))) + "  " +
         gears + "  cuts " + cut + "  error " + ValueText5(train.errorPercent, decimalSeparator) +
         " %\n";
}

}  // namespace kestrova

#include "calc/shaft_setup.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kestrova {

Arrangements::Arrangements(const GearTrain& train) {
  if (train.kind == TrainKind::kThreePair) {
    const std::array<int, 3> drivers{train.driverF, train.driverD, train.driverC};
    const std::array<int, 3> driven{train.drivenE, train.drivenB, train.drivenA};
    std::array<std::size_t, 3> out{0, 1, 2};
    do {
      std::array<std::size_t, 3> in{0, 1, 2};
      do {
        const ShaftSetup setup{.stud = drivers[out[0]],
                               .middleIn = driven[in[0]],
                               .middleOut = drivers[out[1]],
                               .leadscrew = driven[in[2]],
                               .middle2In = driven[in[1]],
                               .middle2Out = drivers[out[2]]};
        if (std::find(threePairs_.begin(), threePairs_.end(), setup) == threePairs_.end()) {
          threePairs_.push_back(setup);
        }
      } while (std::next_permutation(in.begin(), in.end()));
    } while (std::next_permutation(out.begin(), out.end()));
    count_ = threePairs_.size();
    return;
  }
  if (train.kind == TrainKind::kSimple) {
    setups_[count_++] = {.stud = train.driverD, .leadscrew = train.drivenA};
    return;
  }
  // An arrangement repeats an earlier one exactly where the gears it swaps are alike: said
  // outright, since the chart asks for every train it weighs and a search of the earlier
  // ones was a tenth of a planned chart's time.
  const std::int32_t a = train.drivenA, b = train.drivenB, c = train.driverC, d = train.driverD;
  const bool drivenAlike = a == b;
  const bool driversAlike = c == d;
  const auto add = [&](std::int32_t stud, std::int32_t middleIn, std::int32_t middleOut,
                       std::int32_t leadscrew) {
    setups_[count_++] = {
        .stud = stud, .middleIn = middleIn, .middleOut = middleOut, .leadscrew = leadscrew};
  };
  add(d, b, c, a);
  if (!drivenAlike) add(d, a, c, b);
  if (!driversAlike) add(c, b, d, a);
  if (!drivenAlike && !driversAlike) add(c, a, d, b);
}

}  // namespace kestrova

#include "calc/best_trains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/train_arithmetic.h"
#include "tests/support/brute_force_trains.h"

namespace kestrova {
namespace {

// A question's trains, or the message of the fault that ended it.
struct Answer {
  std::vector<GearTrain> trains;
  std::string fault;
  friend bool operator==(const Answer&, const Answer&) = default;
};

template <typename Question>
Answer Ask(const Question& question) {
  try {
    return {question(), ""};
  } catch (const EMathError& error) {
    return {{}, error.Message()};
  }
}

std::string Describe(const Answer& answer) {
  std::ostringstream text;
  text << answer.fault;
  for (const GearTrain& train : answer.trains) {
    text << (train.kind == TrainKind::kSimple ? "\nsimple " : "\ncompound ") << train.drivenA << ' '
         << train.drivenB << ' ' << train.driverC << ' ' << train.driverD << " error "
         << train.errorPercent;
  }
  return text.str();
}

// Best for several counts and Within for several errors, the errors of some trains among
// them (Within is strict), all as the reference answers them.
void ExpectReferenceAnswers(double leadTpi, const GearTeeth& teeth, double requiredTpi) {
  const BestTrainQuery query(leadTpi, teeth);
  const Answer all = Ask([&] { return testing::AllTrainsRanked(leadTpi, teeth, requiredTpi); });
  // Besides round counts, counts that end just inside a group of trains of equal error.
  std::vector<std::size_t> counts = {0, 1, 4, 30, 100000};
  for (const std::size_t index : {3, 17}) {
    std::size_t groupEnd = index;
    while (groupEnd + 1 < all.trains.size() &&
           all.trains[groupEnd + 1].errorPercent == all.trains[index].errorPercent) {
      ++groupEnd;
    }
    if (index < all.trains.size()) counts.push_back(groupEnd);
  }
  Answer expectedTies = all;
  if (!all.trains.empty()) {
    std::erase_if(expectedTies.trains, [&](const GearTrain& train) {
      return train.errorPercent != all.trains.front().errorPercent;
    });
  }
  for (const std::size_t count : counts) {
    Answer expected = all;
    if (expected.trains.size() > count) expected.trains.resize(count);
    const Answer best = Ask([&] { return query.Best(requiredTpi, count); });
    EXPECT_EQ(best, expected) << "Best " << count << " of " << requiredTpi << "\ngot "
                              << Describe(best) << "\nexpected " << Describe(expected);
    // BestKept orders only the first trains it keeps: they must come in Best's order, and
    // the rest be the others kept.
    const auto evenA = [](const GearTrain& train) { return train.drivenA % 2 == 0; };
    Answer expectedKept = expected;
    std::erase_if(expectedKept.trains, [&](const GearTrain& train) { return !evenA(train); });
    for (const std::size_t ordered : {std::size_t{2}, count}) {
      const Answer kept = Ask([&] {
        std::vector<GearTrain> trains = query.BestKept(requiredTpi, count, evenA, ordered).kept;
        std::sort(trains.begin() + static_cast<std::ptrdiff_t>(std::min(ordered, trains.size())),
                  trains.end(), RanksBefore);
        return trains;
      });
      EXPECT_EQ(kept, expectedKept)
          << "BestKept " << count << " of " << requiredTpi << " ordering " << ordered << "\ngot "
          << Describe(kept) << "\nexpected " << Describe(expectedKept);
    }
    const Answer withTies = Ask([&] { return query.BestWithTies(requiredTpi, count).best; });
    EXPECT_EQ(withTies, expected) << "BestWithTies " << count << " of " << requiredTpi;
    const Answer ties = Ask([&] {
      std::vector<GearTrain> tied = query.BestWithTies(requiredTpi, count).tiedWithFirst;
      std::sort(tied.begin(), tied.end(), RanksBefore);
      return tied;
    });
    EXPECT_EQ(ties, expectedTies) << "ties with the first, asked for " << count << " of "
                                  << requiredTpi << "\ngot " << Describe(ties) << "\nexpected "
                                  << Describe(expectedTies);
  }
  std::vector<double> maxErrors = {0, 1, 1000, std::numeric_limits<double>::infinity()};
  for (const std::size_t index : {0, 3, 17}) {
    if (index < all.trains.size()) maxErrors.push_back(all.trains[index].errorPercent);
  }
  for (const double maxError : maxErrors) {
    Answer expected = all;
    std::erase_if(expected.trains,
                  [&](const GearTrain& train) { return !(train.errorPercent < maxError); });
    const Answer within = Ask([&] { return query.Within(requiredTpi, maxError); });
    EXPECT_EQ(within, expected) << "Within " << maxError << " of " << requiredTpi << "\ngot "
                                << Describe(within) << "\nexpected " << Describe(expected);
  }
}

GearTeeth Gears(std::initializer_list<std::int32_t> counts) {
  GearTeeth teeth{};
  teeth.fill(kEmptySlot);
  std::copy(counts.begin(), counts.end(), teeth.begin());
  return teeth;
}

struct SmallSet {
  std::string name;
  GearTeeth teeth;
  double leadTpi;
  double requiredTpi;
  friend void PrintTo(const SmallSet& set, std::ostream* out) { *out << set.name; }
};

class BestTrainsSmall : public ::testing::TestWithParam<SmallSet> {};

TEST_P(BestTrainsSmall, AnswersAsTheReference) {
  ExpectReferenceAnswers(GetParam().leadTpi, GetParam().teeth, GetParam().requiredTpi);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BestTrainsSmall,
    ::testing::Values(
        SmallSet{"NoGears", Gears({}), 8, 12}, SmallSet{"OneGear", Gears({40}), 8, 12},
        SmallSet{"TwoGearsSimpleOnly", Gears({20, 30}), 8, 12},
        SmallSet{"TwinsOfOneTeeth", Gears({40, 40}), 8, 8},
        SmallSet{"RepeatedTeeth", Gears({40, 40, 20, 20, 40}), 8, 8},
        // 20·60 = 30·40: many trains with exactly equal errors.
        SmallSet{"TiesOfEqualProducts", Gears({20, 30, 40, 60, 20, 60}), 8, 8},
        SmallSet{"EmptySlotsBetween", Gears({1, 32, 1, 48, 1, 1, 64, 24}), 8, 12},
        SmallSet{"NegativeRequired", Gears({20, 30, 40, 60, 25}), 8, -12},
        SmallSet{"ZeroLeadscrew", Gears({20, 30, 40, 60}), 0, 12},
        SmallSet{"HugeTeeth", Gears({2147483647, 2147483646, 1000003, 999999, 2}), 1e-3, 5},
        SmallSet{"SubnormalThreads", Gears({20, 127, 33, 90, 45}), 1e-318, 2e-318},
        SmallSet{"RequiredZero", Gears({20, 30, 40}), 8, 0},
        SmallSet{"ZeroOverZero", Gears({20, 30, 40}), 0, 0},
        SmallSet{"RequiredZeroWithoutTrains", Gears({20}), 8, 0},
        SmallSet{"Overflow", Gears({2147483647, 2, 3}), 1e300, 12},
        // Past the teeth bound of the shortcut that computes one driven pair
        // for both orders: here A·B and B·A cut different threads.
        SmallSet{"DrivenOrdersCutApart", Gears({96197, 35542, 47, 110}), 18.056414658182902, 12}),
    [](const auto& info) { return info.param.name; });

TEST(BestTrains, RandomGearSetsAnswerAsTheReference) {
  std::mt19937_64 random(20261216);
  const std::vector<std::int32_t> pool = {kEmptySlot, 20, 24, 25, 30, 36, 40, 48, 60, 72, 127};
  for (int run = 0; run < 12; ++run) {
    GearTeeth teeth{};
    teeth.fill(kEmptySlot);
    const std::size_t used = run < 8 ? 6 + static_cast<std::size_t>(run) : teeth.size();
    for (std::size_t n = 0; n < used; ++n) {
      teeth[n] = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
    }
    const double leadTpi = std::uniform_real_distribution<double>(2, 16)(random);
    const double requiredTpi = std::uniform_real_distribution<double>(1, 60)(random);
    SCOPED_TRACE("run " + std::to_string(run));
    ExpectReferenceAnswers(leadTpi, teeth, requiredTpi);
  }
}

}  // namespace
}  // namespace kestrova

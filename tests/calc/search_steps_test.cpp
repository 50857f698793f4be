/*
 * Runs two gear-train searches, SearchEveryStep and SearchNearbySteps, on the same random entries
 * and expects the same lines in the same order and the same fault from both. A row of kLathes
 * draws the gears and the leadscrew, RequiredNearATrain picks a thread close to one such gears
 * cut, and RunWalk records what a walk lists. One seeded generator feeds all the runs, so adding
 * or reordering rows or draws changes the entries of the runs after them. A table test then pins
 * down what TrainsCannotFault answers at its extremes.
 */
#include "calc/search_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "calc/errors.h"
#include "calc/extended_arithmetic.h"
#include "calc/train_arithmetic.h"

namespace kestrova {
namespace {

// The lines of one walk and the message of the fault that ended it, if any.
struct Outcome : ResultsArea {
  void Clear() override { lines.clear(); }
  void Append(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
  std::string fault;
};

using Walk = void (*)(const CalcInputs&, TrainLister&);

// The outcome is built outside the try, so lines listed before a fault are kept beside its
// message. A walk that throws does not reach the closing lines.
Outcome RunWalk(Walk walk, const CalcInputs& inputs) {
  Outcome outcome;
  TrainLister lister(inputs, outcome, ',');
  try {
    walk(inputs, lister);
    lister.ListClosingLines();
  } catch (const EMathError& error) {
    outcome.fault = error.Message();
  }
  return outcome;
}

using Random = std::mt19937_64;

// Both ends can be drawn. The argument types pick the overload: 0, 9 draws an integer and 0.98,
// 1.02 a double; one of each is ambiguous and does not compile.
int Uniform(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

double Uniform(Random& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}

// Counts below 2 become empty slots, as the entries' normalisation makes them.
GearTeeth Normalised(GearTeeth teeth) {
  for (std::int32_t& count : teeth) count = std::max(count, 1);
  return teeth;
}

struct Lathe {
  std::string name;
  std::function<GearTeeth(Random&)> gears;
  std::function<double(Random&)> leadTpi;
};

const std::vector<Lathe> kLathes = {
    {"AssortedWithEmptySlots",
     [](Random& r) {
       GearTeeth teeth{};
       for (std::int32_t& count : teeth) count = Uniform(r, -3, 130);
       return Normalised(teeth);
     },
     [](Random& r) { return Uniform(r, 2.0, 20.0); }},
    {"RepeatedTeeth",
     [](Random& r) {
       const std::vector<std::int32_t> few = {0, 20, 24, 30, 40, 60};
       GearTeeth teeth{};
       for (std::int32_t& count : teeth) count = few[static_cast<std::size_t>(Uniform(r, 0, 5))];
       return Normalised(teeth);
     },
     [](Random& r) { return static_cast<double>(Uniform(r, 4, 16)); }},
    // Two sets of four teeth with the signature 16479, and a train of each cuts one thread.
    {"SignatureTwins",
     [](Random& r) {
       // 20·100/(45·60) and 25·80/(30·90) are both 2000/2700, so on the 8 TPI leadscrew either
       // train cuts about 5.93 TPI.
       GearTeeth teeth{20, 100, 45, 60, 25, 80, 30, 90};
       for (std::size_t n = 8; n < teeth.size(); ++n) teeth[n] = Uniform(r, 0, 3) * 20;
       return Normalised(teeth);
     },
     [](Random&) { return 8.0; }},
    {"MetricLeadscrew",
     [](Random& r) {
       GearTeeth teeth{};
       for (std::int32_t& count : teeth) count = Uniform(r, 15, 127);
       return teeth;
     },
     [](Random& r) {
       return static_cast<double>(kMillimetresPerInch / Uniform(r, 1, 12) * Uniform(r, 0.5, 2.0));
     }},
    {"HugeTeeth",
     [](Random& r) {
       GearTeeth teeth{};
       // About a third of the slots are empty. The others reach the largest std::int32_t, so the
       // product of two of them needs 64 bits.
       for (std::int32_t& count : teeth)
         count = Uniform(r, 0, 2) == 0 ? 1 : Uniform(r, 1'000'000, 2'147'483'647);
       return teeth;
     },
     [](Random& r) { return Uniform(r, 1.0, 10.0); }},
    {"SubnormalThreads",
     [](Random& r) {
       // Leads from 1e-320 to 1e-315 lie below the smallest normal double, about 2.2e-308, where
       // fewer significant bits are left and threads round coarsely.
       GearTeeth teeth{};
       for (std::int32_t& count : teeth) count = Uniform(r, 0, 100);
       return Normalised(teeth);
     },
     [](Random& r) { return Uniform(r, 1e-320, 1e-315); }},
    {"NegativeLeadscrew",
     [](Random& r) {
       GearTeeth teeth{};
       for (std::int32_t& count : teeth) count = Uniform(r, 0, 80);
       return Normalised(teeth);
     },
     [](Random& r) { return -Uniform(r, 2.0, 20.0); }},
    // Every thread is 0 and every error 100; a metric line then divides by 0.
    {"ZeroLeadscrew",
     [](Random& r) {
       GearTeeth teeth{};
       for (std::int32_t& count : teeth) count = Uniform(r, 0, 80);
       return Normalised(teeth);
     },
     [](Random&) { return 0.0; }},
};

// The thread of a random train of the gears, at most 2 % off: a thread some trains come
// near, wherever the gears put them. Occasionally the required thread is negative.
double RequiredNearATrain(Random& random, const GearTeeth& teeth, double leadTpi) {
  const auto slot = [&] { return teeth[static_cast<std::size_t>(Uniform(random, 0, 23))]; };
  // On a leadscrew of 0 every train cuts 0, and a required thread of 0 does not pass
  // TrainsCannotFault, so the thread is drawn freely instead.
  const double tpi = leadTpi == 0 ? Uniform(random, 1.0, 20.0)
                                  : CompoundTpi(leadTpi, slot(), slot(), slot(), slot());
  const double near = tpi * Uniform(random, 0.98, 1.02);
  return Uniform(random, 0, 9) == 0 ? -near : near;
}

// The pair walk must give the every-step walk's lines and fault for every entry it is
// used for, at fixed maximum errors and at ones that fall exactly on a train's error.
TEST(SearchSteps, NearbyStepsMatchEveryStep) {
  Random random(20261216);
  const std::vector<double> fixedErrors = {0, 1e-12, 3.9, 1000};
  for (const Lathe& lathe : kLathes) {
    // Runs 0 to 3 take the fixed errors in turn and runs 4 to 7 the error of a random train. Odd
    // runs are metric, so 4 and 6 are inch runs exactly on a boundary, 5 and 7 metric runs just
    // above one.
    for (int run = 0; run < 8; ++run) {
      CalcInputs inputs;
      inputs.lathe.teeth = lathe.gears(random);
      inputs.lathe.leadTpi = lathe.leadTpi(random);
      inputs.thread.tpi = RequiredNearATrain(random, inputs.lathe.teeth, inputs.lathe.leadTpi);
      inputs.thread.metric = run % 2 == 1;
      inputs.unitLabel = inputs.thread.metric ? kMetricUnitLabel : kInchUnitLabel;
      if (run < 4) {
        inputs.lathe.maxErrorPercent = fixedErrors[static_cast<std::size_t>(run)];
      } else {
        const auto slot = [&] {
          return inputs.lathe.teeth[static_cast<std::size_t>(Uniform(random, 0, 23))];
        };
        const double onBoundary = ThreadErrorPercent(
            inputs.thread.tpi, CompoundTpi(inputs.lathe.leadTpi, slot(), slot(), slot(), slot()));
        // At the exact error the comparison itself decides whether that train is listed; one
        // double higher, its error is below the limit.
        inputs.lathe.maxErrorPercent = run % 2 == 0 ? onBoundary : std::nextafter(onBoundary, 1e9);
      }
      ASSERT_TRUE(TrainsCannotFault(inputs.lathe.leadTpi, inputs.thread.tpi, inputs.lathe.teeth))
          << lathe.name << " run " << run;

      const Outcome everyStep = RunWalk(SearchEveryStep, inputs);
      const Outcome nearbySteps = RunWalk(SearchNearbySteps, inputs);
      EXPECT_EQ(everyStep.lines, nearbySteps.lines) << lathe.name << " run " << run;
      // Passing TrainsCannotFault does not rule out a fault while a line is written: ZeroLeadscrew
      // in run 3 is metric with a limit of 1000, so its trains of error 100 are listed and divide
      // by 0.
      EXPECT_EQ(everyStep.fault, nearbySteps.fault) << lathe.name << " run " << run;
    }
  }
}

struct FaultCase {
  std::string name;
  double leadTpi;
  double requiredTpi;
  std::int32_t largestTeeth;
  bool cannotFault;
};

class TrainsFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TrainsFault, OnlyEntriesThatCannotFaultLeaveTheEveryStepWalk) {
  GearTeeth teeth{};
  teeth.fill(1);
  // A single gear in the last slot, so the answer must come from a look at the whole set.
  teeth[23] = GetParam().largestTeeth;
  EXPECT_EQ(TrainsCannotFault(GetParam().leadTpi, GetParam().requiredTpi, teeth),
            GetParam().cannotFault);
}

// HugeThread is refused on a bound, not on a train the gears can form: 1e290 times 2147483647
// squared is about 4.6e308, past the largest double, though only one such gear is on hand.
INSTANTIATE_TEST_SUITE_P(Table, TrainsFault,
                         ::testing::Values(FaultCase{"Ordinary", 8, 12, 127, true},
                                           FaultCase{"RequiredZero", 8, 0, 127, false},
                                           FaultCase{"HugeThread", 1e290, 12, 2147483647, false},
                                           FaultCase{"HugeError", 8, 1e-300, 127, false},
                                           FaultCase{"ZeroLeadscrew", 0, 12, 127, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova

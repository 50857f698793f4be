// The train space of a lathe: its gears by teeth, the pairs they can fill, and the fault
// test that decides whether its ratio ranges may be used. Its ranges themselves are
// checked by the walks, the best-train query and the advisor against their brute forces.
#include "calc/train_space.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrova {
namespace {

// Slots 1, 3 and 6 hold 40, slot 2 holds 20, slot 5 holds 127; the others are empty.
GearTeeth RepeatedGears() {
  GearTeeth teeth{};
  teeth.fill(kEmptySlot);
  teeth[0] = 40;
  teeth[1] = 20;
  teeth[2] = 40;
  teeth[4] = 127;
  teeth[5] = 40;
  return teeth;
}

TEST(TrainSpace, GroupsTheSlotsByTeeth) {
  const TrainSpace space(8, RepeatedGears());
  EXPECT_EQ(space.DistinctTeeth(), (std::vector<std::int32_t>{20, 40, 127}));
  const std::vector<std::vector<std::uint16_t>> slots = {{1}, {0, 2, 5}, {4}};
  for (std::size_t position = 0; position < slots.size(); ++position) {
    const auto held = space.SlotsOf(position);
    EXPECT_EQ(std::vector<std::uint16_t>(held.begin(), held.end()), slots[position]) << position;
    EXPECT_EQ(space.Copies(position), slots[position].size()) << position;
  }
}

// A pair of one teeth count needs two gears of it; a train that repeats a count needs as
// many gears of it as it repeats it.
TEST(TrainSpace, PairsAndTrainsTakeOnlyTheGearsOnHand) {
  const TrainSpace space(8, RepeatedGears());
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  for (const GearPair& pair : space.Pairs().All()) {
    pairs.emplace_back(space.DistinctTeeth()[pair.first], space.DistinctTeeth()[pair.second]);
  }
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {
      {20, 40}, {40, 20}, {40, 40}, {20, 127}, {127, 20}, {40, 127}, {127, 40}};
  EXPECT_EQ(pairs, expected);
  EXPECT_TRUE(space.OnHand({1, 1, 1}));
  EXPECT_FALSE(space.OnHand({1, 1, 1, 1}));
  EXPECT_TRUE(space.OnHand({0, 1, 2}));
  EXPECT_FALSE(space.OnHand({0, 0}));
}

struct FaultCase {
  std::string name;
  double leadTpi;
  double requiredTpi;
  std::int32_t addedTeeth;
  bool cannotFault;
};

class TrainSpaceFault : public ::testing::TestWithParam<FaultCase> {};

// The advisor adds gears larger than the lathe's: its ranges hold only if the trains with
// those gears cannot fault either.
TEST_P(TrainSpaceFault, CountsTheGearThatMayBeAdded) {
  GearTeeth teeth{};
  teeth.fill(kEmptySlot);
  teeth[0] = 20;
  teeth[1] = 18;
  const TrainSpace space(GetParam().leadTpi, teeth);
  EXPECT_EQ(space.CannotFault(GetParam().requiredTpi, GetParam().addedTeeth),
            GetParam().cannotFault);
}

INSTANTIATE_TEST_SUITE_P(Table, TrainSpaceFault,
                         ::testing::Values(FaultCase{"Ordinary", 8, 12, 127, true},
                                           FaultCase{"NoGearAdded", 1e296, 12, kEmptySlot, true},
                                           FaultCase{"SmallGearAdded", 1e296, 12, 19, true},
                                           FaultCase{"LargeGearAdded", 1e296, 12, 127, false},
                                           FaultCase{"RequiredZero", 8, 0, 127, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova

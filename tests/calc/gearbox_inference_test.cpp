// Working a gearbox out from its plate: every product of lever ratios comes back, exactly,
// and a plate that cannot give the box says which row or position is at fault.
#include "calc/gearbox_inference.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

namespace kestrova {
namespace {

ExactRatio R(std::uint64_t numerator, std::uint64_t denominator = 1) {
  return *Multiplied(ExactRatio{}, numerator, denominator);
}

// The box of a common lathe: a range lever of three and a tumbler of eight.
Gearbox ThreeByEight() {
  return Gearbox{{{"range", {"A", "B", "C"}, {R(2), R(1), R(1, 2)}},
                  {"tumbler",
                   {"1", "2", "3", "4", "5", "6", "7", "8"},
                   {R(1), R(9, 10), R(4, 5), R(11, 16), R(2, 3), R(13, 20), R(7, 12), R(1, 2)}}}};
}

// The plate of `box`: a row for each setting `shown` keeps, the thread computed from the
// lead, the row's train and the setting's ratio, independently of the code under test.
std::vector<PlateRow> PlateOf(const Gearbox& box, ExactRatio lead,
                              const std::function<ExactRatio(std::size_t)>& trainOfRow,
                              const std::function<bool(const GearboxSetting&)>& shown) {
  std::vector<PlateRow> rows;
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    if (!shown(setting)) continue;
    const ExactRatio train = trainOfRow(rows.size());
    PlateRow row{*Multiplied(*Multiplied(lead, train), Inverse(setting.ratio)), train, {}};
    for (std::size_t lever = 0; lever < box.levers.size(); ++lever) {
      row.positions.push_back(box.levers[lever].positions[setting.positions[lever]]);
    }
    rows.push_back(row);
  }
  return rows;
}

// Every setting's ratio, by its positions' names: what a plate can show of a box.
std::map<std::string, ExactRatio> Products(const Gearbox& box) {
  std::map<std::string, ExactRatio> products;
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    products[PositionsText(box, setting.positions)] = setting.ratio;
  }
  return products;
}

std::vector<GearboxLever> Unknown(const Gearbox& box) {
  std::vector<GearboxLever> levers = box.levers;
  for (GearboxLever& lever : levers) lever.ratios.clear();
  return levers;
}

TEST(GearboxInference, ThreeByEightComesBackFromAPlateWithGaps) {
  const Gearbox box = ThreeByEight();
  const auto trains = [](std::size_t row) { return row % 3 == 0 ? R(30, 60) : R(127, 120); };
  const auto gaps = [](const GearboxSetting& setting) {
    // Five settings missing, none a whole lever's position.
    const std::vector<std::vector<std::uint8_t>> missing = {{0, 2}, {1, 5}, {2, 7}, {2, 0}, {0, 6}};
    return std::find(missing.begin(), missing.end(), setting.positions) == missing.end();
  };
  for (const ExactRatio lead : {R(4), R(127, 15), R(12)}) {
    const std::vector<PlateRow> rows = PlateOf(box, lead, trains, gaps);
    const InferredGearbox inferred = InferGearbox(rows, lead, Unknown(box));
    // The tumbler's first position is 1 on this box, so even the gauge comes back.
    EXPECT_EQ(inferred.box, box);
    EXPECT_EQ(inferred.fixedAtOne, std::vector<std::size_t>{0});
    // Without the lever names, the levers are numbered and the positions in numeric order.
    const InferredGearbox unnamed = InferGearbox(rows, lead);
    EXPECT_EQ(unnamed.box.levers[0].name, "lever1");
    EXPECT_EQ(unnamed.box.levers[1].positions, box.levers[1].positions);
    EXPECT_EQ(Products(unnamed.box).size(), 24U);
    for (const auto& [positions, ratio] : Products(box)) {
      EXPECT_EQ(Products(unnamed.box).at(positions), ratio) << positions;
    }
  }
}

TEST(GearboxInference, RandomSmallBoxesGiveBackEveryProduct) {
  std::mt19937 random(26);
  const auto below = [&random](std::uint64_t n) {
    return std::uniform_int_distribution<std::uint64_t>(1, n)(random);
  };
  for (int round = 0; round < 200; ++round) {
    Gearbox box;
    const std::size_t levers = below(3);
    for (std::size_t lever = 0; lever < levers; ++lever) {
      GearboxLever made{"l" + std::to_string(lever), {}, {}};
      const std::size_t positions = below(4);
      for (std::size_t p = 0; p < positions; ++p) {
        made.positions.push_back(std::string(1, static_cast<char>('a' + p)));
        made.ratios.push_back(R(below(30), below(30)));
      }
      box.levers.push_back(made);
    }
    const ExactRatio lead = std::vector<ExactRatio>{R(8), R(127, 10), R(4, 3)}[below(3) - 1];
    const std::vector<ExactRatio> trains = {R(below(80) + 19, below(80) + 19),
                                            R(below(80) + 19, below(80) + 19), R(127, 120)};
    // A row for every setting one lever away from a reference setting fixes every ratio;
    // of the others, about half are left out.
    LeverPositions reference;
    for (const GearboxLever& lever : box.levers) {
      reference.push_back(static_cast<std::uint8_t>(below(lever.positions.size()) - 1));
    }
    const auto shown = [&](const GearboxSetting& setting) {
      return LeverMoves(reference, setting.positions) <= 1 || below(2) == 1;
    };
    const std::vector<PlateRow> rows = PlateOf(
        box, lead, [&](std::size_t row) { return trains[row % 3]; }, shown);
    InferredGearbox inferred;
    try {
      inferred = InferGearbox(rows, lead, Unknown(box));
    } catch (const GearboxInferenceError& error) {
      FAIL() << "round " << round << ": " << error.reason;
    }
    EXPECT_EQ(Products(inferred.box), Products(box)) << "round " << round;
    for (std::size_t lever = 1; lever < levers; ++lever) {
      EXPECT_EQ(inferred.box.levers[lever].ratios[inferred.fixedAtOne[lever - 1]], R(1));
    }
  }
}

struct Fault {
  std::string name;
  std::function<std::vector<PlateRow>()> rows;
  ExactRatio lead;
  std::vector<GearboxLever> levers;
  std::optional<std::size_t> row;
  std::string reason;
  friend void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }
};

class GearboxInferenceFault : public ::testing::TestWithParam<Fault> {};

TEST_P(GearboxInferenceFault, NamesTheRowOrPosition) {
  const Fault& c = GetParam();
  try {
    InferGearbox(c.rows(), c.lead, c.levers);
    FAIL() << "inferred a box";
  } catch (const GearboxInferenceError& error) {
    EXPECT_EQ(error.row, c.row);
    EXPECT_EQ(error.reason, c.reason);
  }
}

std::vector<PlateRow> ThreeByEightPlate() {
  return PlateOf(
      ThreeByEight(), R(4), [](std::size_t) { return R(1, 2); },
      [](const GearboxSetting&) { return true; });
}

INSTANTIATE_TEST_SUITE_P(
    Table, GearboxInferenceFault,
    ::testing::Values(
        // B 5 cuts 3 TPI; the plate says 3.25, and the others agree without it.
        Fault{"ContradictingRow",
              [] {
                std::vector<PlateRow> rows = ThreeByEightPlate();
                rows[12].threadTpi = R(13, 4);
                return rows;
              },
              R(4), Unknown(ThreeByEight()), 12,
              "contradicts the other rows: they make B 5 with this train cut 3 TPI (pitch "
              "8.4667 mm), not 3.25 TPI (pitch 7.8154 mm)"},
        // Two rows of one setting disagree, and nothing else tells which is right.
        Fault{"TwoRowsOfOneSetting",
              [] {
                return std::vector<PlateRow>{{R(8), R(1), {"A"}}, {R(9), R(1), {"A"}}};
              },
              R(8),
              {},
              0,
              "contradicts the other rows: they make A with this train cut 9 TPI (pitch 2.8222 "
              "mm), not 8 TPI (pitch 3.175 mm)"},
        Fault{"PositionOnNoRow",
              [] {
                std::vector<PlateRow> rows = ThreeByEightPlate();
                std::erase_if(rows, [](const PlateRow& row) { return row.positions[1] == "6"; });
                return rows;
              },
              R(4), Unknown(ThreeByEight()), std::nullopt,
              "the position '6' of the lever 'tumbler' is on no row of the plate: its ratio "
              "cannot be worked out"},
        // A 1 and B 2 alone say nothing of A against B.
        Fault{"RatioLeftFree",
              [] {
                return std::vector<PlateRow>{{R(8), R(1), {"A", "1"}}, {R(4), R(1), {"B", "2"}}};
              },
              R(8),
              {},
              std::nullopt,
              "the rows leave the ratio of the position 'B' of the lever 'lever1' free: add a row "
              "that differs from another in that lever alone"},
        Fault{"NoPositionOfItsLever",
              [] {
                std::vector<PlateRow> rows = ThreeByEightPlate();
                rows[3].positions[0] = "D";
                return rows;
              },
              R(4), Unknown(ThreeByEight()), 3, "'D' is no position of the lever 'range'"},
        Fault{"TooFewPositions",
              [] {
                return std::vector<PlateRow>{{R(8), R(1), {"A"}}};
              },
              R(8), Unknown(ThreeByEight()), 0, "names 1 positions; the box has 2 levers"},
        // A's ratio is about 2^40 and the second row's thread needs 1/2^80 of the tumbler.
        Fault{"RatioBeyond64Bits",
              [] {
                return std::vector<PlateRow>{{R(1), R(1099511627791), {"A", "1"}},
                                             {R(1099511627689), R(1), {"A", "2"}}};
              },
              R(1),
              {},
              1,
              "the ratios it gives are too large to work with exactly"},
        Fault{"RowBeyond64Bits",
              [] {
                return std::vector<PlateRow>{{R(1, 4294967311), R(4294967291), {"A"}}};
              },
              R(4294967279),
              {},
              0,
              "its figures are too large to work with exactly"},
        Fault{"NoRows",
              [] { return std::vector<PlateRow>{}; },
              R(8),
              {},
              std::nullopt,
              "the plate has no rows"}));

TEST(GearboxInference, ExactLeadOfTheMachineFile) {
  EXPECT_EQ(ExactLeadTpi("8", false, "1"), R(8));
  EXPECT_EQ(ExactLeadTpi("1.5", true, "1"), R(254, 15));
  EXPECT_EQ(ExactLeadTpi("4", false, "0,5"), R(2));
  EXPECT_EQ(ExactLeadTpi("8e0", false, "1"), std::nullopt);
  EXPECT_EQ(ExactLeadTpi("8", false, "0"), std::nullopt);
}

}  // namespace
}  // namespace kestrova

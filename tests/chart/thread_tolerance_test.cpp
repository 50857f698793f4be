// The tolerance formulas against the values the standards print.
#include "chart/thread_tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kestrova::chart {
namespace {

ToleranceClass Class(const std::string& name) {
  const std::optional<ToleranceClass> parsed = ParseToleranceClass(name);
  EXPECT_TRUE(parsed) << name;
  return parsed.value_or(ToleranceClass{});
}

struct IsoTolerance {
  double diameter;
  double pitch;
  std::string toleranceClass;
  double micrometres;  // as ISO 965-1 (and the limits of ISO 965-2) print it
};

class IsoPitchDiameter : public ::testing::TestWithParam<IsoTolerance> {};

TEST_P(IsoPitchDiameter, MatchesThePrintedTable) {
  const IsoTolerance& row = GetParam();
  EXPECT_EQ(IsoPitchDiameterTolerance(row.diameter, row.pitch, Class(row.toleranceClass)),
            row.micrometres);
}

INSTANTIATE_TEST_SUITE_P(
    Iso965, IsoPitchDiameter,
    ::testing::Values(
        // 6g from the printed limits of d2: M10 8.994/8.862, M3 2.655/2.580, M4 3.523/3.433,
        // M5 4.456/4.361, M6 5.324/5.212, M8 7.160/7.042, M10x0.75 9.491/9.391.
        IsoTolerance{10, 1.5, "6g", 132}, IsoTolerance{3, 0.5, "6g", 75},
        IsoTolerance{4, 0.7, "6g", 90}, IsoTolerance{5, 0.8, "6g", 95},
        IsoTolerance{6, 1, "6g", 112}, IsoTolerance{8, 1.25, "6g", 118},
        IsoTolerance{10, 0.75, "6g", 100},
        // Td2 grade 6 over the diameter ranges, including the printed exception at 0.75 mm.
        IsoTolerance{1.6, 0.35, "6g", 63}, IsoTolerance{2.5, 0.45, "6h", 71},
        IsoTolerance{4.5, 0.75, "6g", 90}, IsoTolerance{12, 1.75, "6g", 150},
        IsoTolerance{16, 2, "6g", 160}, IsoTolerance{20, 2.5, "6g", 170},
        IsoTolerance{24, 2, "6g", 170}, IsoTolerance{24, 3, "6g", 200},
        // The other grades of M10x1.5, and of M3 (3 and 4 round half to even).
        IsoTolerance{10, 1.5, "3h", 67}, IsoTolerance{10, 1.5, "4h", 85},
        IsoTolerance{10, 1.5, "5g", 106}, IsoTolerance{10, 1.5, "7g", 170},
        IsoTolerance{10, 1.5, "8g", 212}, IsoTolerance{10, 1.5, "9g", 265},
        IsoTolerance{10, 1.5, "6e", 132}, IsoTolerance{3, 0.5, "3h", 38},
        IsoTolerance{2, 0.4, "4h", 42},
        // TD2: M3 2.675/2.775, M10 9.026/9.206, M12 10.863/11.063, M20 18.376/18.600, and
        // the grades of the internal table.
        IsoTolerance{3, 0.5, "6H", 100}, IsoTolerance{10, 1.5, "6H", 180},
        IsoTolerance{12, 1.75, "6H", 200}, IsoTolerance{20, 2.5, "6G", 224},
        IsoTolerance{4.5, 0.75, "6H", 118}, IsoTolerance{3, 0.5, "4H", 63},
        IsoTolerance{3, 0.5, "5H", 80}, IsoTolerance{100, 2, "4H", 160},
        IsoTolerance{100, 2, "6H", 250}, IsoTolerance{100, 8, "7H", 560},
        IsoTolerance{200, 3, "6H", 335}, IsoTolerance{200, 4, "8H", 600}));

TEST(IsoPitchDiameterRange, IsNoneOutsideTheStandardsDiameters) {
  EXPECT_FALSE(IsoPitchDiameterTolerance(0.99, 0.2, Class("6g")));
  EXPECT_FALSE(IsoPitchDiameterTolerance(400, 6, Class("6g")));
  EXPECT_TRUE(IsoPitchDiameterTolerance(1, 0.25, Class("6g")));
  EXPECT_TRUE(IsoPitchDiameterTolerance(355, 6, Class("6g")));
}

struct NormalEngagement {
  double diameter;
  double pitch;
  double above;
  double upTo;
};

class IsoEngagement : public ::testing::TestWithParam<NormalEngagement> {};

TEST_P(IsoEngagement, MatchesThePrintedTable) {
  const NormalEngagement& row = GetParam();
  const std::optional<EngagementRange> range = IsoNormalEngagement(row.diameter, row.pitch);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->above, row.above);
  EXPECT_EQ(range->upTo, row.upTo);
}

INSTANTIATE_TEST_SUITE_P(
    Iso965, IsoEngagement,
    ::testing::Values(NormalEngagement{10, 1.5, 5, 15}, NormalEngagement{3, 0.5, 1.5, 4.5},
                      NormalEngagement{1, 0.25, 0.6, 1.7}, NormalEngagement{12, 1.25, 4.5, 13},
                      NormalEngagement{11.2, 1, 3, 9}, NormalEngagement{45, 4.5, 21, 63},
                      NormalEngagement{64, 6, 32, 95}));

TEST(IsoEngagementTable, HasNoRowForAPitchItDoesNotList) {
  EXPECT_FALSE(IsoNormalEngagement(10, 0.7));
  EXPECT_FALSE(IsoNormalEngagement(400, 6));
}

struct UnifiedTolerance {
  double diameter;
  double tpi;
  std::string toleranceClass;
  double inches;  // as ASME B1.1 prints it: max - min pitch diameter
};

class UnifiedPitchDiameter : public ::testing::TestWithParam<UnifiedTolerance> {};

TEST_P(UnifiedPitchDiameter, MatchesThePrintedTable) {
  const UnifiedTolerance& row = GetParam();
  EXPECT_NEAR(UnifiedPitchDiameterTolerance(row.diameter, row.tpi, Class(row.toleranceClass)),
              row.inches, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    AsmeB11, UnifiedPitchDiameter,
    ::testing::Values(
        // 1/4-20 2A 0.2164/0.2127, 1/2-13 2A 0.4485/0.4435, #10-24 2A 0.1619/0.1586,
        // 1/4-28 2A 0.2258/0.2225, 1-8 2A 0.9168/0.9100.
        UnifiedTolerance{0.25, 20, "2A", 0.0037}, UnifiedTolerance{0.5, 13, "2A", 0.0050},
        UnifiedTolerance{0.19, 24, "2A", 0.0033}, UnifiedTolerance{0.25, 28, "2A", 0.0033},
        UnifiedTolerance{1, 8, "2A", 0.0068},
        // The other classes: 1/4-20 1A 0.2164/0.2108, 3A 0.2175/0.2147, 1B 0.2175/0.2248,
        // 3B 0.2175/0.2211; 1/2-13 2B 0.4500/0.4565, 3A 0.4500/0.4463. (1/4-20 2B's formula
        // value, 0.00484995, lies on the rounding boundary; the limits print 0.0049.)
        UnifiedTolerance{0.25, 20, "1A", 0.0056}, UnifiedTolerance{0.25, 20, "3A", 0.0028},
        UnifiedTolerance{0.25, 20, "1B", 0.0073}, UnifiedTolerance{0.25, 20, "3B", 0.0036},
        UnifiedTolerance{0.5, 13, "2B", 0.0065}, UnifiedTolerance{0.5, 13, "3A", 0.0037}));

struct ClassText {
  std::string text;
  bool valid;
};

class ToleranceClassText : public ::testing::TestWithParam<ClassText> {};

TEST_P(ToleranceClassText, IsReadOnlyWhenTheStandardHasIt) {
  const std::optional<ToleranceClass> parsed = ParseToleranceClass(GetParam().text);
  EXPECT_EQ(parsed.has_value(), GetParam().valid);
  if (parsed) {
    EXPECT_EQ(ToleranceClassName(*parsed), GetParam().text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, ToleranceClassText,
    ::testing::Values(ClassText{"6g", true}, ClassText{"6H", true}, ClassText{"4h", true},
                      ClassText{"5H", true}, ClassText{"6e", true}, ClassText{"9g", true},
                      ClassText{"7G", true}, ClassText{"1A", true}, ClassText{"3B", true},
                      ClassText{"", false}, ClassText{"6", false}, ClassText{"g6", false},
                      ClassText{"6x", false}, ClassText{"2a", false}, ClassText{"9H", false},
                      ClassText{"3H", false}, ClassText{"2g", false}, ClassText{"4A", false},
                      ClassText{"0B", false}, ClassText{"6g6g", false}));

TEST(ToleranceClassKind, SaysWhichThreadAndStandard) {
  EXPECT_EQ(Class("6H"), (ToleranceClass{ToleranceStandard::kIsoMetric, 6, true, 'H'}));
  EXPECT_EQ(Class("4h"), (ToleranceClass{ToleranceStandard::kIsoMetric, 4, false, 'h'}));
  EXPECT_EQ(Class("2B"), (ToleranceClass{ToleranceStandard::kUnified, 2, true, 'B'}));
}

TEST(PitchError, IsRelativeToThePitchNotTheTpi) {
  // The window's 0.25 mm row on the default lathe: 50 TPI cut for 101.6 wanted shows a
  // 50.79 % error, while each pitch cut is 103.2 % too long.
  EXPECT_NEAR(RelativePitchError(101.6, 50), 1.032, 1e-12);
  EXPECT_NEAR(RelativePitchError(20, 20.2), -0.0099009900990099, 1e-15);
  EXPECT_EQ(LeadError(0.001, 25), 0.025);
}

TEST(DiametralEquivalentOfLeadError, IsCotangentOfTheHalfAngle) {
  EXPECT_NEAR(DiametralEquivalent(0.01, 60), 0.017320508075688773, 1e-15);
  EXPECT_NEAR(DiametralEquivalent(-0.01, 60), 0.017320508075688773, 1e-15);
  EXPECT_NEAR(DiametralEquivalent(0.01, 55), 0.01920982126971166, 1e-15);
  EXPECT_NEAR(DiametralEquivalent(0.01, 29), 0.03866713094898738, 1e-15);
}

TEST(LongestEngagementWithinTolerance, IsUnlimitedForAnExactTrain) {
  EXPECT_FALSE(LongestEngagement(0, 0.132, 60));
}

TEST(LongestEngagementWithinTolerance, HalvesWhenTheErrorDoubles) {
  for (const double error : {1e-4, -3e-4, 0.02}) {
    const double once = LongestEngagement(error, 0.132, 60).value();
    const double twice = LongestEngagement(2 * error, 0.132, 60).value();
    EXPECT_DOUBLE_EQ(twice, once / 2) << error;
  }
}

TEST(LongestEngagementWithinTolerance, TakesTheWholeToleranceAtThatLength) {
  // M10x1.5 6g cut 0.1 % coarse: 0.132 mm / (0.001 x cot 30°) = 76.21 mm, where the lead
  // error's diametral equivalent is the whole Td2.
  const double length = LongestEngagement(0.001, 0.132, 60).value();
  EXPECT_NEAR(length, 76.2102, 1e-4);
  EXPECT_NEAR(DiametralEquivalent(LeadError(0.001, length), 60), 0.132, 1e-12);
}

}  // namespace
}  // namespace kestrova::chart

// The set-up's drawing: gears to scale and where the shafts stand, inside the room left of
// the key, and a key whose lines neither overlap nor have crossing leader lines.
#include "chart/gear_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrova::chart {
namespace {

constexpr DrawingBox kBox{34, 8.6, 2.85, 15};

ShaftSetup Compound(int stud, int middleIn, int middleOut, int leadscrew) {
  return {stud, middleIn, middleOut, 0, leadscrew};
}
ShaftSetup Simple(int stud, int idler, int leadscrew) {
  return {stud, 0, 0, idler, leadscrew};
}

const DrawnGear& At(const GearDrawing& drawing, unsigned place) {
  for (const DrawnGear& gear : drawing.gears) {
    if (gear.place == place) return gear;
  }
  ADD_FAILURE() << "no gear at place " << static_cast<int>(place);
  return drawing.gears.front();
}

double Distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

struct DrawingCase {
  const char* name;
  SetUpPicture picture;
  std::vector<std::pair<unsigned, std::int32_t>> teeth;  // what stands where
  std::vector<const char*> key;                          // top to bottom
};

class SetUpDrawing : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(SetUpDrawing, IsToScaleInsideItsRoomWithAKeyThatDoesNotCollide) {
  const DrawingCase& test = GetParam();
  const GearDrawing drawing = DescribeSetUp(test.picture, kBox);
  ASSERT_EQ(drawing.gears.size(), test.teeth.size());

  // Tip radii in proportion to teeth + 2, whatever the scale.
  const auto& [firstPlace, firstTeeth] = test.teeth.front();
  const double unit = At(drawing, firstPlace).tipRadius / (firstTeeth + 2);
  for (const auto& [place, teeth] : test.teeth) {
    EXPECT_NEAR(At(drawing, place).tipRadius, unit * (teeth + 2), 1e-9);
  }
  const double room = kBox.width - kBox.keyWidth;
  for (const DrawnGear& gear : drawing.gears) {
    EXPECT_GE(gear.centre.x - gear.tipRadius, -1e-9);
    EXPECT_LE(gear.centre.x + gear.tipRadius, room + 1e-9);
    EXPECT_GE(gear.centre.y - gear.tipRadius, -1e-9);
    EXPECT_LE(gear.centre.y + gear.tipRadius, kBox.height + 1e-9);
  }
  // A larger gear is painted before a smaller one, which stays visible on top of it.
  for (std::size_t n = 1; n < drawing.gears.size(); ++n) {
    EXPECT_GE(drawing.gears[n - 1].tipRadius, drawing.gears[n].tipRadius);
  }

  ASSERT_EQ(drawing.labels.size(), test.key.size());
  for (std::size_t n = 0; n < drawing.labels.size(); ++n) {
    const DrawnLabel& label = drawing.labels[n];
    EXPECT_EQ(label.text, test.key[n]);
    EXPECT_GE(label.baseline.x, room);
    EXPECT_GE(label.baseline.y - kBox.textSize * 0.75, -1e-9) << label.text;
    EXPECT_LE(label.baseline.y, kBox.height + 1e-9) << label.text;
    if (n == 0) continue;
    EXPECT_GE(label.baseline.y - drawing.labels[n - 1].baseline.y, kBox.textSize);
    // Leader lines run down the key in the order of their shafts down the picture.
    EXPECT_GE(label.leaderFrom.y, drawing.labels[n - 1].leaderFrom.y);
  }
}

const ShaftPositions kTriangle{1.5, {0, 0}, {40, 60}, {100, 0}};

INSTANTIATE_TEST_SUITE_P(
    Trains, SetUpDrawing,
    ::testing::Values(
        DrawingCase{
            "Compound",
            {Compound(20, 44, 32, 80), std::nullopt, 0},
            {{kStudPlace, 20}, {kMiddleInPlace, 44}, {kMiddleOutPlace, 32}, {kLeadscrewPlace, 80}},
            {"S 20", "M 44/32", "L 80"}},
        DrawingCase{"LargeAndSmallGears",
                    {Compound(20, 127, 127, 20), std::nullopt, 0},
                    {{kStudPlace, 20},
                     {kMiddleInPlace, 127},
                     {kMiddleOutPlace, 127},
                     {kLeadscrewPlace, 20}},
                    {"S 20", "M 127/127", "L 20"}},
        DrawingCase{"SimpleWithAnIdlerOfNoSize",
                    {Simple(20, 0, 60), std::nullopt, 0},
                    {{kStudPlace, 20}, {kMiddleInPlace, 20}, {kLeadscrewPlace, 60}},
                    {"S 20", "M idler", "L 60"}},
        DrawingCase{"SimpleWithItsIdler",
                    {Simple(20, 45, 60), std::nullopt, 0},
                    {{kStudPlace, 20}, {kMiddleInPlace, 45}, {kLeadscrewPlace, 60}},
                    {"S 20", "M 45 idler", "L 60"}},
        DrawingCase{
            "PlacedByTheMachineMiddleStudBelow",
            {Compound(20, 44, 32, 80), kTriangle, 0},
            {{kStudPlace, 20}, {kMiddleInPlace, 44}, {kMiddleOutPlace, 32}, {kLeadscrewPlace, 80}},
            {"S 20", "L 80", "M 44/32"}}),
    [](const ::testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

// The shafts stand where the machine puts them, at one scale for lengths and gears.
TEST(SetUpDrawingPlaced, KeepsTheMachinesDistancesAndModule) {
  const GearDrawing drawing = DescribeSetUp({Compound(20, 44, 32, 80), kTriangle, 0}, kBox);
  ASSERT_EQ(drawing.shafts.size(), 3u);
  const double scale = Distance(drawing.shafts[0], drawing.shafts[2]) / 100;
  EXPECT_NEAR(Distance(drawing.shafts[0], drawing.shafts[1]), scale * std::hypot(40, 60), 1e-9);
  EXPECT_NEAR(Distance(drawing.shafts[1], drawing.shafts[2]), scale * std::hypot(60, 60), 1e-9);
  EXPECT_NEAR(At(drawing, kStudPlace).tipRadius, scale * 1.5 * 22 / 2, 1e-9);
  // The stud on the left, the leadscrew level with it on the right.
  EXPECT_LT(drawing.shafts[0].x, drawing.shafts[2].x);
  EXPECT_NEAR(drawing.shafts[0].y, drawing.shafts[2].y, 1e-9);
}

TEST(SetUpDrawingPlaced, OutlinesOnlyTheGearsThatBreakARule) {
  const PlaceSet broken = kMiddleOutPlace | kStudPlace;
  const GearDrawing drawing = DescribeSetUp({Compound(20, 44, 32, 80), std::nullopt, broken}, kBox);
  for (const DrawnGear& gear : drawing.gears) {
    EXPECT_EQ(gear.breaksRule, (broken & gear.place) != 0) << gear.place;
  }
}

// Checked against a machine: the shafts where the fit puts them, and the gear a broken rule
// is about outlined.
TEST(SetUpDrawingPlaced, FollowsTheFit) {
  const Geometry geometry{1.5, 95, 50, 110, 10, 10, 127};
  struct Case {
    ShaftSetup setup;
    PlaceSet outlined;
  };
  for (const Case& test : {Case{Compound(20, 44, 32, 80), 0},
                           // 80 on the middle stud reaches over the stud.
                           Case{Compound(20, 24, 80, 44), kMiddleOutPlace},
                           Case{Compound(20, 130, 32, 80), kMiddleInPlace}}) {
    const FitCheck check = CheckFit(test.setup, geometry);
    const SetUpPicture picture = PlacedPicture(test.setup, check, geometry);
    EXPECT_EQ(picture.brokenRules, test.outlined) << FitText(check);
    const std::optional<Point> middle = MiddleStudPosition(check, geometry);
    ASSERT_EQ(picture.positions.has_value(), middle.has_value()) << FitText(check);
    if (!middle) continue;
    EXPECT_EQ(picture.positions->module, 1.5);
    EXPECT_EQ(picture.positions->leadscrew.x, 95);
    EXPECT_EQ(picture.positions->middle.x, middle->x);
    EXPECT_EQ(picture.positions->middle.y, middle->y);
  }
}

}  // namespace
}  // namespace kestrova::chart

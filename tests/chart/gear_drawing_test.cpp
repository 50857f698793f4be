// The set-up's drawing as on the lathe: the stud above the leadscrew, the middle stud where
// the fit puts it, each gear in its plane, and labels beside the gears, never across one.
#include "chart/gear_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kestrova::chart {
namespace {

// Text height in the drawing's own length units, the same ones as the box sizes. The window box
// derives its advance per character from it: 0.62 * 3.5 = 2.17, so a six-character label such as
// "Mi 127" is reckoned 13.02 wide. The label checks measure with these same numbers, so they hold
// for whatever size is set here.
constexpr double kText = 3.5;
constexpr DrawingBox kWindowBox{160, 120, kText, 0.62 * kText};
// The advance per character is 0 here, and the row test expects a drawing without labels from this
// box.
constexpr DrawingBox kThumbnail{13, 8.6, 2.82, 0};

// doc/examples/lathe.toml, and a mini lathe.
const Geometry kExampleLathe{1.5, 110, 50, 130, 12, 14, 127};
// The last value is given for this lathe alone; the example lathe leaves it to its default.
const Geometry kMiniLathe{1, 70, 40, 95, 6, 8, 80, 20};

// A compound train has no idler, so that field is 0.
ShaftSetup Compound(int stud, int middleIn, int middleOut, int leadscrew) {
  return {stud, middleIn, middleOut, 0, leadscrew};
}
// A simple train leaves both gears of the middle pair at 0 and fills the idler instead. An idler
// of 0 is allowed too: it stands for one whose size is not given, and is still drawn.
ShaftSetup Simple(int stud, int idler, int leadscrew) {
  return {stud, 0, 0, idler, leadscrew};
}
// The gears are given in the order the drive passes through them: stud with middleIn, middleOut
// with middle2In, middle2Out with leadscrew.
TwoStudSetup ThreePairs(int stud, int middleIn, int middleOut, int middle2In, int middle2Out,
                        int leadscrew) {
  return {stud, middleIn, middleOut, middle2In, middle2Out, leadscrew};
}
// The two types order their fields differently: here the leadscrew gear comes before the second
// middle pair, so the values cannot be copied across in sequence. The idler is 0, as three pairs
// have none.
ShaftSetup OnShafts(const TwoStudSetup& gears) {
  return {gears.stud,      gears.middleIn,  gears.middleOut, 0,
          gears.leadscrew, gears.middle2In, gears.middle2Out};
}

// Finds a gear by its place, since the list is in painting order and an index would say nothing
// about the place. A missing place records a failure and hands back the first gear, so the test
// runs on; the list must therefore hold at least one gear. The reference is good for as long as
// the drawing is.
const DrawnGear& At(const GearDrawing& drawing, unsigned place) {
  for (const DrawnGear& gear : drawing.gears) {
    if (gear.place == place) return gear;
  }
  ADD_FAILURE() << "no gear at place " << place;
  return drawing.gears.front();
}

double Distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The room a label's text takes: its advance per character and the font's ascent and
// descent about the baseline.
struct Box {
  // Page coordinates, with y growing downwards, so top is the smaller number.
  double left, top, right, bottom;
};
Box TextBox(const DrawnLabel& label, const DrawingBox& box) {
  return {label.baseline.x, label.baseline.y - box.textSize,
          label.baseline.x + box.labelCharWidth * static_cast<double>(label.text.size()),
          label.baseline.y + 0.25 * box.textSize};
}
// Clamping the point to the box gives the box's nearest point. A point inside clamps to itself and
// yields 0, so a gear centred under a label fails the clearance check as surely as one whose rim
// crosses it.
double DistanceToBox(Point p, const Box& b) {
  return Distance(p, {std::clamp(p.x, b.left, b.right), std::clamp(p.y, b.top, b.bottom)});
}
// Shortest distance from p to the stretch between a and b, not to the endless line through them.
// The two ends must differ, as the squared length is the divisor.
double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  // Where p's foot falls along the segment: 0 at a, 1 at b. The clamp keeps a foot beyond either
  // end at that end, so a gear lying past the tip of a leader is measured from the tip.
  const double t =
      std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// Runs the real fit and passes its result on, so the picture has the positions and broken rules
// the program itself would find. A set-up that does not fit still gives a picture.
SetUpPicture OnLathe(const ShaftSetup& setup, const Geometry& geometry) {
  return PlacedPicture(setup, CheckFit(setup, geometry), geometry);
}
// The two-stud fit carries its own set-up, so it is not passed a second time.
SetUpPicture OnLathe(const TwoStudSetup& setup, const Geometry& geometry) {
  return PlacedPicture(FitTwoStuds(setup, geometry), geometry);
}

// One picture and what its drawing must show. The gears are listed for the places in use, so their
// number is also the number of gears expected.
struct DrawingCase {
  const char* name;
  SetUpPicture picture;
  std::map<unsigned, std::pair<int, Plane>> gears;  // teeth drawn and plane, by place
  std::vector<std::string> labels;                  // in any order
};

class SetUpDrawing : public ::testing::TestWithParam<DrawingCase> {};

// Takes a picture through DescribeSetUp and checks the result by geometry alone: sizes, planes,
// room in the window, and clearances between texts and gears. No coordinates are written down, so
// the layout may change freely as long as these rules hold.
TEST_P(SetUpDrawing, StandsAsOnTheLatheWithLabelsBesideTheGears) {
  const DrawingCase& test = GetParam();
  const GearDrawing drawing = DescribeSetUp(test.picture, kWindowBox);
  // Stops here on a wrong count, because the lookups below need gears to be there.
  ASSERT_EQ(drawing.gears.size(), test.gears.size());

  // Tip radii in proportion to teeth + 2, whatever the scale; each gear in its plane.
  const auto& [firstPlace, first] = *test.gears.begin();
  // The size of one tooth's worth of tip radius, read from the drawing itself since the scale is
  // the drawing's to choose. With 20 teeth the radius is 22 units, so a 44 must come out at 46 of
  // them.
  const double unit = At(drawing, firstPlace).tipRadius / (first.first + 2);
  for (const auto& [place, gear] : test.gears) {
    EXPECT_NEAR(At(drawing, place).tipRadius, unit * (gear.first + 2), 1e-9) << place;
    EXPECT_EQ(At(drawing, place).plane, gear.second) << place;
    // PlaneOf must agree with the plane the gear was drawn in, as both answer the same question by
    // separate calls.
    EXPECT_EQ(PlaneOf(place, test.picture.setup), gear.second) << place;
  }
  for (const DrawnGear& gear : drawing.gears) {
    EXPECT_GE(gear.centre.x - gear.tipRadius, -1e-9);
    EXPECT_LE(gear.centre.x + gear.tipRadius, kWindowBox.width + 1e-9);
    EXPECT_GE(gear.centre.y - gear.tipRadius, -1e-9);
    EXPECT_LE(gear.centre.y + gear.tipRadius, kWindowBox.height + 1e-9);
  }
  // The back plane is painted first, so that the front covers it.
  const auto front = std::find_if(drawing.gears.begin(), drawing.gears.end(),
                                  [](const DrawnGear& g) { return g.plane == Plane::kFront; });
  // From the first front gear on, all must be front gears; one back gear after it would be painted
  // over the front.
  EXPECT_TRUE(std::all_of(front, drawing.gears.end(),
                          [](const DrawnGear& g) { return g.plane == Plane::kFront; }));

  // The stud straight above the leadscrew, a middle stud for each pair past the first.
  ASSERT_EQ(drawing.shafts.size(), test.picture.setup.ThreePairs() ? 4u : 3u);
  EXPECT_NEAR(drawing.shafts.front().x, drawing.shafts.back().x, 1e-9);
  // Higher on the page means a smaller y.
  EXPECT_LT(drawing.shafts.front().y, drawing.shafts.back().y);

  std::vector<std::string> texts;
  for (const DrawnLabel& label : drawing.labels) texts.push_back(label.text);
  // Both lists are sorted because the order of the labels is not part of what is promised; a label
  // missing, doubled or misspelt still shows.
  std::sort(texts.begin(), texts.end());
  std::vector<std::string> expected = test.labels;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(texts, expected);

  std::vector<Box> boxes;
  for (const DrawnLabel& label : drawing.labels) boxes.push_back(TextBox(label, kWindowBox));
  // The legend's texts join the labels, so they too must stay in the window and keep off the gears
  // and the other texts. Labels come first, which is how to read the numbers in the failure
  // messages.
  for (const LegendLine& line : drawing.legend) boxes.push_back(TextBox(line.text, kWindowBox));
  for (std::size_t n = 0; n < boxes.size(); ++n) {
    const Box& box = boxes[n];
    EXPECT_GE(box.left, -1e-9);
    EXPECT_GE(box.top, -1e-9);
    EXPECT_LE(box.right, kWindowBox.width + 1e-9);
    EXPECT_LE(box.bottom, kWindowBox.height + 1e-9);
    for (const DrawnGear& gear : drawing.gears) {
      // Measured against the gears of both planes, not just the label's own: text over a gear
      // behind would be as hard to read.
      EXPECT_GE(DistanceToBox(gear.centre, box), gear.tipRadius) << "label " << n;
    }
    // Looking back at earlier boxes compares each pair once and no box with itself.
    for (std::size_t other = 0; other < n; ++other) {
      const Box& b = boxes[other];
      // Two upright boxes are apart when one ends before the other begins, across or down. One of
      // the four being true is enough, and boxes that just touch pass.
      EXPECT_TRUE(box.right <= b.left + 1e-9 || b.right <= box.left + 1e-9 ||
                  box.bottom <= b.top + 1e-9 || b.bottom <= box.top + 1e-9)
          << "labels " << other << " and " << n;
    }
  }
  // A leader starts on its gear's rim and runs outward over no gear.
  for (const DrawnLabel& label : drawing.labels) {
    if (!label.leader) continue;
    // Moves the start a millionth of the way along the leader. On the rim itself inward and
    // outward look alike; after this step a leader of length 10 that runs straight inward is
    // 0.00001 inside the gear, well past the 1e-9 allowed for rounding, while one running outward
    // is clear.
    const Point from{label.leaderFrom.x + 1e-6 * (label.leaderTo.x - label.leaderFrom.x),
                     label.leaderFrom.y + 1e-6 * (label.leaderTo.y - label.leaderFrom.y)};
    for (const DrawnGear& gear : drawing.gears) {
      EXPECT_GE(DistanceToSegment(gear.centre, from, label.leaderTo), gear.tipRadius - 1e-9)
          << label.text;
    }
  }
  // Two planes need a legend; one does not.
  EXPECT_EQ(drawing.legend.size(), test.picture.setup.Compound() ? 2u : 0u);
}

// Pictures without positions test the default layout, those through OnLathe the fitted one. In
// each case meshing gears share a plane: a compound train has its first pair in front and its
// second at the back, and a third pair returns to the front. The idler is looked up at the
// middleIn place, and one of no size is expected at 20 teeth with a label that gives no number.
// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Trains, SetUpDrawing,
    ::testing::Values(DrawingCase{"CompoundInLine",
                                  {Compound(20, 44, 32, 80), std::nullopt, 0},
                                  {{kStudPlace, {20, Plane::kFront}},
                                   {kMiddleInPlace, {44, Plane::kFront}},
                                   {kMiddleOutPlace, {32, Plane::kBack}},
                                   {kLeadscrewPlace, {80, Plane::kBack}}},
                                  {"S 20", "Mi 44", "Mo 32", "L 80"}},
                      DrawingCase{"LargeAndSmallGears",
                                  {Compound(20, 127, 127, 20), std::nullopt, 0},
                                  {{kStudPlace, {20, Plane::kFront}},
                                   {kMiddleInPlace, {127, Plane::kFront}},
                                   {kMiddleOutPlace, {127, Plane::kBack}},
                                   {kLeadscrewPlace, {20, Plane::kBack}}},
                                  {"S 20", "Mi 127", "Mo 127", "L 20"}},
                      DrawingCase{"SimpleWithAnIdlerOfNoSize",
                                  {Simple(20, 0, 60), std::nullopt, 0},
                                  {{kStudPlace, {20, Plane::kFront}},
                                   {kMiddleInPlace, {20, Plane::kFront}},
                                   {kLeadscrewPlace, {60, Plane::kFront}}},
                                  {"S 20", "idler", "L 60"}},
                      DrawingCase{"CompoundOnTheExampleLathe",
                                  OnLathe(Compound(20, 44, 32, 80), kExampleLathe),
                                  {{kStudPlace, {20, Plane::kFront}},
                                   {kMiddleInPlace, {44, Plane::kFront}},
                                   {kMiddleOutPlace, {32, Plane::kBack}},
                                   {kLeadscrewPlace, {80, Plane::kBack}}},
                                  {"S 20", "Mi 44", "Mo 32", "L 80"}},
                      DrawingCase{"SimpleOnTheMiniLathe",
                                  OnLathe(Simple(20, 40, 80), kMiniLathe),
                                  {{kStudPlace, {20, Plane::kFront}},
                                   {kMiddleInPlace, {40, Plane::kFront}},
                                   {kLeadscrewPlace, {80, Plane::kFront}}},
                                  {"S 20", "idler 40", "L 80"}},
                      // The stud gear lies wholly under the 80 on the middle stud: its label stands
                      // clear of both, named by its initial.
                      DrawingCase{"MiddleOutOverTheStud",
                                  OnLathe(Compound(20, 24, 80, 44), kExampleLathe),
                                  {{kStudPlace, {20, Plane::kFront}},
                                   {kMiddleInPlace, {24, Plane::kFront}},
                                   {kMiddleOutPlace, {80, Plane::kBack}},
                                   {kLeadscrewPlace, {44, Plane::kBack}}},
                                  {"S 20", "Mi 24", "Mo 80", "L 44"}},
                      DrawingCase{"LargeGearsOnTheMiniLathe",
                                  OnLathe(Compound(80, 20, 80, 20), kMiniLathe),
                                  {{kStudPlace, {80, Plane::kFront}},
                                   {kMiddleInPlace, {20, Plane::kFront}},
                                   {kMiddleOutPlace, {80, Plane::kBack}},
                                   {kLeadscrewPlace, {20, Plane::kBack}}},
                                  {"S 80", "Mi 20", "Mo 80", "L 20"}},
                      DrawingCase{"ThreePairsWithoutGeometry",
                                  {OnShafts(ThreePairs(20, 40, 30, 50, 25, 60)), std::nullopt, 0},
                                  {{kStudPlace, {20, Plane::kFront}},
                                   {kMiddleInPlace, {40, Plane::kFront}},
                                   {kMiddleOutPlace, {30, Plane::kBack}},
                                   {kMiddle2InPlace, {50, Plane::kBack}},
                                   {kMiddle2OutPlace, {25, Plane::kFront}},
                                   {kLeadscrewPlace, {60, Plane::kFront}}},
                                  {"S 20", "Mi 40", "Mo 30", "M2i 50", "M2o 25", "L 60"}},
                      DrawingCase{"ThreePairsOnTheExampleLathe",
                                  OnLathe(ThreePairs(20, 40, 30, 50, 25, 60), kExampleLathe),
                                  {{kStudPlace, {20, Plane::kFront}},
                                   {kMiddleInPlace, {40, Plane::kFront}},
                                   {kMiddleOutPlace, {30, Plane::kBack}},
                                   {kMiddle2InPlace, {50, Plane::kBack}},
                                   {kMiddle2OutPlace, {25, Plane::kFront}},
                                   {kLeadscrewPlace, {60, Plane::kFront}}},
                                  {"S 20", "Mi 40", "Mo 30", "M2i 50", "M2o 25", "L 60"}},
                      DrawingCase{"ThreePairsOfLargeGearsOnTheMiniLathe",
                                  OnLathe(ThreePairs(60, 20, 60, 30, 60, 20), kMiniLathe),
                                  {{kStudPlace, {60, Plane::kFront}},
                                   {kMiddleInPlace, {20, Plane::kFront}},
                                   {kMiddleOutPlace, {60, Plane::kBack}},
                                   {kMiddle2InPlace, {30, Plane::kBack}},
                                   {kMiddle2OutPlace, {60, Plane::kFront}},
                                   {kLeadscrewPlace, {20, Plane::kFront}}},
                                  {"S 60", "Mi 20", "Mo 60", "M2i 30", "M2o 60", "L 20"}}),
    [](const ::testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

// The shafts stand where the fit puts them, at one scale for lengths and gears, with the
// keep-outs about stud and leadscrew and the reach about the leadscrew.
TEST(SetUpDrawingOnTheLathe, KeepsTheFitsDistances) {
  struct Case {
    ShaftSetup setup;
    Geometry geometry;
  };
  for (const Case& test :
       {Case{Compound(20, 44, 32, 80), kExampleLathe}, Case{Simple(20, 40, 80), kMiniLathe},
        Case{Compound(30, 50, 40, 60), kMiniLathe}}) {
    const FitCheck check = CheckFit(test.setup, test.geometry);
    // The distances are compared for set-ups that fit. A failure here leaves the whole test, not
    // just this case, so later cases do not run.
    ASSERT_TRUE(check.Fits()) << FitText(check);
    const GearDrawing drawing = DescribeSetUp(OnLathe(test.setup, test.geometry), kWindowBox);
    const Point stud = drawing.shafts[0];
    const Point middle = drawing.shafts[1];
    const Point leadscrew = drawing.shafts[2];
    // Page length per length on the machine, taken from the one distance the geometry gives
    // outright. Everything after it must agree with this number, which is what proves that shafts,
    // gears and keep-outs share one scale.
    const double scale = Distance(stud, leadscrew) / test.geometry.studToLeadscrew;
    EXPECT_NEAR(Distance(stud, middle), scale * check.studToMiddle, 1e-9);
    EXPECT_NEAR(Distance(middle, leadscrew), scale * check.middleToLeadscrew, 1e-9);
    EXPECT_NEAR(At(drawing, kStudPlace).tipRadius,
                scale * TipRadius(test.geometry, test.setup.stud), 1e-9);
    EXPECT_GT(middle.x, stud.x);  // to the right, as the fit's two places are mirror images

    // The stud's circle comes first, the leadscrew's second; the checks below rely on that order.
    ASSERT_EQ(drawing.keepOuts.size(), 2u);
    EXPECT_NEAR(Distance(drawing.keepOuts[0].centre, stud), 0, 1e-9);
    EXPECT_NEAR(drawing.keepOuts[0].radius, scale * test.geometry.studKeepOut, 1e-9);
    EXPECT_NEAR(Distance(drawing.keepOuts[1].centre, leadscrew), 0, 1e-9);
    EXPECT_NEAR(drawing.keepOuts[1].radius, scale * test.geometry.leadscrewKeepOut, 1e-9);
    // Every point of the reach's outline on one of its two arcs, the middle stud between.
    ASSERT_FALSE(drawing.reach.empty());
    for (const Point& point : drawing.reach) {
      // Brought back to machine lengths, so that it can be held against the reach as the geometry
      // states it.
      const double radius = Distance(point, leadscrew) / scale;
      EXPECT_TRUE(std::abs(radius - test.geometry.reachMin) < 1e-6 ||
                  std::abs(radius - test.geometry.reachMax) < 1e-6)
          << radius;
    }
  }
}

// Six gears where they stand: the meshing gears touch at their pitch circles, the gears of
// one plane that do not mesh stay apart, and on the lathe both middle studs stand where the
// two-stud fit puts them, with the reach drawn about them both.
TEST(ThreePairDrawing, MeshesAtPitchCirclesAndKeepsOnePlanesGearsApart) {
  struct Case {
    TwoStudSetup setup;
    std::optional<Geometry> geometry;  // none: the default zig-zag, module 1
  };
  for (const Case& test : {Case{ThreePairs(20, 40, 30, 50, 25, 60), kExampleLathe},
                           Case{ThreePairs(60, 20, 60, 30, 60, 20), kMiniLathe},
                           Case{ThreePairs(20, 40, 30, 50, 25, 60), std::nullopt},
                           Case{ThreePairs(80, 20, 80, 30, 60, 20), std::nullopt},
                           Case{ThreePairs(20, 60, 40, 60, 20, 60), std::nullopt}}) {
    const TwoStudSetup& gears = test.setup;
    // Stays empty when the case has no geometry. It decides below which kind of picture is built
    // and whether there are fitted positions to compare with.
    std::optional<TwoStudFit> fit;
    if (test.geometry) {
      fit = FitTwoStuds(gears, *test.geometry);
      ASSERT_TRUE(fit->check.Fits()) << TwoStudFitText(fit->check);
    }
    const SetUpPicture picture =
        fit ? PlacedPicture(*fit, *test.geometry) : SetUpPicture{OnShafts(gears), std::nullopt, 0};
    EXPECT_EQ(picture.brokenRules, 0u);
    const GearDrawing drawing = DescribeSetUp(picture, kWindowBox);
    ASSERT_EQ(drawing.gears.size(), 6u);
    ASSERT_EQ(drawing.shafts.size(), 4u);
    const Point stud = drawing.shafts[0];
    const Point middle = drawing.shafts[1];
    const Point middle2 = drawing.shafts[2];
    const Point leadscrew = drawing.shafts[3];
    const double module = test.geometry ? test.geometry->module : 1;
    // Derived from the stud gear, as a case without geometry has no shaft distance to start from.
    // At module 1 a gear of 20 teeth has a tip radius of 11, so the scale is the drawn radius
    // divided by 11.
    const double scale = At(drawing, kStudPlace).tipRadius / (module * (gears.stud + 2) / 2);
    // The distance between two meshing shafts is the sum of the pitch radii: 20 and 40 teeth at
    // module 1 stand 30 apart, times the scale.
    const auto pitch = [&](int first, int second) { return scale * module * (first + second) / 2; };
    EXPECT_NEAR(stud.x, leadscrew.x, 1e-9);
    EXPECT_LT(stud.y, leadscrew.y);
    EXPECT_NEAR(Distance(stud, middle), pitch(gears.stud, gears.middleIn), 1e-9);
    EXPECT_NEAR(Distance(middle, middle2), pitch(gears.middleOut, gears.middle2In), 1e-9);
    EXPECT_NEAR(Distance(middle2, leadscrew), pitch(gears.middle2Out, gears.leadscrew), 1e-9);
    // Gears that share a middle stud must share its centre, although they lie in different planes.
    for (const auto& [place, shaft] : std::map<unsigned, Point>{{kStudPlace, stud},
                                                                {kMiddleInPlace, middle},
                                                                {kMiddleOutPlace, middle},
                                                                {kMiddle2InPlace, middle2},
                                                                {kMiddle2OutPlace, middle2},
                                                                {kLeadscrewPlace, leadscrew}}) {
      EXPECT_NEAR(Distance(At(drawing, place).centre, shaft), 0, 1e-9) << place;
    }
    // In front, the stud's pair and the leadscrew's pair clear each other, tip to tip.
    for (const unsigned upper : {kStudPlace, kMiddleInPlace}) {
      for (const unsigned lower : {kMiddle2OutPlace, kLeadscrewPlace}) {
        const DrawnGear& a = At(drawing, upper);
        const DrawnGear& b = At(drawing, lower);
        EXPECT_GE(Distance(a.centre, b.centre), a.tipRadius + b.tipRadius - 1e-9)
            << upper << " and " << lower;
      }
    }
    if (!fit) continue;
    // The fit's positions, y upwards from the leadscrew.
    const auto onMachine = [&](Point page) {
      return Point{(page.x - leadscrew.x) / scale, (leadscrew.y - page.y) / scale};
    };
    EXPECT_NEAR(Distance(onMachine(middle), fit->middle), 0, 1e-9);
    EXPECT_NEAR(Distance(onMachine(middle2), fit->middle2), 0, 1e-9);
    EXPECT_NEAR(Distance(onMachine(stud), {0, test.geometry->studToLeadscrew}), 0, 1e-9);
    ASSERT_EQ(drawing.keepOuts.size(), 2u);
    ASSERT_FALSE(drawing.reach.empty());
  }
}

// Each rule of the two-stud fit outlines the gears it is about: a gear's own, both that
// touch, both on a middle stud the banjo cannot reach or place.
TEST(ThreePairDrawing, OutlinesTheGearsOfTheBrokenRule) {
  using enum SixPlace;
  using enum TwoStudRule;
  struct Case {
    TwoStudRule rule;
    SixPlace place;
    SixPlace other;
    PlaceSet outlined;
  };
  // One set-up serves all the cases, and the test above finds that it fits this lathe. The rules
  // are therefore written into the result by hand, which tests the outlining apart from the fit's
  // own reckoning.
  const TwoStudSetup gears = ThreePairs(20, 40, 30, 50, 25, 60);
  // For a rule about one gear the second place is filler and must not be outlined: kGearTooLarge
  // with kStud as the other marks middle2In alone. For the banjo, naming either gear of a stud
  // marks both, and kGearsTouch marks the two places named.
  for (const Case& test : {
           Case{kFits, kStud, kStud, 0},
           Case{kGearTooLarge, kMiddle2In, kStud, kMiddle2InPlace},
           Case{kGearTooSmall, kLeadscrew, kStud, kLeadscrewPlace},
           Case{kBanjoReach, kMiddle2In, kStud, kMiddle2InPlace | kMiddle2OutPlace},
           Case{kBanjoReach, kMiddleIn, kStud, kMiddleInPlace | kMiddleOutPlace},
           Case{kGearHitsStud, kMiddle2Out, kMiddle2Out, kMiddle2OutPlace},
           Case{kGearHitsLeadscrew, kMiddleOut, kMiddleOut, kMiddleOutPlace},
           Case{kGearsTouch, kMiddleIn, kMiddle2Out, kMiddleInPlace | kMiddle2OutPlace},
           Case{kGearsTouch, kStud, kLeadscrew, kStudPlace | kLeadscrewPlace},
           Case{kNoCrossing, kMiddleIn, kStud, kMiddleInPlace | kMiddleOutPlace},
       }) {
    TwoStudFit fit;
    fit.setup = gears;
    fit.check.rule = test.rule;
    fit.check.place = test.place;
    fit.check.other = test.other;
    const SetUpPicture picture = PlacedPicture(fit, kExampleLathe);
    EXPECT_EQ(picture.brokenRules, test.outlined) << TwoStudFitText(fit.check);
    // No angle gave the middle studs a place: they stand in the default zig-zag.
    EXPECT_EQ(picture.positions.has_value(), test.rule == kFits);
    const GearDrawing drawing = DescribeSetUp(picture, kWindowBox);
    for (const DrawnGear& gear : drawing.gears) {
      // Places are bits of a set, so the test is a mask. It works both ways: the gears concerned
      // are marked and the others are not.
      EXPECT_EQ(gear.breaksRule, (test.outlined & gear.place) != 0) << gear.place;
    }
  }
  // A set-up the fit finds too large for the mini lathe, as the fit reports it.
  const TwoStudFit tooLarge = FitTwoStuds(ThreePairs(20, 90, 30, 50, 25, 60), kMiniLathe);
  ASSERT_EQ(tooLarge.check.rule, kGearTooLarge);
  EXPECT_EQ(PlacedPicture(tooLarge, kMiniLathe).brokenRules, kMiddleInPlace);
}

TEST(SetUpDrawingOnTheLathe, OutlinesTheGearThatBreaksTheRule) {
  struct Case {
    ShaftSetup setup;
    FitRule rule;
    PlaceSet outlined;
    // Whether the fit still gives positions. Breaking a rule does not decide this: a gear that
    // hits the stud has a place to be drawn in, while distances that form no triangle leave none,
    // and the picture then has no positions.
    bool placed;
  };
  for (const Case& test : {
           Case{Compound(20, 44, 32, 80), FitRule::kFits, 0, true},
           // 80 on the middle stud reaches over the stud.
           Case{Compound(20, 24, 80, 44), FitRule::kMiddleOutHitsStud, kMiddleOutPlace, true},
           Case{Compound(20, 130, 32, 80), FitRule::kGearTooLarge, kMiddleInPlace, true},
           // 30 + 20 modules is too short a way round for the stud to leadscrew distance.
           Case{Compound(20, 20, 20, 20), FitRule::kNoTriangle, kMiddleInPlace | kMiddleOutPlace,
                false},
       }) {
    const FitCheck check = CheckFit(test.setup, kExampleLathe);
    EXPECT_EQ(check.rule, test.rule) << FitText(check);
    const SetUpPicture picture = OnLathe(test.setup, kExampleLathe);
    EXPECT_EQ(picture.brokenRules, test.outlined) << FitText(check);
    EXPECT_EQ(picture.positions.has_value(), test.placed) << FitText(check);
    const GearDrawing drawing = DescribeSetUp(picture, kWindowBox);
    for (const DrawnGear& gear : drawing.gears) {
      EXPECT_EQ(gear.breaksRule, (test.outlined & gear.place) != 0) << gear.place;
    }
    const std::string svg = GearDrawingSvg(drawing);
    // The stroke must appear in the SVG exactly when a gear is outlined, so no other part of the
    // drawing may use that value.
    EXPECT_EQ(svg.find(kBrokenRuleStroke) != std::string::npos, test.outlined != 0);
  }
}

// In a chart's row the columns beside the drawing name the gears: no labels, keep-outs or
// reach to crowd 13 mm, and the gears as large as the room allows.
TEST(SetUpDrawingInARow, DrawsTheGearsAlone) {
  const GearDrawing drawing =
      DescribeSetUp(OnLathe(Compound(20, 44, 32, 80), kExampleLathe), kThumbnail);
  EXPECT_TRUE(drawing.labels.empty());
  EXPECT_TRUE(drawing.legend.empty());
  EXPECT_TRUE(drawing.keepOuts.empty());
  EXPECT_TRUE(drawing.reach.empty());
  // Starts at the far ends, top at the full height and bottom at 0, so that the first gear
  // replaces both.
  double top = kThumbnail.height;
  double bottom = 0;
  for (const DrawnGear& gear : drawing.gears) {
    top = std::min(top, gear.centre.y - gear.tipRadius);
    bottom = std::max(bottom, gear.centre.y + gear.tipRadius);
  }
  // For this set-up the height is what limits the size, so the gears must fill all 8.6 of it from
  // the highest tip to the lowest.
  EXPECT_NEAR(bottom - top, kThumbnail.height, 1e-9);
  const std::string svg = GearDrawingSvg(drawing);
  EXPECT_EQ(svg.find("<text"), std::string::npos);
  // The drawing keeps the full width of its box even though the gears are limited by height, and
  // states it in millimetres with two decimals.
  EXPECT_NE(svg.find("width=\"13.00mm\""), std::string::npos);
}

}  // namespace
}  // namespace kestrova::chart

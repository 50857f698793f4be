#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/fit.h"
#include "calc/geometry.h"
#include "calc/shaft_setup.h"
#include "calc/two_stud_fit.h"
#include "chart/train_changes.h"

namespace kestrova::chart {

// A set-up's picture as plain shapes in the page's units, y downwards, laid out once here so
// that the charts' SVG and the window's painter cannot draw it differently. It shows the
// gears as the machinist sees them on the lathe: the stud above, the leadscrew below, the
// middle stud beside them.

// Where the shafts stand on the machine in mm, the leadscrew at the origin and the stud at
// (0, stud to leadscrew) above it, y upwards; and what the machine keeps clear around them.
// The second middle stud stands only in a train of three pairs.
struct ShaftPositions {
  double module = 1;
  Point stud;
  Point middle;
  Point leadscrew;
  double studKeepOut = 0;  // 0: not drawn
  double leadscrewKeepOut = 0;
  double reachMin = 0;  // the banjo's reach about the leadscrew; 0 to 0: not drawn
  double reachMax = 0;
  Point middle2;
};

// What to draw: the set-up, and once the machine's geometry is known, where its shafts
// stand and the gears that break a rule of the fit.
struct SetUpPicture {
  ShaftSetup setup;
  // Without: module 1, two pairs' shafts in a line, three pairs' in a zig-zag that keeps
  // the gears of one plane apart where it can.
  std::optional<ShaftPositions> positions;
  PlaceSet brokenRules = 0;  // places of gears outlined as not fitting
};

// The picture of a set-up checked against the machine: the middle stud where the fit puts
// it, and the gear a broken rule is about outlined. A set-up whose middle stud has no place
// keeps the shafts in a line.
SetUpPicture PlacedPicture(const ShaftSetup& setup, const FitCheck& check,
                           const Geometry& geometry);

// A train of three pairs as the two-stud fit leaves it: where it fits, both middle studs
// where the fit puts them; where not, the gears the failed rule is about outlined and the
// shafts in the default zig-zag, as no angle gives them a place.
SetUpPicture PlacedPicture(const TwoStudFit& fit, const Geometry& geometry);

// The room for the picture. With labels, each shaft's gears are named beside them and the
// planes in a legend, and the keep-outs and the banjo's reach are drawn; without, as in a
// chart's row whose columns name the gears, the gears and shafts alone.
struct DrawingBox {
  double width = 34;
  double height = 8.6;
  double textSize = 2.85;        // the labels' font size (one em)
  double labelCharWidth = 0.62;  // a label character's advance at most; 0: no labels
};

// The two planes the gears run in: the stud gear's, and behind it the plane of a compound
// train's middle-out and leadscrew gears, or of a three-pair train's middle-out and
// middle2-in. A simple train runs wholly in the front plane.
enum class Plane { kFront, kBack };
Plane PlaneOf(unsigned place, const ShaftSetup& setup);

struct DrawnGear {
  unsigned place = kStudPlace;  // one place of train_changes.h; the idler is middle-in
  Plane plane = Plane::kFront;
  bool unsized = false;  // an idler not chosen yet, drawn as large as the smaller outer gear
  bool breaksRule = false;
  Point centre;
  double tipRadius = 0;
};

struct DrawnCircle {
  Point centre;
  double radius = 0;
};

// One line of text; a label's first line may have a leader from its gear's rim.
struct DrawnLabel {
  std::string text;
  Point baseline;  // the text's start
  bool leader = false;
  Point leaderFrom;
  Point leaderTo;
};

// A legend's line: a swatch of the plane's colours, and its name.
struct LegendLine {
  Plane plane = Plane::kFront;
  Point swatch;  // the swatch square's top left; its side 0.8 of the text size
  DrawnLabel text;
};

struct GearDrawing {
  DrawingBox box;
  std::vector<Point> reach;           // the banjo's reach as a closed outline; empty: none
  std::vector<DrawnGear> gears;       // in painting order: the back plane, then the front
  std::vector<DrawnCircle> keepOuts;  // around stud and leadscrew
  std::vector<Point> shafts;          // stud, middle stud(s), leadscrew
  double shaftRadius = 0;
  std::vector<DrawnLabel> labels;
  std::vector<LegendLine> legend;  // for a compound train, whose gears run in both planes
};

GearDrawing DescribeSetUp(const SetUpPicture& picture, const DrawingBox& box);

// How both painters colour the planes: the back plane lighter and seen through the front
// one, with its outlines dashed where a front gear covers them.
inline constexpr const char* kFrontPlaneFill = "#f2c58a";
inline constexpr double kFrontPlaneOpacity = 0.8;
inline constexpr const char* kFrontPlaneStroke = "#000000";
inline constexpr const char* kBackPlaneFill = "#8fb8e0";
inline constexpr double kBackPlaneOpacity = 0.55;
inline constexpr const char* kBackPlaneStroke = "#1f4f86";
inline constexpr const char* kBrokenRuleStroke = "#d00000";
inline constexpr const char* kKeepOutStroke = "#555555";
inline constexpr const char* kReachFill = "#ececec";
inline constexpr const char* kReachStroke = "#9a9a9a";
inline constexpr const char* kLabelLeaderStroke = "#777777";

// The picture as an SVG element whose user unit is the box's unit, styled on its own so
// that it reads the same inline in the HTML chart or saved as a file.
std::string GearDrawingSvg(const GearDrawing& drawing);

}  // namespace kestrova::chart

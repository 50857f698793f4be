#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/fit.h"
#include "calc/geometry.h"
#include "calc/shaft_setup.h"
#include "chart/train_changes.h"

namespace kestrova::chart {

// A set-up's picture as plain shapes in millimetres of the page, y downwards, so that the
// HTML chart's SVG and the window's painter draw the same thing.

// Where the shafts stand on the machine, in mm, with the module that sizes the gears.
struct ShaftPositions {
  double module = 1;
  Point stud;
  Point middle;
  Point leadscrew;
};

// What to draw: the set-up, and once the machine's geometry is known, where its shafts
// stand and the gears that break a rule of the fit.
struct SetUpPicture {
  ShaftSetup setup;
  std::optional<ShaftPositions> positions;  // without: the shafts in a line, module 1
  PlaceSet brokenRules = 0;                 // places of gears outlined as not fitting
};

// The picture of a set-up checked against the machine: the shafts where the fit puts
// them, and the gear a broken rule is about outlined. A set-up whose middle stud has no
// place keeps the shafts in a line.
SetUpPicture PlacedPicture(const ShaftSetup& setup, const FitCheck& check,
                           const Geometry& geometry);

// The room for the picture: the gears to scale on the left, a key naming the shafts and
// their gears on the right, each key line joined to its shaft by a leader line; no key
// where its width is 0.
struct DrawingBox {
  double width = 34;
  double height = 8.6;
  double textSize = 2.85;  // the key's font size, which also sets its line spacing
  double keyWidth = 15;
};

struct DrawnGear {
  unsigned place = kStudPlace;  // one place of train_changes.h; the idler is middle-in
  bool driver = false;
  bool idler = false;
  bool breaksRule = false;
  Point centre;
  double tipRadius = 0;
};

struct DrawnLabel {
  std::string text;
  Point baseline;  // the text's start
  Point leaderFrom;
  Point leaderTo;
};

struct GearDrawing {
  DrawingBox box;
  std::vector<DrawnGear> gears;  // in painting order: a larger gear under a smaller one
  std::vector<Point> shafts;     // stud, middle stud, leadscrew
  std::vector<DrawnLabel> labels;
};

GearDrawing DescribeSetUp(const SetUpPicture& picture, const DrawingBox& box);

// The picture as an inline SVG element whose user unit is a millimetre.
std::string GearDrawingSvg(const GearDrawing& drawing);

}  // namespace kestrova::chart

#include "chart/gear_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace kestrova::chart {

namespace {

// The teeth to draw by place. An idler not chosen yet is drawn as large as the smaller
// outer gear.
struct DrawnTeeth {
  bool simple = false;
  bool idlerUnsized = false;
  std::int32_t stud = 0;
  std::int32_t middleIn = 0;
  std::int32_t middleOut = 0;
  std::int32_t leadscrew = 0;
  std::int32_t middle2In = 0;  // 0 but in a train of three pairs
  std::int32_t middle2Out = 0;
};

DrawnTeeth ByPlace(const ShaftSetup& setup) {
  if (!setup.Compound()) {
    const bool unsized = setup.idler <= 0;
    const std::int32_t idler = unsized ? std::min(setup.stud, setup.leadscrew) : setup.idler;
    return {true, unsized, setup.stud, idler, 0, setup.leadscrew};
  }
  return {false,           false,           setup.stud,      setup.middleIn,
          setup.middleOut, setup.leadscrew, setup.middle2In, setup.middle2Out};
}

// The shafts in a line, the stud on top, the middle stud swung in line between it and the
// leadscrew.
ShaftPositions InLine(const DrawnTeeth& teeth) {
  const double toMiddle = (teeth.stud + teeth.middleIn) / 2.0;
  const double toLeadscrew =
      ((teeth.simple ? teeth.middleIn : teeth.middleOut) + teeth.leadscrew) / 2.0;
  ShaftPositions line;
  line.stud = {0, toMiddle + toLeadscrew};
  line.middle = {0, toLeadscrew};
  return line;
}

// A three-pair train's shafts where the two-stud fit finds them room on a banjo of module
// 1 that reaches anywhere and keeps nothing out, the stud a fraction of the chain's length
// above the leadscrew: the fit's rules keep the gears of one plane apart, and the picture
// reads as a banjo. Where no fraction gives room, the shafts in a line, which holds the
// gears that do not mesh as far apart as any arrangement can.
ShaftPositions ZigZag(const DrawnTeeth& teeth) {
  const TwoStudSetup setup{teeth.stud,      teeth.middleIn,   teeth.middleOut,
                           teeth.middle2In, teeth.middle2Out, teeth.leadscrew};
  const double toMiddle = (teeth.stud + teeth.middleIn) / 2.0;
  const double toMiddle2 = (teeth.middleOut + teeth.middle2In) / 2.0;
  const double toLeadscrew = (teeth.middle2Out + teeth.leadscrew) / 2.0;
  const double chain = toMiddle + toMiddle2 + toLeadscrew;
  ShaftPositions at;
  for (const double fraction : {0.7, 0.55, 0.85, 0.4}) {
    const Geometry anywhere{.module = 1,
                            .studToLeadscrew = fraction * chain,
                            .reachMax = chain,
                            .largestGear = std::numeric_limits<int>::max()};
    const TwoStudFit fit = FitTwoStuds(setup, anywhere);
    if (!fit.check.Fits()) continue;
    at.stud = {0, anywhere.studToLeadscrew};
    at.middle = fit.middle;
    at.middle2 = fit.middle2;
    return at;
  }
  at.stud = {0, chain};
  at.middle = {0, toMiddle2 + toLeadscrew};
  at.middle2 = {0, toLeadscrew};
  return at;
}

ShaftPositions Unplaced(const DrawnTeeth& teeth) {
  return teeth.middle2Out != 0 ? ZigZag(teeth) : InLine(teeth);
}

// The places of the gears a broken rule of the two-stud fit is about: a gear's own, or
// both gears of the middle stud that stands out of reach or has no place.
PlaceSet BrokenPlaces(const TwoStudCheck& check) {
  static constexpr std::array<PlaceSet, kPlaceCount> kBySixPlace{kStudPlace,       kMiddleInPlace,
                                                                 kMiddleOutPlace,  kMiddle2InPlace,
                                                                 kMiddle2OutPlace, kLeadscrewPlace};
  const auto bit = [](SixPlace place) { return kBySixPlace.at(static_cast<std::size_t>(place)); };
  switch (check.rule) {
    case TwoStudRule::kFits:
      return 0;
    case TwoStudRule::kGearTooLarge:
    case TwoStudRule::kGearTooSmall:
    case TwoStudRule::kGearHitsStud:
    case TwoStudRule::kGearHitsLeadscrew:
      return bit(check.place);
    case TwoStudRule::kGearsTouch:
      return bit(check.place) | bit(check.other);
    case TwoStudRule::kBanjoReach:
    case TwoStudRule::kNoCrossing:
      return check.place == SixPlace::kMiddle2In || check.place == SixPlace::kMiddle2Out
                 ? kMiddle2InPlace | kMiddle2OutPlace
                 : kMiddleInPlace | kMiddleOutPlace;
  }
  return 0;
}

// The places of the gears a broken rule is about.
PlaceSet BrokenPlaces(const ShaftSetup& setup, const FitCheck& check) {
  const bool compound = setup.Compound();
  switch (check.rule) {
    case FitRule::kFits:
      return 0;
    case FitRule::kNoIdler:
      return kMiddleInPlace;
    case FitRule::kGearTooLarge:
    case FitRule::kGearTooSmall: {
      PlaceSet places = 0;
      const std::array<std::pair<int, unsigned>, 4> gears{{{setup.stud, kStudPlace},
                                                           {setup.MiddleInPlace(), kMiddleInPlace},
                                                           {setup.middleOut, kMiddleOutPlace},
                                                           {setup.leadscrew, kLeadscrewPlace}}};
      for (const auto& [teeth, place] : gears) {
        if (teeth == check.gear) places |= place;
      }
      return places;
    }
    case FitRule::kNoTriangle:
    case FitRule::kBanjoReach:
      return compound ? kMiddleInPlace | kMiddleOutPlace : kMiddleInPlace;
    case FitRule::kMiddleOutHitsStud:
      return kMiddleOutPlace;
    case FitRule::kMiddleInHitsLeadscrew:
      return kMiddleInPlace;
    case FitRule::kStudGearHitsLeadscrew:
      return kStudPlace;
    case FitRule::kLeadscrewGearHitsStud:
      return kLeadscrewPlace;
    case FitRule::kOuterGearsTouch:
      return kStudPlace | kLeadscrewPlace;
  }
  return 0;
}

Point Plus(Point a, Point b) {
  return {a.x + b.x, a.y + b.y};
}
Point Minus(Point a, Point b) {
  return {a.x - b.x, a.y - b.y};
}
Point Times(double k, Point a) {
  return {k * a.x, k * a.y};
}
double Length(Point a) {
  return std::hypot(a.x, a.y);
}

struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Rect Grown(const Rect& r, double by) {
  return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// Whether the rectangle comes within the circle.
bool Overlap(const Rect& r, const DrawnCircle& circle) {
  const double x = std::clamp(circle.centre.x, r.left, r.right);
  const double y = std::clamp(circle.centre.y, r.top, r.bottom);
  return Length(Minus({x, y}, circle.centre)) < circle.radius;
}

// Whether the segment from a to b comes within the circle.
bool Crosses(Point a, Point b, const DrawnCircle& circle) {
  const Point d = Minus(b, a);
  const double length2 = d.x * d.x + d.y * d.y;
  const Point toCentre = Minus(circle.centre, a);
  const double t =
      length2 > 0 ? std::clamp((toCentre.x * d.x + toCentre.y * d.y) / length2, 0.0, 1.0) : 0.0;
  return Length(Minus(Plus(a, Times(t, d)), circle.centre)) < circle.radius;
}

// The shapes in the machine's mm, y upwards, before they are scaled into the box.
struct MachineShapes {
  std::vector<DrawnGear> gears;
  std::vector<DrawnCircle> keepOuts;
  std::vector<Point> shafts;
  std::vector<Point> reach;
};

// The banjo's reach: the band between the least and greatest distance from the leadscrew,
// on the middle studs' side, from a little below level to a little past the stud.
std::vector<Point> ReachOutline(const ShaftPositions& at, bool threePairs) {
  if (at.reachMax <= 0 || at.reachMax < at.reachMin) return {};
  const auto bearing = [&at](Point middle) {
    return std::atan2(middle.y - at.leadscrew.y, middle.x - at.leadscrew.x);
  };
  const double degree = std::numbers::pi / 180;
  double from = std::min(-20 * degree, bearing(at.middle) - 15 * degree);
  double to = std::max(105 * degree, bearing(at.middle) + 15 * degree);
  if (threePairs) {
    from = std::min(from, bearing(at.middle2) - 15 * degree);
    to = std::max(to, bearing(at.middle2) + 15 * degree);
  }
  constexpr int kSteps = 48;
  std::vector<Point> outline;
  for (int n = 0; n <= kSteps; ++n) {
    const double angle = from + (to - from) * n / kSteps;
    outline.push_back(Plus(at.leadscrew, Times(at.reachMax, {std::cos(angle), std::sin(angle)})));
  }
  for (int n = kSteps; n >= 0; --n) {
    const double angle = from + (to - from) * n / kSteps;
    outline.push_back(Plus(at.leadscrew, Times(at.reachMin, {std::cos(angle), std::sin(angle)})));
  }
  return outline;
}

MachineShapes Shapes(const SetUpPicture& picture, bool detailed) {
  const DrawnTeeth teeth = ByPlace(picture.setup);
  const ShaftPositions at = picture.positions ? *picture.positions : Unplaced(teeth);
  const auto tip = [&at](std::int32_t count) { return at.module * (count + 2) / 2.0; };
  MachineShapes shapes;
  const auto add = [&](unsigned place, std::int32_t count, Point centre) {
    shapes.gears.push_back({place, PlaneOf(place, picture.setup),
                            place == kMiddleInPlace && teeth.idlerUnsized,
                            (picture.brokenRules & place) != 0, centre, tip(count)});
  };
  add(kStudPlace, teeth.stud, at.stud);
  add(kMiddleInPlace, teeth.middleIn, at.middle);
  if (!teeth.simple) add(kMiddleOutPlace, teeth.middleOut, at.middle);
  const bool threePairs = teeth.middle2Out != 0;
  if (threePairs) {
    add(kMiddle2InPlace, teeth.middle2In, at.middle2);
    add(kMiddle2OutPlace, teeth.middle2Out, at.middle2);
  }
  add(kLeadscrewPlace, teeth.leadscrew, at.leadscrew);
  // The back plane first, so that the front covers it; in each a larger gear under a
  // smaller one, which stays visible on top of it.
  std::stable_sort(shapes.gears.begin(), shapes.gears.end(),
                   [](const DrawnGear& a, const DrawnGear& b) {
                     if (a.plane != b.plane) return a.plane == Plane::kBack;
                     return a.tipRadius > b.tipRadius;
                   });
  shapes.shafts = threePairs ? std::vector<Point>{at.stud, at.middle, at.middle2, at.leadscrew}
                             : std::vector<Point>{at.stud, at.middle, at.leadscrew};
  if (detailed) {
    if (at.studKeepOut > 0) shapes.keepOuts.push_back({at.stud, at.studKeepOut});
    if (at.leadscrewKeepOut > 0) shapes.keepOuts.push_back({at.leadscrew, at.leadscrewKeepOut});
    shapes.reach = ReachOutline(at, threePairs);
  }
  return shapes;
}

std::string Teeth(std::int32_t count) {
  return std::to_string(count);
}

// A shaft's label: the place initials of the chart's Changes column and the teeth; a
// middle stud's two gears on two lines, in the order the train runs.
struct LabelBlock {
  std::vector<std::string> lines;
  unsigned anchor = kStudPlace;  // the gear it stands beside: a middle stud's larger
};

std::vector<LabelBlock> LabelBlocks(const ShaftSetup& setup) {
  std::vector<LabelBlock> blocks{{{"S " + Teeth(setup.stud)}, kStudPlace},
                                 {{"L " + Teeth(setup.leadscrew)}, kLeadscrewPlace}};
  if (setup.Compound()) {
    blocks.push_back({{"Mi " + Teeth(setup.middleIn), "Mo " + Teeth(setup.middleOut)},
                      setup.middleIn >= setup.middleOut ? kMiddleInPlace : kMiddleOutPlace});
    if (setup.ThreePairs()) {
      blocks.push_back({{"M2i " + Teeth(setup.middle2In), "M2o " + Teeth(setup.middle2Out)},
                        setup.middle2In >= setup.middle2Out ? kMiddle2InPlace : kMiddle2OutPlace});
    }
  } else {
    blocks.push_back({{setup.idler > 0 ? "idler " + Teeth(setup.idler) : "idler"}, kMiddleInPlace});
  }
  return blocks;
}

// Lays the shapes into the box at a scale, labels and legend beside them; false where one
// finds no room.
class Layout {
 public:
  Layout(const SetUpPicture& picture, const DrawingBox& box, const MachineShapes& shapes)
      : picture_(picture), box_(box), shapes_(shapes) {}

  bool Place(double shrink, GearDrawing& drawing) const {
    drawing = GearDrawing{box_, {}, shapes_.gears, shapes_.keepOuts, shapes_.shafts, 0, {}, {}};
    Scale(shrink, drawing);
    // Small beside the text, and within the smallest gear.
    drawing.shaftRadius = box_.textSize * 0.18;
    for (const DrawnGear& gear : drawing.gears) {
      drawing.shaftRadius = std::min(drawing.shaftRadius, gear.tipRadius / 5);
    }
    if (box_.labelCharWidth <= 0) return true;
    std::vector<Rect> taken;
    Point sum{0, 0};
    for (const Point& shaft : drawing.shafts) sum = Plus(sum, shaft);
    const Point centroid = Times(1.0 / static_cast<double>(drawing.shafts.size()), sum);
    for (const LabelBlock& block : LabelBlocks(picture_.setup)) {
      if (!PlaceBlock(block, centroid, drawing, taken)) return false;
    }
    return !picture_.setup.Compound() || PlaceLegend(drawing, taken);
  }

 private:
  double LineStep() const { return box_.textSize * 1.25; }
  double Gap() const { return box_.textSize * 0.3; }

  Rect Size(const std::vector<std::string>& lines) const {
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    return {0, 0, box_.labelCharWidth * static_cast<double>(longest),
            LineStep() * static_cast<double>(lines.size())};
  }

  // Whether a label's room keeps off every gear, keep-out and other label, inside the box.
  bool Free(const Rect& rect, const GearDrawing& drawing, const std::vector<Rect>& taken) const {
    if (rect.left < 0 || rect.top < 0 || rect.right > box_.width || rect.bottom > box_.height) {
      return false;
    }
    const Rect clear = Grown(rect, box_.textSize * 0.12);
    for (const DrawnGear& gear : drawing.gears) {
      if (Overlap(clear, DrawnCircle{gear.centre, gear.tipRadius})) return false;
    }
    for (const DrawnCircle& keepOut : drawing.keepOuts) {
      if (Overlap(clear, keepOut)) return false;
    }
    return std::none_of(taken.begin(), taken.end(),
                        [&clear](const Rect& other) { return Overlap(clear, other); });
  }

  void Scale(double shrink, GearDrawing& drawing) const {
    double left = std::numeric_limits<double>::max();
    double bottom = left;
    double right = std::numeric_limits<double>::lowest();
    double top = right;
    const auto cover = [&](Point centre, double radius) {
      left = std::min(left, centre.x - radius);
      right = std::max(right, centre.x + radius);
      bottom = std::min(bottom, centre.y - radius);
      top = std::max(top, centre.y + radius);
    };
    for (const DrawnGear& gear : drawing.gears) cover(gear.centre, gear.tipRadius);
    for (const DrawnCircle& keepOut : drawing.keepOuts) cover(keepOut.centre, keepOut.radius);
    for (const Point& point : shapes_.reach) cover(point, 0);
    const double scale =
        shrink * std::min(box_.width / (right - left), box_.height / (top - bottom));
    const double offsetX = (box_.width - scale * (right - left)) / 2 - scale * left;
    const double offsetY = (box_.height - scale * (top - bottom)) / 2 + scale * top;
    // The machine's y runs up, the page's down.
    const auto place = [&](Point p) { return Point{offsetX + scale * p.x, offsetY - scale * p.y}; };
    for (DrawnGear& gear : drawing.gears) {
      gear.centre = place(gear.centre);
      gear.tipRadius *= scale;
    }
    for (DrawnCircle& keepOut : drawing.keepOuts) {
      keepOut.centre = place(keepOut.centre);
      keepOut.radius *= scale;
    }
    for (Point& shaft : drawing.shafts) shaft = place(shaft);
    for (const Point& point : shapes_.reach) drawing.reach.push_back(place(point));
  }

  // Tries the places around the block's gear, those facing away from the other shafts
  // first, nearest the rim first. A label off the rim gets a leader where one crosses no
  // gear; a gear covered by another is named by its label's initial alone.
  bool PlaceBlock(const LabelBlock& block, Point centroid, GearDrawing& drawing,
                  std::vector<Rect>& taken) const {
    const auto gear =
        std::find_if(drawing.gears.begin(), drawing.gears.end(),
                     [&block](const DrawnGear& g) { return g.place == block.anchor; });
    const Point centre = gear->centre;
    const double radius = gear->tipRadius;
    const Point outward = Minus(centre, centroid);
    const double facing = Length(outward) > 0 ? std::atan2(outward.y, outward.x) : 0;
    constexpr int kDirections = 24;
    std::array<double, kDirections> angles{};
    for (std::size_t n = 0; n < angles.size(); ++n) {
      angles[n] = 2 * std::numbers::pi * static_cast<double>(n) / kDirections;
    }
    const auto away = [facing](double angle) {
      return std::abs(std::remainder(angle - facing, 2 * std::numbers::pi));
    };
    std::stable_sort(angles.begin(), angles.end(),
                     [&away](double a, double b) { return away(a) < away(b) - 1e-12; });
    const Rect size = Size(block.lines);
    const double farthest = std::hypot(box_.width, box_.height);
    for (int step = 0; radius + Gap() * (1 + 1.5 * step) < farthest; ++step) {
      for (const double angle : angles) {
        const Point direction{std::cos(angle), std::sin(angle)};
        const Point rim = Plus(centre, Times(radius, direction));
        const Point at = Plus(centre, Times(radius + Gap() * (1 + 1.5 * step), direction));
        // The room touches `at` on its side facing the gear.
        const double most = std::max(std::abs(direction.x), std::abs(direction.y));
        const Point middle{at.x + size.right / 2 * direction.x / most,
                           at.y + size.bottom / 2 * direction.y / most};
        const Rect rect{middle.x - size.right / 2, middle.y - size.bottom / 2,
                        middle.x + size.right / 2, middle.y + size.bottom / 2};
        if (!Free(rect, drawing, taken)) continue;
        const bool leader =
            step > 0 &&
            std::none_of(drawing.gears.begin(), drawing.gears.end(), [&](const DrawnGear& other) {
              return other.place != block.anchor &&
                     Crosses(rim, at, {other.centre, other.tipRadius});
            });
        for (std::size_t line = 0; line < block.lines.size(); ++line) {
          drawing.labels.push_back(
              {block.lines[line],
               {rect.left, rect.top + box_.textSize + LineStep() * static_cast<double>(line)},
               leader && line == 0,
               rim,
               at});
        }
        taken.push_back(rect);
        return true;
      }
    }
    return false;
  }

  // The legend in the first free corner.
  bool PlaceLegend(GearDrawing& drawing, std::vector<Rect>& taken) const {
    const std::array<const char*, 2> names{"front plane", "back plane"};
    const Rect size = Size({names[0], names[1]});
    const double width = size.right + box_.textSize * 1.4;
    for (const Point corner : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) {
      const double left = corner.x * (box_.width - width);
      const double top = corner.y * (box_.height - size.bottom);
      const Rect rect{left, top, left + width, top + size.bottom};
      if (!Free(rect, drawing, taken)) continue;
      for (std::size_t line = 0; line < names.size(); ++line) {
        const double lineTop = top + LineStep() * static_cast<double>(line);
        drawing.legend.push_back(
            {line == 0 ? Plane::kFront : Plane::kBack,
             {left, lineTop + box_.textSize * 0.25},
             {names[line], {left + box_.textSize * 1.4, lineTop + box_.textSize}, false, {}, {}}});
      }
      taken.push_back(rect);
      return true;
    }
    return false;
  }

  const SetUpPicture& picture_;
  const DrawingBox& box_;
  const MachineShapes& shapes_;
};

}  // namespace

Plane PlaneOf(unsigned place, const ShaftSetup& setup) {
  if (!setup.Compound()) return Plane::kFront;
  if (setup.ThreePairs()) {
    return place == kMiddleOutPlace || place == kMiddle2InPlace ? Plane::kBack : Plane::kFront;
  }
  return place == kMiddleOutPlace || place == kLeadscrewPlace ? Plane::kBack : Plane::kFront;
}

SetUpPicture PlacedPicture(const ShaftSetup& setup, const FitCheck& check,
                           const Geometry& geometry) {
  SetUpPicture picture{setup, std::nullopt, BrokenPlaces(setup, check)};
  if (const std::optional<Point> middle = MiddleStudPosition(check, geometry)) {
    // The fit's place has the stud at its origin and the leadscrew along x; turned a
    // quarter about the leadscrew, the stud stands above it and the middle stud to the right.
    const double sl = geometry.studToLeadscrew;
    picture.positions = ShaftPositions{geometry.module,
                                       {0, sl},
                                       {middle->y, sl - middle->x},
                                       {0, 0},
                                       geometry.studKeepOut,
                                       geometry.leadscrewKeepOut,
                                       geometry.reachMin,
                                       geometry.reachMax,
                                       {}};
  }
  return picture;
}

SetUpPicture PlacedPicture(const TwoStudFit& fit, const Geometry& geometry) {
  const TwoStudSetup& gears = fit.setup;
  SetUpPicture picture{{.stud = gears.stud,
                        .middleIn = gears.middleIn,
                        .middleOut = gears.middleOut,
                        .leadscrew = gears.leadscrew,
                        .middle2In = gears.middle2In,
                        .middle2Out = gears.middle2Out},
                       std::nullopt,
                       BrokenPlaces(fit.check)};
  if (fit.check.Fits()) {
    // The fit already stands the leadscrew at the origin and the stud above it.
    picture.positions = ShaftPositions{
        geometry.module,      {0, geometry.studToLeadscrew}, fit.middle,        {0, 0},
        geometry.studKeepOut, geometry.leadscrewKeepOut,     geometry.reachMin, geometry.reachMax,
        fit.middle2};
  }
  return picture;
}

GearDrawing DescribeSetUp(const SetUpPicture& picture, const DrawingBox& box) {
  const MachineShapes shapes = Shapes(picture, box.labelCharWidth > 0);
  const Layout layout(picture, box, shapes);
  GearDrawing drawing;
  // Smaller until every label has room; past that the labels take what they found.
  double shrink = 1;
  for (int attempt = 0; attempt < 16; ++attempt, shrink *= 0.9) {
    if (layout.Place(shrink, drawing)) return drawing;
  }
  return drawing;
}

}  // namespace kestrova::chart

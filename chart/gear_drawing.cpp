#include "chart/gear_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kestrova::chart {

namespace {

// The teeth to draw by place. An idler not chosen yet is drawn as large as the smaller
// outer gear.
struct DrawnTeeth {
  bool simple = false;
  std::int32_t stud = 0;
  std::int32_t middleIn = 0;
  std::int32_t middleOut = 0;
  std::int32_t leadscrew = 0;
};

DrawnTeeth ByPlace(const ShaftSetup& setup) {
  if (!setup.Compound()) {
    const std::int32_t idler =
        setup.idler > 0 ? setup.idler : std::min(setup.stud, setup.leadscrew);
    return {true, setup.stud, idler, 0, setup.leadscrew};
  }
  return {false, setup.stud, setup.middleIn, setup.middleOut, setup.leadscrew};
}

// The shafts in a line, as if the middle stud were swung out as far as it goes.
ShaftPositions InLine(const DrawnTeeth& teeth) {
  const double toMiddle = (teeth.stud + teeth.middleIn) / 2.0;
  const double toLeadscrew =
      ((teeth.simple ? teeth.middleIn : teeth.middleOut) + teeth.leadscrew) / 2.0;
  return {1, {0, 0}, {toMiddle, 0}, {toMiddle + toLeadscrew, 0}};
}

// The positions turned about the stud so that the leadscrew lies to its right.
ShaftPositions Levelled(const ShaftPositions& positions) {
  const double dx = positions.leadscrew.x - positions.stud.x;
  const double dy = positions.leadscrew.y - positions.stud.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return positions;
  const double c = dx / length;
  const double s = dy / length;
  const auto turn = [&](Point p) {
    const double x = p.x - positions.stud.x;
    const double y = p.y - positions.stud.y;
    return Point{c * x + s * y, -s * x + c * y};
  };
  return {positions.module, turn(positions.stud), turn(positions.middle),
          turn(positions.leadscrew)};
}

std::string KeyText(char shaft, const ShaftSetup& setup) {
  const std::string name(1, shaft);
  switch (shaft) {
    case 'S':
      return name + " " + std::to_string(setup.stud);
    case 'L':
      return name + " " + std::to_string(setup.leadscrew);
    default:
      if (!setup.Compound()) {
        return setup.idler > 0 ? name + " " + std::to_string(setup.idler) + " idler"
                               : name + " idler";
      }
      return name + " " + std::to_string(setup.middleIn) + "/" + std::to_string(setup.middleOut);
  }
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

}  // namespace

SetUpPicture PlacedPicture(const ShaftSetup& setup, const FitCheck& check,
                           const Geometry& geometry) {
  SetUpPicture picture{setup, std::nullopt, BrokenPlaces(setup, check)};
  if (const std::optional<Point> middle = MiddleStudPosition(check, geometry)) {
    picture.positions =
        ShaftPositions{geometry.module, {0, 0}, *middle, {geometry.studToLeadscrew, 0}};
  }
  return picture;
}

GearDrawing DescribeSetUp(const SetUpPicture& picture, const DrawingBox& box) {
  const DrawnTeeth teeth = ByPlace(picture.setup);
  const ShaftPositions at = Levelled(picture.positions.value_or(InLine(teeth)));
  const auto tip = [&at](std::int32_t count) { return at.module * (count + 2) / 2.0; };

  GearDrawing drawing{box, {}, {at.stud, at.middle, at.leadscrew}, {}};
  const auto add = [&](unsigned place, bool driver, std::int32_t count, Point centre) {
    drawing.gears.push_back({place, driver, teeth.simple && place == kMiddleInPlace,
                             (picture.brokenRules & place) != 0, centre, tip(count)});
  };
  add(kStudPlace, true, teeth.stud, at.stud);
  add(kMiddleInPlace, false, teeth.middleIn, at.middle);
  if (!teeth.simple) add(kMiddleOutPlace, true, teeth.middleOut, at.middle);
  add(kLeadscrewPlace, false, teeth.leadscrew, at.leadscrew);
  std::stable_sort(
      drawing.gears.begin(), drawing.gears.end(),
      [](const DrawnGear& a, const DrawnGear& b) { return a.tipRadius > b.tipRadius; });

  // Scale the gears into the room left of the key, centred.
  double left = std::numeric_limits<double>::max();
  double top = left;
  double right = std::numeric_limits<double>::lowest();
  double bottom = right;
  for (const DrawnGear& gear : drawing.gears) {
    left = std::min(left, gear.centre.x - gear.tipRadius);
    right = std::max(right, gear.centre.x + gear.tipRadius);
    top = std::min(top, gear.centre.y - gear.tipRadius);
    bottom = std::max(bottom, gear.centre.y + gear.tipRadius);
  }
  const bool keyed = box.keyWidth > 0;
  const double gap = keyed ? box.textSize / 2 : 0;
  const double roomWidth = box.width - box.keyWidth - gap;
  const double scale = std::min(roomWidth / (right - left), box.height / (bottom - top));
  const double offsetX = (roomWidth - scale * (right - left)) / 2 - scale * left;
  const double offsetY = (box.height - scale * (bottom - top)) / 2 - scale * top;
  const auto place = [&](Point p) { return Point{offsetX + scale * p.x, offsetY + scale * p.y}; };
  for (DrawnGear& gear : drawing.gears) {
    gear.centre = place(gear.centre);
    gear.tipRadius *= scale;
  }
  for (Point& shaft : drawing.shafts) shaft = place(shaft);

  if (!keyed) return drawing;
  // The key: one line per shaft, top to bottom in the shafts' order down the picture, so
  // that the leader lines do not cross.
  std::array<std::size_t, 3> order{0, 1, 2};
  std::stable_sort(order.begin(), order.end(), [&drawing](std::size_t a, std::size_t b) {
    return drawing.shafts[a].y < drawing.shafts[b].y;
  });
  const double step = std::min(box.textSize * 1.05, box.height / 3);
  const double keyTop = (box.height - 3 * step) / 2;
  const double keyX = box.width - box.keyWidth;
  for (std::size_t line = 0; line < order.size(); ++line) {
    const std::size_t shaft = order[line];
    const double middle = keyTop + step * (static_cast<double>(line) + 0.5);
    drawing.labels.push_back({KeyText("SML"[shaft], picture.setup),
                              {keyX, middle + box.textSize * 0.35},
                              drawing.shafts[shaft],
                              {keyX - gap / 2, middle}});
  }
  return drawing;
}

}  // namespace kestrova::chart

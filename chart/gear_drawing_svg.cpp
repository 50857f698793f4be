#include <string_view>

#include "chart/escapes.h"
#include "chart/fixed_number.h"
#include "chart/gear_drawing.h"

namespace kestrova::chart {

namespace {

std::string Number(double value) {
  return FixedNumber(value, 2);
}

std::string Attribute(std::string_view name, double value) {
  return " " + std::string(name) + "=\"" + Number(value) + "\"";
}

std::string Circle(Point centre, double radius, const std::string& style) {
  return "<circle" + Attribute("cx", centre.x) + Attribute("cy", centre.y) +
         Attribute("r", radius) + " style=\"" + style + "\"/>";
}

std::string Fill(Plane plane) {
  return plane == Plane::kBack
             ? std::string("fill:") + kBackPlaneFill + ";fill-opacity:" + Number(kBackPlaneOpacity)
             : std::string("fill:") + kFrontPlaneFill +
                   ";fill-opacity:" + Number(kFrontPlaneOpacity);
}

std::string Stroke(const char* colour, double width) {
  return std::string("stroke:") + colour + ";stroke-width:" + Number(width);
}

std::string Dashes(double line) {
  return ";stroke-dasharray:" + Number(4 * line) + " " + Number(3 * line);
}

std::string Text(const DrawnLabel& label, double size) {
  return "<text" + Attribute("x", label.baseline.x) + Attribute("y", label.baseline.y) +
         Attribute("font-size", size) + " style=\"fill:#000;stroke:none\">" +
         HtmlEscaped(label.text) + "</text>";
}

}  // namespace

// Painted as gear_painter.cpp paints it in the window: the reach, the back plane, the front
// plane, the back plane's hidden outlines, keep-outs, broken rules, shafts, labels.
std::string GearDrawingSvg(const GearDrawing& drawing) {
  const DrawingBox& box = drawing.box;
  const double line = box.textSize * 0.053;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(box.width) +
                    "mm\" height=\"" + Number(box.height) + "mm\" viewBox=\"0 0 " +
                    Number(box.width) + " " + Number(box.height) + "\" role=\"img\">";
  if (!drawing.reach.empty()) {
    svg += "<polygon points=\"";
    for (const Point& point : drawing.reach) svg += Number(point.x) + "," + Number(point.y) + " ";
    svg += std::string("\" style=\"fill:") + kReachFill + ";" + Stroke(kReachStroke, line) + "\"/>";
  }
  for (const DrawnGear& gear : drawing.gears) {
    const std::string style =
        gear.unsized
            ? "fill:none;" + Stroke(kFrontPlaneStroke, line) + Dashes(line)
            : Fill(gear.plane) + ";" +
                  Stroke(gear.plane == Plane::kBack ? kBackPlaneStroke : kFrontPlaneStroke, line);
    svg += Circle(gear.centre, gear.tipRadius, style);
  }
  for (const DrawnGear& gear : drawing.gears) {
    if (gear.plane != Plane::kBack) continue;
    svg += Circle(gear.centre, gear.tipRadius,
                  "fill:none;" + Stroke(kBackPlaneStroke, line) + Dashes(line));
  }
  for (const DrawnCircle& keepOut : drawing.keepOuts) {
    svg += Circle(keepOut.centre, keepOut.radius,
                  "fill:none;" + Stroke(kKeepOutStroke, line) + Dashes(line / 2));
  }
  for (const DrawnGear& gear : drawing.gears) {
    if (!gear.breaksRule) continue;
    svg += Circle(gear.centre, gear.tipRadius, "fill:none;" + Stroke(kBrokenRuleStroke, 3 * line));
  }
  for (const Point& shaft : drawing.shafts) {
    svg += Circle(shaft, drawing.shaftRadius, "fill:#fff;" + Stroke("#000", line));
  }
  for (const DrawnLabel& label : drawing.labels) {
    if (!label.leader) continue;
    svg += "<line" + Attribute("x1", label.leaderFrom.x) + Attribute("y1", label.leaderFrom.y) +
           Attribute("x2", label.leaderTo.x) + Attribute("y2", label.leaderTo.y) + " style=\"" +
           Stroke(kLabelLeaderStroke, line) + "\"/>";
  }
  for (const DrawnLabel& label : drawing.labels) svg += Text(label, box.textSize);
  for (const LegendLine& legend : drawing.legend) {
    svg += "<rect" + Attribute("x", legend.swatch.x) + Attribute("y", legend.swatch.y) +
           Attribute("width", 0.8 * box.textSize) + Attribute("height", 0.8 * box.textSize) +
           " style=\"" + Fill(legend.plane) + ";" +
           Stroke(legend.plane == Plane::kBack ? kBackPlaneStroke : kFrontPlaneStroke, line) +
           "\"/>";
    svg += Text(legend.text, box.textSize);
  }
  return svg + "</svg>";
}

}  // namespace kestrova::chart

#include "chart/chart_texts.h"
#include "chart/escapes.h"
#include "chart/fixed_number.h"
#include "chart/gear_drawing.h"

namespace kestrova::chart {

namespace {

std::string Number(double value) {
  return FixedNumber(value, 2);
}

std::string GearClass(const DrawnGear& gear) {
  std::string name = gear.idler ? "idler" : gear.driver ? "driver" : "driven";
  return gear.breaksRule ? name + " clash" : name;
}

}  // namespace

std::string GearDrawingSvg(const GearDrawing& drawing) {
  const DrawingBox& box = drawing.box;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(box.width) +
                    "mm\" height=\"" + Number(box.height) + "mm\" viewBox=\"0 0 " +
                    Number(box.width) + " " + Number(box.height) + "\" role=\"img\">";
  for (const DrawnGear& gear : drawing.gears) {
    svg += "<circle class=\"" + GearClass(gear) + "\" cx=\"" + Number(gear.centre.x) + "\" cy=\"" +
           Number(gear.centre.y) + "\" r=\"" + Number(gear.tipRadius) + "\"/>";
  }
  for (const Point& shaft : drawing.shafts) {
    svg += "<circle class=\"shaft\" cx=\"" + Number(shaft.x) + "\" cy=\"" + Number(shaft.y) +
           "\" r=\"0.35\"/>";
  }
  for (const DrawnLabel& label : drawing.labels) {
    svg += "<line x1=\"" + Number(label.leaderFrom.x) + "\" y1=\"" + Number(label.leaderFrom.y) +
           "\" x2=\"" + Number(label.leaderTo.x) + "\" y2=\"" + Number(label.leaderTo.y) + "\"/>";
  }
  for (const DrawnLabel& label : drawing.labels) {
    svg += "<text x=\"" + Number(label.baseline.x) + "\" y=\"" + Number(label.baseline.y) +
           "\" font-size=\"" + Number(box.textSize) + "\">" + HtmlEscaped(label.text) + "</text>";
  }
  return svg + "</svg>";
}

}  // namespace kestrova::chart

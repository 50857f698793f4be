#include "ui/lathe/gear_painter.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace kestrova::lathe {

namespace {

QPointF At(QPointF origin, Point point) {
  return origin + QPointF(point.x, point.y);
}

QColor Colour(const char* name, double opacity = 1) {
  QColor colour(name);
  colour.setAlphaF(static_cast<float>(opacity));
  return colour;
}

QBrush Fill(chart::Plane plane) {
  return plane == chart::Plane::kBack
             ? QBrush(Colour(chart::kBackPlaneFill, chart::kBackPlaneOpacity))
             : QBrush(Colour(chart::kFrontPlaneFill, chart::kFrontPlaneOpacity));
}

QPen Outline(const char* colour, double width, double dashedBy = 0) {
  QPen pen(Colour(colour), width);
  // Qt counts dashes in line widths, SVG in the drawing's units.
  if (dashedBy > 0) pen.setDashPattern({4 * dashedBy / width, 3 * dashedBy / width});
  return pen;
}

QPen PlaneOutline(chart::Plane plane, double width) {
  return Outline(plane == chart::Plane::kBack ? chart::kBackPlaneStroke : chart::kFrontPlaneStroke,
                 width);
}

void Circle(QPainter& painter, QPointF origin, Point centre, double radius) {
  painter.drawEllipse(At(origin, centre), radius, radius);
}

}  // namespace

// In the order of GearDrawingSvg, so that the window, its prints and the charts agree.
void PaintGearDrawing(QPainter& painter, const chart::GearDrawing& drawing, QPointF origin,
                      const QFont& labelFont, double lineWidth) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double line = lineWidth;
  if (!drawing.reach.empty()) {
    QPolygonF outline;
    for (const Point& point : drawing.reach) outline << At(origin, point);
    painter.setPen(Outline(chart::kReachStroke, line));
    painter.setBrush(Colour(chart::kReachFill));
    painter.drawPolygon(outline);
  }
  for (const chart::DrawnGear& gear : drawing.gears) {
    if (gear.unsized) {
      painter.setPen(Outline(chart::kFrontPlaneStroke, line, line));
      painter.setBrush(Qt::NoBrush);
    } else {
      painter.setPen(PlaneOutline(gear.plane, line));
      painter.setBrush(Fill(gear.plane));
    }
    Circle(painter, origin, gear.centre, gear.tipRadius);
  }
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Outline(chart::kBackPlaneStroke, line, line));
  for (const chart::DrawnGear& gear : drawing.gears) {
    if (gear.plane == chart::Plane::kBack) Circle(painter, origin, gear.centre, gear.tipRadius);
  }
  painter.setPen(Outline(chart::kKeepOutStroke, line, line / 2));
  for (const chart::DrawnCircle& keepOut : drawing.keepOuts) {
    Circle(painter, origin, keepOut.centre, keepOut.radius);
  }
  painter.setPen(Outline(chart::kBrokenRuleStroke, 3 * line));
  for (const chart::DrawnGear& gear : drawing.gears) {
    if (gear.breaksRule) Circle(painter, origin, gear.centre, gear.tipRadius);
  }
  painter.setPen(QPen(Qt::black, line));
  painter.setBrush(Qt::white);
  for (const Point& shaft : drawing.shafts) Circle(painter, origin, shaft, drawing.shaftRadius);
  painter.setPen(Outline(chart::kLabelLeaderStroke, line));
  for (const chart::DrawnLabel& label : drawing.labels) {
    if (label.leader) painter.drawLine(At(origin, label.leaderFrom), At(origin, label.leaderTo));
  }
  const double swatch = 0.8 * drawing.box.textSize;
  for (const chart::LegendLine& legend : drawing.legend) {
    painter.setPen(PlaneOutline(legend.plane, line));
    painter.setBrush(Fill(legend.plane));
    painter.drawRect(QRectF(At(origin, legend.swatch), QSizeF(swatch, swatch)));
  }
  painter.setPen(Qt::black);
  painter.setFont(labelFont);
  for (const chart::DrawnLabel& label : drawing.labels) {
    painter.drawText(At(origin, label.baseline), QString::fromStdString(label.text));
  }
  for (const chart::LegendLine& legend : drawing.legend) {
    painter.drawText(At(origin, legend.text.baseline), QString::fromStdString(legend.text.text));
  }
  painter.restore();
}

}  // namespace kestrova::lathe

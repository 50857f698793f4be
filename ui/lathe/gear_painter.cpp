#include "ui/lathe/gear_painter.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include "chart/html_layout.h"

namespace kestrova::lathe {

namespace {

QPointF At(QPointF origin, Point point) {
  return origin + QPointF(point.x, point.y);
}

}  // namespace

void PaintGearDrawing(QPainter& painter, const chart::GearDrawing& drawing, QPointF origin,
                      const QFont& keyFont, double lineWidth) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const double line = lineWidth;
  for (const chart::DrawnGear& gear : drawing.gears) {
    QPen pen(gear.breaksRule ? QColor(chart::kClashStroke) : QColor(Qt::black),
             gear.breaksRule ? 3 * line : line);
    if (gear.idler) pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    QColor fill(gear.driver ? chart::kDriverFill : chart::kDrivenFill);
    if (gear.driver) fill.setAlphaF(0.85F);
    painter.setBrush(gear.idler ? QBrush(Qt::NoBrush) : QBrush(fill));
    painter.drawEllipse(At(origin, gear.centre), gear.tipRadius, gear.tipRadius);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const Point& shaft : drawing.shafts) {
    painter.drawEllipse(At(origin, shaft), 2 * line, 2 * line);
  }
  painter.setPen(QPen(QColor(chart::kLeaderStroke), line));
  for (const chart::DrawnLabel& label : drawing.labels) {
    painter.drawLine(At(origin, label.leaderFrom), At(origin, label.leaderTo));
  }
  painter.setPen(Qt::black);
  painter.setFont(keyFont);
  for (const chart::DrawnLabel& label : drawing.labels) {
    painter.drawText(At(origin, label.baseline), QString::fromStdString(label.text));
  }
  painter.restore();
}

}  // namespace kestrova::lathe

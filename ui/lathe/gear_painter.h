#pragma once

#include <QFont>
#include <QPointF>

#include "chart/gear_drawing.h"

class QPainter;

namespace kestrova::lathe {

// Paints a set-up's drawing with its top left at `origin`, in the painter's units (the
// drawing's box was laid out in them); the labels in `labelFont`, one em of which is the
// box's text size, and outlines `lineWidth` wide.
void PaintGearDrawing(QPainter& painter, const chart::GearDrawing& drawing, QPointF origin,
                      const QFont& labelFont, double lineWidth);

}  // namespace kestrova::lathe

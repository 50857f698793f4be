#pragma once

#include <QFont>
#include <QPointF>

#include "chart/gear_drawing.h"

class QPainter;

namespace kestrova::lathe {

// Paints a set-up's drawing with its top left at `origin`, in the painter's units (the
// drawing's box was laid out in them); the key in `keyFont`, whose size the box's text
// size was given for, and outlines `lineWidth` wide.
void PaintGearDrawing(QPainter& painter, const chart::GearDrawing& drawing, QPointF origin,
                      const QFont& keyFont, double lineWidth);

}  // namespace kestrova::lathe

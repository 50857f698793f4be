/*
 * Replaces the drawing of the focus frame with a dotted one-pixel rectangle and passes other
 * primitives to the proxied style.
 */
#include "ui/visible_focus_style.h"

#include <QPainter>
#include <QStyleOption>

namespace kestrova {

void VisibleFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameFocusRect) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine));
  painter->setBrush(Qt::NoBrush);
  // A one-pixel pen paints one pixel beyond the rectangle's size, so a 20 by 10 area is drawn as
  // 19 by 9 to stay inside.
  painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

}  // namespace kestrova

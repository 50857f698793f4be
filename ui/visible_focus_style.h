#pragma once

#include <QProxyStyle>

namespace kestrova {

// The toolkit's own focus frame is a faint tint of the highlight colour, which cannot be
// seen on the teal form. This style draws it as a line in the control's text colour.
class VisibleFocusStyle : public QProxyStyle {
  Q_OBJECT

 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

}  // namespace kestrova

#pragma once

#include <QWidget>
#include <optional>

#include "calc/fit.h"
#include "chart/gear_drawing.h"

class QPainter;

namespace kestrova::lathe {

// The selected row's set-up drawn to scale as it stands on the lathe, from the same
// description as the printed chart's drawings. Its context menu prints it or saves it as
// SVG or PNG.
class SetUpView : public QWidget {
  Q_OBJECT

 public:
  explicit SetUpView(QWidget* parent = nullptr);
  void SetPicture(const std::optional<chart::SetUpPicture>& picture);
  QSize sizeHint() const override { return {320, 240}; }

  // Writes the drawing to `path`, SVG or PNG by its suffix (PNG for any other), whole or
  // not at all; the reason it could not, or "" once written.
  QString SaveTo(const QString& path) const;

  void PrintDialog();
  void SaveDialog(const QString& suffix);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Paints the picture into a box of `size` at `origin`, labels in `font`.
  void Paint(QPainter& painter, QPointF origin, QSizeF size, const QFont& font,
             double lineWidth) const;

  std::optional<chart::SetUpPicture> picture_;
};

// What the drawing does not say: the gears by shaft, the centre distances, and whether
// the set-up fits the machine.
// With the machine's geometry, the fit names the centre distances in mm and any rule broken.
QString SetUpDetails(const ShaftSetup& setup, const std::optional<FitCheck>& fit);

}  // namespace kestrova::lathe

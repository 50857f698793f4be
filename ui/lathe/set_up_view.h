#pragma once

#include <QWidget>
#include <optional>

#include "calc/fit.h"
#include "chart/gear_drawing.h"

namespace kestrova::lathe {

// The selected row's set-up drawn to scale, from the same description as the printed
// chart's drawings.
class SetUpView : public QWidget {
  Q_OBJECT

 public:
  explicit SetUpView(QWidget* parent = nullptr);
  void SetPicture(const std::optional<chart::SetUpPicture>& picture);
  QSize sizeHint() const override { return {320, 200}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<chart::SetUpPicture> picture_;
};

// What the drawing does not say: the gears by shaft, the centre distances, and whether
// the set-up fits the machine.
// With the machine's geometry, the fit names the centre distances in mm and any rule broken.
QString SetUpDetails(const ShaftSetup& setup, const std::optional<FitCheck>& fit);

}  // namespace kestrova::lathe

#include "ui/lathe/set_up_view.h"

#include <QFontMetricsF>
#include <QPainter>

#include "ui/lathe/gear_painter.h"

namespace kestrova::lathe {

SetUpView::SetUpView(QWidget* parent) : QWidget(parent) {
  setAccessibleName(tr("Set-up drawing"));
  setMinimumSize(200, 120);
}

void SetUpView::SetPicture(const std::optional<chart::SetUpPicture>& picture) {
  picture_ = picture;
  setAccessibleDescription(picture_ ? SetUpDetails(picture_->setup, std::nullopt) : QString());
  update();
}

void SetUpView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (!picture_) {
    painter.setPen(palette().placeholderText().color());
    painter.drawText(rect(), Qt::AlignCenter, tr("Select a row to see its set-up"));
    return;
  }
  const QFontMetricsF metrics(font());
  const double margin = metrics.height() / 2;
  const chart::DrawingBox box{width() - 2 * margin, height() - 2 * margin, metrics.ascent(),
                              metrics.horizontalAdvance(QStringLiteral("M 127/127 idler"))};
  PaintGearDrawing(painter, chart::DescribeSetUp(*picture_, box), QPointF(margin, margin), font(),
                   1.2);
}

namespace {

QString FitSentence(const std::optional<FitCheck>& fit) {
  if (!fit) return QObject::tr("Whether it fits needs the machine's geometry.");
  const QString verdict =
      fit->Fits() ? QObject::tr("it fits") : QString::fromStdString(FitText(*fit));
  return QObject::tr(
             "On this machine: stud to middle stud %1 mm, middle stud to leadscrew "
             "%2 mm; %3.")
      .arg(fit->studToMiddle, 0, 'f', 2)
      .arg(fit->middleToLeadscrew, 0, 'f', 2)
      .arg(verdict);
}

}  // namespace

QString SetUpDetails(const ShaftSetup& setup, const std::optional<FitCheck>& fit) {
  if (!setup.Compound()) {
    const QString idler = setup.idler > 0 ? QObject::tr("a %1-tooth idler").arg(setup.idler)
                                          : QObject::tr("an idler");
    return QObject::tr(
               "Stud %1, %2 on the middle stud, leadscrew %3. The stud and leadscrew "
               "gears need (%1 + %3 + 4) / 2 = %4 modules between their shafts. %5")
        .arg(setup.stud)
        .arg(idler)
        .arg(setup.leadscrew)
        .arg((setup.stud + setup.leadscrew + 4) / 2.0)
        .arg(FitSentence(fit));
  }
  return QObject::tr(
             "Stud %1; middle stud %2 meshing it and %3 meshing the leadscrew; leadscrew "
             "%4. Centre distances: stud to middle stud (%1 + %2) / 2 = %5 modules, middle "
             "stud to leadscrew (%3 + %4) / 2 = %6 modules. %7")
      .arg(setup.stud)
      .arg(setup.middleIn)
      .arg(setup.middleOut)
      .arg(setup.leadscrew)
      .arg((setup.stud + setup.middleIn) / 2.0)
      .arg((setup.middleOut + setup.leadscrew) / 2.0)
      .arg(FitSentence(fit));
}

}  // namespace kestrova::lathe

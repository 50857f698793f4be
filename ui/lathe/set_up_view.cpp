#include "ui/lathe/set_up_view.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "chart/english_article.h"
#include "gearset/file_write.h"
#include "platform/exception.h"
#include "ui/lathe/gear_painter.h"

namespace kestrova::lathe {

namespace {

// A saved drawing's size: a PNG in pixels, an SVG in mm with 10 pt labels.
constexpr QSize kPngSize(1200, 900);
constexpr double kSvgWidthMm = 160;
constexpr double kSvgHeightMm = 120;
constexpr double kSvgTextMm = 10 * 25.4 / 72;
// The widest label, "Mo 127", sets a character's advance: a label is no longer than six.
constexpr double kLabelCharsEm = 0.62;

double LabelCharWidth(const QFont& font) {
  return QFontMetricsF(font).horizontalAdvance(QStringLiteral("Mo 127")) / 6;
}

}  // namespace

SetUpView::SetUpView(QWidget* parent) : QWidget(parent) {
  setAccessibleName(tr("Set-up drawing"));
  setMinimumSize(200, 150);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* print = new QAction(tr("Print Set-up…"), this);
  connect(print, &QAction::triggered, this, &SetUpView::PrintDialog);
  auto* svg = new QAction(tr("Save Set-up as SVG…"), this);
  connect(svg, &QAction::triggered, this, [this] { SaveDialog(QStringLiteral("svg")); });
  auto* png = new QAction(tr("Save Set-up as PNG…"), this);
  connect(png, &QAction::triggered, this, [this] { SaveDialog(QStringLiteral("png")); });
  addActions({print, svg, png});
  for (QAction* action : actions()) action->setEnabled(false);
}

void SetUpView::SetPicture(const std::optional<chart::SetUpPicture>& picture) {
  picture_ = picture;
  setAccessibleDescription(picture_ ? SetUpDetails(picture_->setup, std::nullopt) : QString());
  for (QAction* action : actions()) action->setEnabled(picture_.has_value());
  update();
}

void SetUpView::Paint(QPainter& painter, QPointF origin, QSizeF size, const QFont& font,
                      double lineWidth) const {
  const chart::DrawingBox box{size.width(), size.height(),
                              static_cast<double>(QFontInfo(font).pixelSize()),
                              LabelCharWidth(font)};
  PaintGearDrawing(painter, chart::DescribeSetUp(*picture_, box), origin, font, lineWidth);
}

void SetUpView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (!picture_) {
    painter.setPen(palette().placeholderText().color());
    painter.drawText(rect(), Qt::AlignCenter, tr("Select a row to see its set-up"));
    return;
  }
  const double margin = QFontMetricsF(font()).height() / 2;
  Paint(painter, QPointF(margin, margin), QSizeF(width() - 2 * margin, height() - 2 * margin),
        font(), 1.2);
}

QString SetUpView::SaveTo(const QString& path) const {
  if (!picture_) return tr("There is no set-up to save.");
  QByteArray bytes;
  if (QFileInfo(path).suffix().compare(QStringLiteral("svg"), Qt::CaseInsensitive) == 0) {
    const chart::DrawingBox box{kSvgWidthMm, kSvgHeightMm, kSvgTextMm, kLabelCharsEm * kSvgTextMm};
    bytes = QByteArray::fromStdString(chart::GearDrawingSvg(chart::DescribeSetUp(*picture_, box)) +
                                      "\n");
  } else {
    QImage image(kPngSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      QFont labels = font();
      labels.setPixelSize(24);
      const double margin = 24;
      Paint(painter, QPointF(margin, margin),
            QSizeF(kPngSize.width() - 2 * margin, kPngSize.height() - 2 * margin), labels, 2);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return tr("Could not make the PNG image.");
  }
  try {
    WriteFileSafely(QFile::encodeName(path).toStdString(), bytes.toStdString());
  } catch (const Exception& error) {
    return QString::fromStdString(ErrorBoxText(error.InWords()));
  }
  return {};
}

void SetUpView::SaveDialog(const QString& suffix) {
  const QString filter =
      suffix == QStringLiteral("svg") ? tr("SVG images (*.svg)") : tr("PNG images (*.png)");
  QString path = QFileDialog::getSaveFileName(this, tr("Save Set-up"), QString(), filter);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += '.' + suffix;
  const QString fault = SaveTo(path);
  if (!fault.isEmpty()) {
    QMessageBox::warning(this, tr("Save Set-up"), tr("Could not write %1: %2").arg(path, fault));
  }
}

void SetUpView::PrintDialog() {
  if (!picture_) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(tr("Print Set-up"));
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    QPainter painter(target);
    const QRectF page = target->pageLayout().paintRectPixels(target->resolution());
    const double mm = target->resolution() / 25.4;
    QFont labels = font();
    labels.setPixelSize(static_cast<int>(10 * target->resolution() / 72.0));
    // The drawing across the page's width, the set-up in words below it.
    const QSizeF size(page.width(), page.width() * 0.75);
    Paint(painter, QPointF(0, 0), size, labels, 0.25 * mm);
    painter.setFont(labels);
    painter.drawText(QRectF(0, size.height() + 5 * mm, page.width(), page.height() - size.height()),
                     Qt::TextWordWrap, accessibleDescription());
  });
  preview.exec();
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
    const QString idler = setup.idler > 0 ? QObject::tr("%1 %2-tooth idler")
                                                .arg(QLatin1String(chart::IndefiniteArticle(
                                                    static_cast<std::uint64_t>(setup.idler))))
                                                .arg(setup.idler)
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

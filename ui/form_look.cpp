#include "ui/form_look.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace kestrova {

namespace {

const QColor kTeal(0, 128, 128);
const QColor kDesktop(0, 64, 128);
const QColor kTextOnDesktop(Qt::white);

// The widest label caption must fit the 130 pixels its place gives it. Where the first
// font family is missing, a wider one is narrowed until it fits, so that every caption
// still fits its place.
constexpr const char* kWidestCaption = "Leads screw  turns per inch";
constexpr int kWidestCaptionWidth = 130;
// Four digits fit the narrowest entry, 25 pixels wide, inside its one-pixel frame and
// beside the one-pixel cursor that Qt keeps room for.
constexpr const char* kWidestEntryText = "0000";
constexpr int kWidestEntryTextWidth = 22;

bool FitsThePlaces(const QFont& font) {
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(QString::fromLatin1(kWidestCaption)) <= kWidestCaptionWidth &&
         metrics.horizontalAdvance(QString::fromLatin1(kWidestEntryText)) <= kWidestEntryTextWidth;
}

QFont FormFont() {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  // Hinted widths do not scale in proportion, so narrow step by step.
  for (int stretch = QFont::Unstretched; !FitsThePlaces(font) && stretch > QFont::ExtraCondensed;) {
    font.setStretch(--stretch);
  }
  return font;
}

}  // namespace

void ApplyFormLook(QWidget& form) {
  form.setFont(FormFont());

  QPalette palette = form.palette();
  palette.setColor(QPalette::Window, kTeal);
  form.setPalette(palette);
  form.setAutoFillBackground(true);
}

void ApplyEntryMargins(QLineEdit& entry) {
  // Qt keeps two pixels between the frame and the text on either side; a 25-pixel box
  // needs them for the fourth digit of "1000".
  constexpr int kQtInnerMargin = 2;
  entry.setTextMargins(-kQtInnerMargin, 0, -kQtInnerMargin, 0);
}

void ApplyDesktopColour(QLineEdit& entry) {
  QPalette palette = entry.palette();
  palette.setColor(QPalette::Base, kDesktop);
  palette.setColor(QPalette::Text, kTextOnDesktop);
  entry.setPalette(palette);
}

}  // namespace kestrova

#include "ui/error_box.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace kestrova {

namespace {

// About as wide as a message box lets its text grow, in pixels.
constexpr int kUsualTextWidth = 400;

// Runs up to this length wrap only where the text has a space, as usual.
constexpr qsizetype kLongestUnbrokenRun = 40;
constexpr QChar kZeroWidthSpace(0x200B);

// Lets a long run wrap after any of its characters (never inside one that takes more than
// one code unit) by putting a zero-width space there.
void AppendRun(QString& shown, const QString& run) {
  if (run.size() <= kLongestUnbrokenRun) {
    shown += run;
    return;
  }
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
  qsizetype start = 0;
  for (qsizetype end = characters.toNextBoundary(); end != -1;
       start = end, end = characters.toNextBoundary()) {
    if (start != 0) shown += kZeroWidthSpace;
    shown += QStringView(run).sliced(start, end - start);
  }
}

// The text as the box shows it; only break opportunities are added.
QString WithBreaksInLongRuns(const QString& text) {
  QString shown;
  qsizetype runStart = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !text[i].isSpace()) continue;
    AppendRun(shown, text.sliced(runStart, i - runStart));
    if (i < text.size()) shown += text[i];
    runStart = i + 1;
  }
  return shown;
}

// The most characters the box shows of a message: as many as fill half the screen's
// height at the box's usual width, so that the box, its button and its details toggle all
// stay on the screen.
qsizetype ShownCharacters(const QMessageBox& box) {
  const QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
  const QFontMetrics metrics(box.font());
  const int lines = screen->availableGeometry().height() / 2 / metrics.lineSpacing();
  // Wrapped text fills less than the whole width; a third to spare.
  const int perLine = 2 * kUsualTextWidth / 3 / std::max(metrics.horizontalAdvance(u'W'), 1);
  return std::max(lines * perLine, 40);
}

// The start and the end of the text, `shown` characters in all, never cutting a character
// of two code units.
QString Elided(const QString& text, qsizetype shown) {
  qsizetype head = shown / 2;
  if (text[head - 1].isHighSurrogate()) --head;
  qsizetype tail = shown - head;
  if (text[text.size() - tail].isLowSurrogate()) --tail;
  return text.left(head) + QStringLiteral(" \u2026 ") + text.right(tail);
}

}  // namespace

std::unique_ptr<QMessageBox> NewErrorMessageBox(QWidget* owner, const QString& caption,
                                                const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption, QString(),
                                           QMessageBox::Ok, owner);
  // An entry quoted in the message may look like markup; it is shown as typed.
  box->setTextFormat(Qt::PlainText);
  const qsizetype shown = ShownCharacters(*box);
  if (text.size() <= shown) {
    box->setText(WithBreaksInLongRuns(text));
  } else {
    box->setText(WithBreaksInLongRuns(Elided(text, shown)));
    box->setDetailedText(text);
  }
  return box;
}

void MessageErrorBox::Show(QWidget* owner, const QString& caption, const QString& text) {
  NewErrorMessageBox(owner, caption, text)->exec();
}

}  // namespace kestrova

#include "ui/error_box.h"

#include <QMessageBox>
#include <QTextBoundaryFinder>

namespace kestrova {

namespace {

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

}  // namespace

std::unique_ptr<QMessageBox> NewErrorMessageBox(QWidget* owner, const QString& caption,
                                                const QString& text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, caption,
                                           WithBreaksInLongRuns(text), QMessageBox::Ok, owner);
  // An entry quoted in the message may look like markup; it is shown as typed.
  box->setTextFormat(Qt::PlainText);
  return box;
}

void MessageErrorBox::Show(QWidget* owner, const QString& caption, const QString& text) {
  NewErrorMessageBox(owner, caption, text)->exec();
}

}  // namespace kestrova

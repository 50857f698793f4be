#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <span>
#include <string_view>

#include "ui/error_box.h"

namespace kestrova {

struct ShownError {
  QString caption;
  QString text;
};

// Keeps what would have been shown, so a test neither blocks nor needs a user.
class RecordingErrorBox : public ErrorBox {
 public:
  void Show(QWidget*, const QString& caption, const QString& text) override {
    shown.append({caption, text});
  }
  QList<ShownError> shown;
};

// The area's lines as the user sees them: one per paragraph, however they wrap.
inline QStringList LinesOf(const QPlainTextEdit& area) {
  QStringList lines;
  for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
    lines.append(block.text());
  }
  return lines;
}

inline QStringList ToLines(std::span<const std::string_view> text) {
  QStringList lines;
  for (std::string_view line : text) {
    lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  }
  return lines;
}

}  // namespace kestrova

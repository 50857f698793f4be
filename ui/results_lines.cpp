#include "ui/results_lines.h"

#include <QPlainTextEdit>

namespace kestrova {

void AppendLines(QPlainTextEdit& area, const QStringList& lines) {
  // Joined, the lines go in as one insertion, and an empty first line after a clear is
  // kept instead of being absorbed into the empty document.
  if (!lines.isEmpty()) area.appendPlainText(lines.join(u'\n'));
}

void ReplaceLines(QPlainTextEdit& area, std::span<const std::string_view> lines) {
  QStringList converted;
  converted.reserve(static_cast<qsizetype>(lines.size()));
  for (std::string_view line : lines) {
    converted.append(QString::fromUtf8(line));
  }
  area.clear();
  AppendLines(area, converted);
}

}  // namespace kestrova

#pragma once

#include <QStringList>
#include <span>
#include <string_view>

class QPlainTextEdit;

namespace kestrova {

// Appends the lines after the area's last line, in one edit: one appendPlainText per line
// costs a relayout each, which for a long result list takes many times as long.
void AppendLines(QPlainTextEdit& area, const QStringList& lines);

// Empties the area, then appends the lines.
void ReplaceLines(QPlainTextEdit& area, std::span<const std::string_view> lines);

}  // namespace kestrova

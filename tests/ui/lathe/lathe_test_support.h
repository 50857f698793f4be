#pragma once

// What the window's tests wait for and read back, in one place.
#include <QString>
#include <QTest>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/lathe/lathe_window.h"

namespace kestrova::testing {

// The chart is built on a worker thread; a minute covers a loaded CI machine.
inline bool ChartSettles(const lathe::LatheWindow& window) {
  return QTest::qWaitFor([&window] { return window.ChartIsCurrent(); }, 60000);
}

inline std::string FileText(const QString& path) {
  std::ifstream file(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace kestrova::testing

#include "ui/application_title.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kestrova {

QString ApplicationTitle(const QString& programFileName) {
  QString stem = programFileName.section(u'.', 0, 0);
  if (stem.isEmpty()) return stem;
  return stem.left(1) + stem.mid(1).toLower();
}

QString RunningApplicationTitle() {
  return ApplicationTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

}  // namespace kestrova

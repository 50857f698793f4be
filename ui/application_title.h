#pragma once

#include <QString>

namespace kestrova {

// The title the error box carries: the program file's name up to its first ".", with a
// capital first letter and every later letter in lower case ("kestrova" -> "Kestrova").
QString ApplicationTitle(const QString& programFileName);

// The title for the running program's own file.
QString RunningApplicationTitle();

}  // namespace kestrova

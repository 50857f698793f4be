#pragma once

#include <QString>

namespace kestrova {

// The title the error box carries: the program file's name up to its first ".", its first
// letter as it stands and every later letter in lower case ("KESTROVA.BIN" -> "Kestrova",
// "kestrova" -> "kestrova").
QString ApplicationTitle(const QString& programFileName);

// The title for the running program's own file.
QString RunningApplicationTitle();

}  // namespace kestrova

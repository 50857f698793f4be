#pragma once

class QLineEdit;

namespace kestrova {

// Makes `entry` take only the first line of a text pasted or dropped into it: everything
// from the first CR or LF on is left out, as single-line boxes usually do. A box that took
// a line break would carry it into the gearset file, where it would end the line early and
// move every later gear into the wrong box.
//
// Text set by the program itself is not touched.
void KeepEntryToOneLine(QLineEdit& entry);

}  // namespace kestrova

#pragma once

class QLineEdit;

namespace kestrova {

// Makes `entry` take only the first line of a text pasted or dropped into it: everything
// from the first CR, LF or byte 26 (Ctrl-Z) on is left out, as single-line boxes usually
// do. A box that took a line break would carry it into the gearset file, where it would
// end the line early and move every later gear into the wrong box; a byte 26 there would
// end the file's data and empty every later box on the next Load.
//
// Text set by the program itself is not touched.
void KeepEntryToOneLine(QLineEdit& entry);

}  // namespace kestrova

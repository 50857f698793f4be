#pragma once

class QLineEdit;

namespace kestrova {

// Makes `entry`, a gear box, refuse any edit that would put in it a character the gearset
// file cannot keep (one outside Latin-1, a CR or byte 26), whether typed, pasted, dropped
// or composed, so that Save never meets one; and makes it hold no more characters than a
// gearset line may have. Text set by the program itself is not
// checked: Load only ever puts such characters there.
void KeepEntryToGearsetText(QLineEdit& entry);

}  // namespace kestrova

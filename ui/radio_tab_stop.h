#pragma once

class QRadioButton;

namespace kestrova {

// Makes Tab stop at whichever of the two radio buttons is checked, following the check.
// Qt would stop at both; the unchecked one stays reachable by mouse and arrow keys.
void KeepCheckedRadioAsTabStop(QRadioButton& first, QRadioButton& second);

}  // namespace kestrova

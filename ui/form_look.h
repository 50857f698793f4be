#pragma once

class QLineEdit;
class QWidget;

namespace kestrova {

// The form's font and teal background, inherited by every control on it.
void ApplyFormLook(QWidget& form);

// Lets an entry's text run up to its frame, so that four characters fit the narrow boxes.
void ApplyEntryMargins(QLineEdit& entry);

// The desktop colour that sets the kludge-factor entry apart, with text readable on it.
void ApplyDesktopColour(QLineEdit& entry);

}  // namespace kestrova

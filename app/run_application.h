#pragma once

namespace kestrova {

// Starts the application with its main window and handles events until the window is
// closed. The process's exit code is always 0.
int RunApplication(int& argc, char** argv);

}  // namespace kestrova

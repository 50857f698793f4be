// The program's own start, with one action of the user scripted: "stop" presses
// "Press to stop", "close" closes the window. Run as a child process by exit_test.

#include <QApplication>
#include <QPushButton>
#include <cstring>

#include "app/run_application.h"
#include "ui/main_window.h"

namespace {

const char* scriptedAction = "";

kestrova::TINPT& MainWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* main = qobject_cast<kestrova::TINPT*>(window)) return *main;
  }
  std::abort();
}

// Queued as the application is created, so it runs once the loop has started.
void ScheduleAction() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        if (std::strcmp(scriptedAction, "stop") == 0) {
          MainWindow().bt2->click();
        } else if (std::strcmp(scriptedAction, "close") == 0) {
          MainWindow().close();
        }
      },
      Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ScheduleAction)

int main(int argc, char** argv) {
  if (argc > 1) scriptedAction = argv[1];
  return kestrova::RunApplication(argc, argv);
}

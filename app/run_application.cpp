#include "app/run_application.h"

#include <QApplication>

#include "ui/error_box.h"
#include "ui/main_window.h"

namespace kestrova {

int RunApplication(int& argc, char** argv) {
  QApplication application(argc, argv);
  MessageErrorBox errorBox;
  TINPT INPT(errorBox);
  INPT.show();
  application.exec();
  return 0;
}

}  // namespace kestrova

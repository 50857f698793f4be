// Saves a picture of the main window after a calculation with the initial values, for
// the software centres' screenshot. Run at build time: grab_main_window <output.png>

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "ui/error_box.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: grab_main_window <output.png>\n");
    return 2;
  }
  kestrova::MessageErrorBox errorBox;
  kestrova::TINPT window(errorBox);
  window.show();
  window.Bt1->click();

  int status = 0;
  // Once the loop runs, the window is mapped and laid out in the screen's fonts.
  QTimer::singleShot(0, &window, [&] {
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
      std::fprintf(stderr, "grab_main_window: cannot write %s\n", argv[1]);
      status = 1;
    }
    application.quit();
  });
  application.exec();
  return status;
}

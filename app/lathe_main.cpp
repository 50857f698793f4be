// kestrova-lathe: the lathe's thread chart, gears to buy and wall chart in one window.
#include <QApplication>
#include <QIcon>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/pdf_export.h"
#include "ui/lathe/lathe_window.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::cout << "kestrova-lathe " KESTROVA_VERSION "\n";
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::cout << R"(Usage: kestrova-lathe [MACHINE-FILE]
  or:  kestrova-lathe --export-pdf FILE [OPTION]...
Opens the window on the machine file (TOML) or gearset file given; or writes the
printed wall chart to FILE without a window.

  --export-pdf FILE     write the wall chart as PDF and exit; the other options
                        are kestrova-chart's options for the lathe and the chart
                        (see kestrova-chart --help)
  --page-size SIZE      a4 or letter, for --export-pdf  [a4]
  --help                show this help and exit
  --version             show the version and exit
)";
    return 0;
  }
  const bool exportPdf = kestrova::lathe::AsksForPdfExport(arguments);
  // A PDF needs no screen: scripts and tests may run without one.
  const auto unset = [](const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
  };
  if (exportPdf && unset("QT_QPA_PLATFORM") && unset("DISPLAY") && unset("WAYLAND_DISPLAY")) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Kestrova"));
  QApplication::setApplicationName(QStringLiteral("kestrova-lathe"));
  QApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kestrova-lathe")));
  if (exportPdf) return kestrova::lathe::ExportPdf(arguments);
  kestrova::lathe::LatheWindow window;
  if (arguments.size() == 1) window.OpenFile(QString::fromStdString(arguments[0]));
  window.show();
  return QApplication::exec();
}

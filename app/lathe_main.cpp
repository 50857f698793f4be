// kestrova-lathe: the lathe's thread chart, gears to buy and wall chart in one window.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/lathe_command_line.h"
#include "app/pdf_export.h"
#include "cli/diagnostics.h"
#include "cli/option_reader.h"
#include "ui/lathe/lathe_window.h"

int main(int argc, char** argv) {
  using kestrova::lathe::LatheCommandLine;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  LatheCommandLine command;
  try {
    command = kestrova::lathe::ReadLatheCommandLine(arguments);
  } catch (const kestrova::UsageError& error) {
    // Said before any window opens, as a script or a desktop launcher sees it.
    kestrova::ReportError(std::cerr, "kestrova-lathe", error.reason);
    std::cerr << "Try 'kestrova-lathe --help' for more information.\n";
    return 2;
  }
  if (command.action == LatheCommandLine::Action::kVersion) {
    std::cout << "kestrova-lathe " KESTROVA_VERSION "\n";
    return 0;
  }
  if (command.action == LatheCommandLine::Action::kHelp) {
    std::cout << kestrova::lathe::LatheUsageText();
    return 0;
  }
  const bool exportPdf = command.action == LatheCommandLine::Action::kExportPdf;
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
  if (command.file) window.OpenFile(QFile::decodeName(command.file->c_str()));
  window.show();
  return QApplication::exec();
}

#include "app/pdf_export.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <iostream>

#include "cli/chart_command_line.h"
#include "cli/diagnostics.h"
#include "platform/chart_date.h"
#include "platform/decimal_separator.h"
#include "platform/exception.h"
#include "ui/lathe/wall_chart_printer.h"

namespace kestrova::lathe {

namespace {

constexpr std::string_view kProgram = "kestrova-lathe";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr std::string_view kStandardOutput = "-";

struct PdfRequest {
  std::string path;
  QPageSize::PageSizeId pageSize = QPageSize::A4;
  std::vector<std::string> chartArguments;
};

// Takes out the options of the PDF; the rest are kestrova-chart's.
PdfRequest ReadPdfOptions(const std::vector<std::string>& arguments) {
  PdfRequest request;
  for (std::size_t n = 0; n < arguments.size(); ++n) {
    const std::string& argument = arguments[n];
    const auto value = [&](const std::string& option) -> std::string {
      if (argument.starts_with(option + "=")) return argument.substr(option.size() + 1);
      if (n + 1 >= arguments.size()) throw UsageError{option + " needs a value"};
      return arguments[++n];
    };
    if (argument == "--export-pdf" || argument.starts_with("--export-pdf=")) {
      request.path = value("--export-pdf");
    } else if (argument == "--page-size" || argument.starts_with("--page-size=")) {
      const QString size = QString::fromStdString(value("--page-size")).toLower();
      if (size == QStringLiteral("a4")) {
        request.pageSize = QPageSize::A4;
      } else if (size == QStringLiteral("letter")) {
        request.pageSize = QPageSize::Letter;
      } else {
        throw UsageError{"--page-size takes a4 or letter, not '" + size.toStdString() + "'"};
      }
    } else {
      request.chartArguments.push_back(argument);
    }
  }
  if (request.path.empty()) throw UsageError{"--export-pdf needs a file name"};
  return request;
}

}  // namespace

bool AsksForPdfExport(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--export-pdf" || argument.starts_with("--export-pdf=")) return true;
  }
  return false;
}

int ExportPdf(const std::vector<std::string>& arguments) {
  PdfRequest request;
  ChartCommandLine command;
  try {
    request = ReadPdfOptions(arguments);
    command = ParseChartCommandLine(request.chartArguments);
    if (command.action != ChartCommandLine::Action::kChart ||
        command.format != chart::ChartFormat::kText) {
      throw UsageError{
          "--export-pdf prints the chart: it takes no --suggest, --format, --help or --version"};
    }
  } catch (const UsageError& error) {
    ReportError(std::cerr, kProgram, error.reason);
    return kExitUsage;
  } catch (const chart::ThreadListError& error) {
    ReportError(std::cerr, kProgram, error.reason);
    std::cerr << '\n' << chart::ThreadListForms();
    return kExitUsage;
  }
  chart::ChartDocument document;
  try {
    std::string warning;
    const std::string date = ChartDate(warning);
    if (!warning.empty()) ReportError(std::cerr, kProgram, warning);
    document = CommandChartDocument(command, SystemDecimalSeparator(), date);
  } catch (const Exception& error) {
    ReportError(std::cerr, kProgram, ErrorBoxText(error.Message()));
    return kExitFailure;
  }
  if (request.path == kStandardOutput) {
    // As a GNU program reads "-": the PDF goes down a pipe, and no file named "-" is made.
    const QByteArray pdf = WallChartPdf(document, QPageSize(request.pageSize));
    std::cout.write(pdf.constData(), pdf.size()).flush();
    if (!std::cout) {
      ReportError(std::cerr, kProgram, "cannot write the PDF to standard output");
      return kExitFailure;
    }
    return 0;
  }
  try {
    WriteWallChartPdf(document, QString::fromStdString(request.path), QPageSize(request.pageSize));
  } catch (const Exception& error) {
    ReportError(std::cerr, kProgram,
                "cannot write '" + request.path + "': " + ErrorBoxText(error.InWords()));
    return kExitFailure;
  }
  return 0;
}

}  // namespace kestrova::lathe

#pragma once

#include <string>
#include <vector>

namespace kestrova::lathe {

// Whether the arguments ask for a PDF without a window (--export-pdf).
bool AsksForPdfExport(const std::vector<std::string>& arguments);

// kestrova-lathe --export-pdf FILE [--page-size a4|letter] [kestrova-chart's lathe and chart
// options]: writes the printed chart of that lathe to FILE. Returns the exit status: 0,
// 1 when the lathe, the arithmetic or the file failed, 2 for a malformed command line;
// messages go to standard error. Needs a QGuiApplication.
int ExportPdf(const std::vector<std::string>& arguments);

}  // namespace kestrova::lathe

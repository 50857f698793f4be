#pragma once

#include "chart/chart_document.h"

class QByteArray;
class QPagedPaintDevice;
class QPageSize;
class QString;

namespace kestrova::lathe {

// Prints the chart as the HTML export lays it out (chart/html_layout.h): one table of
// 8 and 9 pt text within the page's width, whose header starts every page, no row split
// across pages, a drawing of each row's set-up. Uses the device's page as it is set up (size,
// margins). Returns the number of pages.
int PrintWallChart(QPagedPaintDevice& device, const chart::ChartDocument& document);

// The printed chart as a PDF of that page size with the chart's margins.
QByteArray WallChartPdf(const chart::ChartDocument& document, const QPageSize& pageSize);

// Writes the printed chart to a PDF file of that page size with the chart's margins,
// through WriteFileSafely. Throws EInOutError when the file cannot be written; the old
// file, if any, is then as it was.
void WriteWallChartPdf(const chart::ChartDocument& document, const QString& path,
                       const QPageSize& pageSize);

}  // namespace kestrova::lathe

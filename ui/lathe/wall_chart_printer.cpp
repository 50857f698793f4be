/*
 * Turns a chart document into printed pages on a paged device, and from there into a PDF in memory
 * or on disk. MakeWallChart first gives the rows and columns of text; Printer then measures the
 * columns, fixes a scale and paints title, paragraphs, header and rows downwards, handing on the y
 * where the next part begins. Measuring has to come before painting, since column widths, header
 * height and page limits all rest on it. WriteWallChartPdf builds on WallChartPdf, which builds on
 * PrintWallChart.
 */
#include "ui/lathe/wall_chart_printer.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

#include "chart/html_layout.h"
#include "chart/wall_chart.h"
#include "gearset/file_write.h"
#include "gearset/in_out_error.h"
#include "ui/lathe/gear_painter.h"

namespace kestrova::lathe {

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Makes one text of a cell's lines, so that wrapping to the column's width, not the list's
// entries, decides where it breaks.
QString Joined(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& line : lines) list << Text(line);
  return list.join(' ');
}

// The least room the names' column wraps in.
constexpr double kLeastNamesWidthMm = 20;

// Lays out and paints page by page; every length in device pixels.
class Printer {
 public:
  // The painter opens on the device here, before anything is measured, and closes when the Printer
  // is destroyed; device and chart must outlive it. Millimetres become pixels through mm_: at 600
  // dpi, 600 / 25.4 gives about 23.6 pixels each.
  Printer(QPagedPaintDevice& device, const chart::WallChart& chart)
      : device_(device),
        chart_(chart),
        painter_(&device),
        mm_(device.logicalDpiY() / 25.4),
        width_(device.width()),
        height_(device.height()) {
    font_ = QFont("DejaVu Sans");
    font_.setPointSizeF(chart::kTextPoints);
    bold_ = font_;
    bold_.setBold(true);
    large_ = font_;
    large_.setPointSizeF(chart::kLargeTextPoints);
    largeBold_ = large_;
    largeBold_.setBold(true);
    title_ = bold_;
    title_.setPointSizeF(chart::kTitlePoints);
    line_ = chart::kLineHeightMm * mm_;
    padding_ = chart::kCellPaddingMm * mm_;
    gap_ = chart::kColumnGapMm * mm_;
    MeasureColumns();
  }

  int Print() {
    // Painting could not begin on the device, so no page was made.
    if (!painter_.isActive()) return 0;
    // A table wider than the page, which the short forms are there to prevent, is printed
    // smaller rather than cut off at the page's edge.
    painter_.scale(scale_, scale_);
    double y = Paragraph(Text(chart_.title), title_, 0);
    y = Paragraph(Text(chart_.about), font_, y);
    y = Paragraph(Text(chart_.legend), font_, y) + mm_;
    y = Header(y);
    int pages = 1;
    for (const chart::WallChartRow& row : chart_.rows) {
      const double height = RowHeight(row);
      // y, height and height_ are all in the painter's scaled units, so they compare directly. A
      // row that would pass the bottom goes to a new page below a fresh header; one ending exactly
      // at height_ still fits.
      if (y + height > height_) {
        device_.newPage();
        ++pages;
        y = Header(0);
      }
      Row(row, y, height);
      y += height;
    }
    return pages;
  }

 private:
  // Measuring and painting both pick their font here; if they differed, the text would no longer
  // match its column's width.
  const QFont& FontOf(std::size_t column, bool out) const {
    if (chart_.large[column]) return out ? largeBold_ : large_;
    return out ? bold_ : font_;
  }

  // Each column as wide as its widest line; the last one, the names, takes the rest and
  // wraps.
  void MeasureColumns() {
    const QFontMetricsF boldMetrics(bold_, &device_);
    // The last width stays 0 until the others are summed. The header must have at least one
    // column, since widths_.back() is assigned below.
    widths_.assign(chart_.header.size(), 0);
    for (std::size_t column = 0; column + 1 < chart_.header.size(); ++column) {
      double widest = 0;
      for (const QString& line : HeaderLines(column)) {
        widest = std::max(widest, boldMetrics.horizontalAdvance(line));
      }
      if (column == chart_.drawingColumn) widest = chart::kDrawingWidthMm * mm_;
      for (const chart::WallChartRow& row : chart_.rows) {
        for (std::size_t n = 0; n < row.cells[column].size(); ++n) {
          // Lines are measured one by one because a line out of reach is bold. The device is
          // passed so that the metrics follow its resolution and not the screen's.
          const QFontMetricsF metrics(FontOf(column, OutOfReach(row, column, n)), &device_);
          widest = std::max(widest, metrics.horizontalAdvance(Text(row.cells[column][n])));
        }
      }
      widths_[column] = widest + gap_;
    }
    // Unlike the widths, the line count takes in the last column, so that its heading fits the
    // header too.
    for (std::size_t column = 0; column < chart_.header.size(); ++column) {
      headerLines_ = std::max(headerLines_, HeaderLines(column).size());
    }
    double used = 0;
    for (std::size_t column = 0; column + 1 < widths_.size(); ++column) used += widths_[column];
    const double least = kLeastNamesWidthMm * mm_;
    // With width_ 4000, used 4528 and least 472, the scale is 4000 / 5000 = 0.8. Dividing by it
    // makes width_ 5000, the page's width in scaled units, and the names get 5000 - 4528 = 472. A
    // table that fits keeps scale 1.
    scale_ = std::min(1.0, width_ / (used + least));
    width_ /= scale_;
    height_ /= scale_;
    widths_.back() = width_ - used;
  }

  QStringList HeaderLines(std::size_t column) const {
    return Text(chart_.header[column]).split('\n');
  }

  double Paragraph(const QString& text, const QFont& font, double y) {
    painter_.setFont(font);
    const QRectF room(0, y, width_, height_);
    // Measured with the same font, room and flags as the drawing, so the returned y lies half a
    // millimetre below the last wrapped line.
    const QRectF used = painter_.boundingRect(room, Qt::TextWordWrap, text);
    painter_.drawText(room, Qt::TextWordWrap, text);
    return y + used.height() + mm_ / 2;
  }

  double NamesHeight(const chart::WallChartRow& row) {
    const QFontMetricsF metrics(font_, &device_);
    // The height is practically unlimited, so only the width makes the text wrap; it is the width
    // Row paints the names in.
    const QRectF room(0, 0, widths_.back() - gap_, 1e6);
    const double textHeight =
        metrics.boundingRect(room, Qt::TextWordWrap, Joined(row.cells.back())).height();
    // Turns the text's height into a whole number of lines. The 0.01 absorbs rounding: a height of
    // 3.005 line spacings gives 3 lines, where a bare ceil would give 4.
    return std::ceil(textHeight / metrics.lineSpacing() - 0.01) * line_;
  }

  double RowHeight(const chart::WallChartRow& row) {
    double text = NamesHeight(row);
    // The tallest cell sets the row's height, but the row is at least as high as a drawing, even
    // if it has none.
    for (const auto& cell : row.cells)
      text = std::max(text, line_ * static_cast<double>(cell.size()));
    return std::max(text, chart::kDrawingHeightMm * mm_) + 2 * padding_;
  }

  // Whether line n of the column is marked out of reach, and so stands out in bold.
  bool OutOfReach(const chart::WallChartRow& row, std::size_t column, std::size_t n) const {
    // There may be fewer flags than lines; a line past their end counts as within reach.
    return column == chart_.reachColumn && n < row.outOfReach.size() && row.outOfReach[n];
  }

  // A text from `left` in a column `width` wide, on the line from `top`.
  void Line(const QString& text, double left, double width, double top, bool right) {
    // The measured widths include the gap; taking it off here keeps right-aligned text clear of
    // the next column.
    const QRectF cell(left, top, width - gap_, line_);
    const Qt::Alignment alignment = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    painter_.drawText(cell, static_cast<int>(alignment.toInt()), text);
  }

  double Header(double y) {
    painter_.setFont(bold_);
    // Row leaves the pen grey from its closing line, so a header on a later page has to set black
    // again.
    painter_.setPen(Qt::black);
    double x = 0;
    for (std::size_t column = 0; column < chart_.header.size(); ++column) {
      const QStringList lines = HeaderLines(column);
      // A heading's lines stand at the bottom, above the column they name.
      double top = y + padding_ + line_ * static_cast<double>(headerLines_ - lines.size());
      // With headerLines_ at 3, a heading of one line starts two lines further down than one of
      // three.
      for (const QString& line : lines) {
        Line(line, x, widths_[column], top, chart_.alignRight[column]);
        top += line_;
      }
      x += widths_[column];
    }
    const double bottom = y + line_ * static_cast<double>(headerLines_) + 2 * padding_;
    painter_.setPen(QPen(Qt::black, 0.3 * mm_));
    painter_.drawLine(QPointF(0, bottom), QPointF(width_, bottom));
    return bottom;
  }

  void Drawing(const chart::WallChartRow& row, double x, double y) {
    // A row without a set-up leaves this cell blank.
    if (!row.setUp) return;
    const chart::GearDrawing drawing = chart::DescribeSetUp(
        *row.setUp, {chart::kDrawingWidthMm * mm_, chart::kDrawingHeightMm * mm_,
                     chart::kDrawingTextMm * mm_, chart::kDrawingKeyWidthMm * mm_});
    PaintGearDrawing(painter_, drawing, QPointF(x, y + padding_), font_, 0.15 * mm_);
  }

  void Row(const chart::WallChartRow& row, double y, double height) {
    double x = 0;
    for (std::size_t column = 0; column < row.cells.size(); ++column) {
      const double width = widths_[column];
      if (column == chart_.drawingColumn) {
        Drawing(row, x, y);
      } else if (column + 1 == row.cells.size()) {
        painter_.setFont(font_);
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(x, y + padding_, width - gap_, height), Qt::TextWordWrap,
                          Joined(row.cells[column]));
      } else {
        for (std::size_t n = 0; n < row.cells[column].size(); ++n) {
          const bool out = OutOfReach(row, column, n);
          painter_.setFont(FontOf(column, out));
          painter_.setPen(out ? QColor(chart::kOutOfReachColour) : QColor(Qt::black));
          Line(Text(row.cells[column][n]), x, width, y + padding_ + line_ * static_cast<double>(n),
               chart_.alignRight[column]);
        }
      }
      x += width;
    }
    painter_.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), 0.2 * mm_));
    painter_.drawLine(QPointF(0, y + height), QPointF(width_, y + height));
  }

  QPagedPaintDevice& device_;
  const chart::WallChart& chart_;
  QPainter painter_;
  double mm_;
  double width_;
  double height_;
  // Below 1 only when the table is too wide; width_ and height_ have then grown to match.
  double scale_ = 1;
  qsizetype headerLines_ = 1;
  QFont font_;
  QFont bold_;
  QFont large_;
  QFont largeBold_;
  QFont title_;
  double line_ = 0;
  double padding_ = 0;
  double gap_ = 0;
  std::vector<double> widths_;
};

}  // namespace

int PrintWallChart(QPagedPaintDevice& device, const chart::ChartDocument& document) {
  // The chart has to live until Print returns, as Printer holds only a reference to it.
  const chart::WallChart chart = chart::MakeWallChart(document);
  return Printer(device, chart).Print();
}

QByteArray WallChartPdf(const chart::ChartDocument& document, const QPageSize& pageSize) {
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    // The inner block destroys the writer before the buffer it writes to is read.
    QPdfWriter writer(&pdf);
    // Resolution, page size and margins must be set before PrintWallChart, because Printer reads
    // them from the device once, when it is constructed.
    writer.setResolution(600);
    writer.setPageSize(pageSize);
    writer.setPageMargins(QMarginsF(chart::kPageMarginMm, chart::kPageMarginMm,
                                    chart::kPageMarginMm, chart::kPageMarginMm),
                          QPageLayout::Millimeter);
    writer.setTitle(QString::fromStdString(chart::MakeWallChart(document).title));
    writer.setCreator(QStringLiteral("kestrova-lathe"));
    PrintWallChart(writer, document);
  }
  // An empty buffer means that nothing was printed, for instance because no painter could start;
  // it becomes an I/O error instead of an empty PDF.
  if (pdf.data().isEmpty()) throw EInOutError::FromErrno(EIO);
  return pdf.data();
}

void WriteWallChartPdf(const chart::ChartDocument& document, const QString& path,
                       const QPageSize& pageSize) {
  // Made in memory and written whole through the safe writer: QPdfWriter on a path would
  // follow any link, wait on a FIFO and leave a cut-off file where the disk fills, with no
  // word of either.
  const QByteArray pdf = WallChartPdf(document, pageSize);
  // The view points into pdf, which stays alive for the whole call.
  WriteFileSafely(QFile::encodeName(path).toStdString(),
                  std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
}

}  // namespace kestrova::lathe

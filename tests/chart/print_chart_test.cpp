// The printable chart in a real browser: printed to PDF by headless Chromium, it takes at
// most the pages a wall chart may, repeats its header on every page, keeps each row's
// text on one page and prints no text under 8 pt.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "chart/chart_formats.h"
#include "chart/chart_texts.h"
#include "chart/thread_list.h"
#include "gearset/machine_file.h"
#include "tests/cli/child_process.h"
#include "tests/support/fake_window.h"

namespace kestrova::chart {
namespace {

using kestrova::testing::RunProcess;

constexpr const char* kNineSets = "metric-coarse,metric-fine,unc,unf,bsw,bsf,bsp,ba,me";
// pdftotext's word boxes span the font's ascent to its descent: 1.164 em in DejaVu Sans.
constexpr double kWordBoxPerPoint = 1.164;

std::string FindChromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return "";
}

// Runs of white space as one space, so that text laid out in columns compares as words.
std::string Collapsed(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

struct PrintCase {
  const char* name;
  const char* threads;
  std::size_t alternatives;
  const char* pageSize;  // the CSS name
  double pageHeightMm;
  int mostPages;  // 0: as many as it takes
  // With the example machine's geometry the chart gains its centre distance columns.
  bool withGeometry = false;
  // The mini lathe: a metric leadscrew, a small banjo and a dial of two gears.
  bool mini = false;
};

Geometry MiniGeometry() {
  Geometry geometry;
  geometry.module = 1;
  geometry.studToLeadscrew = 70;
  geometry.reachMin = 40;
  geometry.reachMax = 95;
  geometry.studKeepOut = 6;
  geometry.leadscrewKeepOut = 8;
  geometry.largestGear = 80;
  return geometry;
}

std::ostream& operator<<(std::ostream& out, const PrintCase& print) {
  return out << print.name;
}

class PrintedChart : public ::testing::TestWithParam<PrintCase> {
 protected:
  void SetUp() override {
    chromium_ = FindChromium();
    if (chromium_.empty()) {
      // CI must print for real; elsewhere the test says what is missing.
      if (std::getenv("CI") != nullptr) FAIL() << "chromium is not installed";
      GTEST_SKIP() << "chromium is not installed (apt-get install chromium poppler-utils)";
    }
    char pattern[] = "/tmp/kestrova-print-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // A lathe with the 24 gears most machinists own, so that most rows are compound; or the
  // mini lathe.
  static ChartDocument Document(const PrintCase& print) {
    testing::FakeWindow window;
    if (print.mini) {
      window.entries.leadscrew = "1.5";
      window.entries.metricLeadscrew = true;
      window.SetGears(
          {"20", "25", "30", "35", "40", "45", "50", "55", "57", "60", "65", "70", "75", "80"});
    } else {
      window.SetGears({"20", "24", "25", "28", "30", "32", "35", "36", "40", "44", "45", "48",
                       "50", "52", "55", "56", "60", "63", "65", "70", "72", "75", "80", "127"});
    }
    const Lathe lathe = ReadLathe(window.entries, '.');
    const std::optional<Geometry> geometry =
        print.mini           ? std::optional(MiniGeometry())
        : print.withGeometry ? ReadMachineFile(KESTROVA_EXAMPLE_MACHINE).geometry
                             : std::nullopt;
    ChartDocument document{lathe,
                           BuildChart(lathe, MergeRows(ParseThreadList(print.threads)),
                                      {.alternatives = print.alternatives, .geometry = geometry}),
                           print.alternatives,
                           "2026-12-16",
                           '.',
                           geometry,
                           "bench-lathe.toml"};
    if (print.mini) document.dial = ThreadDial{{14, 16}, 2};
    document.kludgeText = "1";
    return document;
  }

  // Prints the chart on the page size and returns the PDF's path.
  std::string Print(const ChartDocument& document, const PrintCase& print) {
    std::ostringstream html;
    WriteHtmlChart(html, document);
    std::string page = html.str();
    page.insert(page.find("</head>"),
                std::string("<style>@page { size: ") + print.pageSize + "; }</style>\n");
    const std::string htmlPath = folder_ + "/chart.html";
    std::string pdfPath = folder_ + "/chart.pdf";
    std::ofstream(htmlPath) << page;
    const auto result =
        RunProcess(chromium_,
                   {"--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
                    "--user-data-dir=" + folder_ + "/profile", "--print-to-pdf=" + pdfPath,
                    "file://" + htmlPath},
                   {"HOME=" + folder_});
    EXPECT_TRUE(std::filesystem::exists(pdfPath)) << result.err;
    return pdfPath;
  }

  static std::pair<int, double> PageCountAndHeight(const std::string& pdf) {
    const auto info = RunProcess("/usr/bin/pdfinfo", {pdf});
    std::smatch match;
    EXPECT_TRUE(std::regex_search(info.out, match, std::regex("Pages:\\s+(\\d+)")));
    const int pages = std::stoi(match[1]);
    EXPECT_TRUE(
        std::regex_search(info.out, match, std::regex("Page size:\\s+[\\d.]+ x ([\\d.]+) pts")));
    return {pages, std::stod(match[1]) * 25.4 / 72};
  }

  static std::string PageText(const std::string& pdf, int page) {
    const auto text = RunProcess("/usr/bin/pdftotext", {"-layout", "-f", std::to_string(page), "-l",
                                                        std::to_string(page), pdf, "-"});
    return Collapsed(text.out);
  }

  // The smallest word height in points, and the right end of the rightmost word against
  // the right edge of the page's printable width.
  struct WordExtent {
    double smallestHeight = 1e9;
    double rightmost = 0;
    double printableRight = 0;
  };
  static WordExtent WordBoxes(const std::string& pdf) {
    const auto boxes = RunProcess("/usr/bin/pdftotext", {"-bbox", pdf, "-"});
    WordExtent extent;
    std::smatch page;
    EXPECT_TRUE(std::regex_search(boxes.out, page, std::regex("<page width=\"([\\d.]+)\"")));
    extent.printableRight = std::stod(page[1]) - 10 * 72 / 25.4;
    const std::regex word("yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\"");
    for (auto it = std::sregex_iterator(boxes.out.begin(), boxes.out.end(), word);
         it != std::sregex_iterator(); ++it) {
      extent.smallestHeight =
          std::min(extent.smallestHeight, std::stod((*it)[3]) - std::stod((*it)[1]));
      extent.rightmost = std::max(extent.rightmost, std::stod((*it)[2]));
    }
    return extent;
  }

  // The texts of a row that must stand on one page: its label and names, each train's
  // set-up on the shafts, and its cut and error.
  static std::vector<std::string> RowTexts(const ChartLine& line, std::size_t alternatives) {
    std::vector<std::string> texts{RowLabel(line.row, '.') + " ", line.row.names.front()};
    for (std::size_t n = 0; n < line.trains.size(); ++n) {
      const ShaftSetup& setup = line.setups[n];
      const std::string middle =
          setup.Compound() ? std::to_string(setup.middleIn) + "/" + std::to_string(setup.middleOut)
          : setup.idler == 0 ? "idler"
                             : "(" + std::to_string(setup.idler) + ")";
      // Without alternatives the chart leaves out the rank, 1 on every line.
      std::string gears = alternatives == 0 ? "" : std::to_string(n + 1) + " ";
      gears += std::to_string(setup.stud);
      gears += " " + middle + " ";
      gears += std::to_string(setup.leadscrew);
      texts.push_back(gears);
      texts.push_back(CutText(line.row, line.trains[n], '.') + " " +
                      ErrorText(line.trains[n], '.'));
    }
    return texts;
  }

  std::string chromium_;
  std::string folder_;
};

TEST_P(PrintedChart, FitsItsPagesWithEveryRowWholeOnOnePage) {
  const PrintCase& print = GetParam();
  const ChartDocument document = Document(print);
  const std::string pdf = Print(document, print);
  const auto [pages, heightMm] = PageCountAndHeight(pdf);
  EXPECT_NEAR(heightMm, print.pageHeightMm, 0.5);
  if (print.mostPages > 0) {
    EXPECT_LE(pages, print.mostPages);
  }
  const WordExtent words = WordBoxes(pdf);
  EXPECT_GE(words.smallestHeight, 8 * kWordBoxPerPoint - 0.05);
  // A glyph's box may stand a fraction of a point beyond the line its advance fills.
  EXPECT_LE(words.rightmost, words.printableRight + 1);

  std::vector<std::string> texts;
  for (int page = 1; page <= pages; ++page) {
    texts.push_back(PageText(pdf, page));
    const std::string header =
        print.alternatives == 0 ? "Thread Stud Middle screw " : "Thread # Stud Middle screw ";
    EXPECT_NE(texts.back().find(header), std::string::npos)
        << "page " << page << " has no table header";
  }
  EXPECT_NE(texts.front().find("Thread chart: bench-lathe.toml"), std::string::npos);
  EXPECT_NE(texts.front().find("2026-12-16"), std::string::npos);
  for (const ChartLine& line : document.lines) {
    const std::vector<std::string> rowTexts = RowTexts(line, print.alternatives);
    const auto onPages = [&texts](const std::string& wanted) {
      std::vector<int> found;
      for (std::size_t page = 0; page < texts.size(); ++page) {
        if (texts[page].find(wanted) != std::string::npos) found.push_back(int(page) + 1);
      }
      return found;
    };
    // The first train's line starts with the row's label.
    const std::vector<int> rowPages = onPages(rowTexts.front() + rowTexts[2]);
    ASSERT_EQ(rowPages.size(), 1u) << rowTexts.front() << rowTexts[2];
    for (const std::string& text : rowTexts) {
      const std::vector<int> found = onPages(text);
      EXPECT_NE(std::find(found.begin(), found.end(), rowPages.front()), found.end())
          << "'" << text << "' is not on page " << rowPages.front() << " with its row";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    WallChart, PrintedChart,
    ::testing::Values(
        PrintCase{"MetricCoarseOnOneA4", "metric-coarse", 0, "A4", 297, 1},
        PrintCase{"MetricCoarseOnOneLetter", "metric-coarse", 0, "letter", 279.4, 1},
        PrintCase{"NineSetsOnThreeA4", kNineSets, 0, "A4", 297, 3},
        PrintCase{"NineSetsOnThreeLetter", kNineSets, 0, "letter", 279.4, 3},
        PrintCase{"AlternativesKeepRowsWhole", kNineSets, 3, "A4", 297, 0},
        PrintCase{"NineSetsWithGeometryOnThreeA4", kNineSets, 0, "A4", 297, 3, true},
        PrintCase{"NineSetsWithGeometryOnThreeLetter", kNineSets, 0, "letter", 279.4, 3, true},
        PrintCase{"MiniLatheMetricCoarseOnOneA4", "metric-coarse", 0, "A4", 297, 1, true, true},
        PrintCase{"MiniLatheMetricCoarseOnOneLetter", "metric-coarse", 0, "letter", 279.4, 1, true,
                  true},
        PrintCase{"MiniLatheNineSetsOnFourA4", kNineSets, 0, "A4", 297, 4, true, true}),
    [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova::chart

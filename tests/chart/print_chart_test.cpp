// The printable chart in a real browser: printed to PDF by headless Chromium, each row's
// text is on one page, and the page count is the one the fixed block heights give.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "chart/chart_formats.h"
#include "chart/chart_texts.h"
#include "chart/html_layout.h"
#include "chart/thread_list.h"
#include "tests/cli/child_process.h"
#include "tests/support/fake_window.h"

namespace kestrova::chart {
namespace {

using kestrova::testing::RunProcess;

constexpr double kMillimetresPerPoint = 25.4 / 72;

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

class PrintedChart : public ::testing::Test {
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

    testing::FakeWindow window;
    window.SetGears({"20", "24", "25", "28", "30", "32", "35", "36", "40", "44", "45", "48",
                     "50", "52", "55", "56", "60", "63", "65", "70", "72", "75", "80", "127"});
    const Lathe lathe = ReadLathe(window.entries, '.');
    document_ = {lathe, BuildChart(lathe, MergeRows(AllBuiltInThreads()), {.alternatives = 3}),
                 3,     "2026-12-16",
                 '.',   {}};
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Prints the chart, with `extraStyle` added to its head, and returns the PDF's path.
  std::string Print(const std::string& name, const std::string& extraStyle) {
    std::ostringstream html;
    WriteHtmlChart(html, document_);
    std::string page = html.str();
    page.insert(page.find("</head>"), "<style>" + extraStyle + "</style>\n");
    const std::string htmlPath = folder_ + "/" + name + ".html";
    std::string pdfPath = folder_ + "/" + name + ".pdf";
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

  // Page count and height in mm, from pdfinfo.
  std::pair<int, double> PageCountAndHeight(const std::string& pdf) {
    const auto info = RunProcess("/usr/bin/pdfinfo", {pdf});
    std::smatch match;
    EXPECT_TRUE(std::regex_search(info.out, match, std::regex("Pages:\\s+(\\d+)")));
    const int pages = std::stoi(match[1]);
    EXPECT_TRUE(
        std::regex_search(info.out, match, std::regex("Page size:\\s+[\\d.]+ x ([\\d.]+) pts")));
    return {pages, std::stod(match[1]) * kMillimetresPerPoint};
  }

  std::string PageText(const std::string& pdf, int page) {
    const auto text = RunProcess("/usr/bin/pdftotext", {"-layout", "-f", std::to_string(page), "-l",
                                                        std::to_string(page), pdf, "-"});
    return Collapsed(text.out);
  }

  // Pages the fixed-height blocks fill: a block that does not fit starts a new page.
  int ExpectedPages(double pageHeightMm) const {
    const double room = pageHeightMm - 2 * kPageMarginMm;
    int pages = 1;
    double used = kHeaderHeightMm;
    for (const ChartLine& line : document_.lines) {
      const double height = RowBlockHeightMm(line);
      if (used + height > room) {
        ++pages;
        used = 0;
      }
      used += height;
    }
    return pages;
  }

  // The texts of a row that must stand on one page: its title and each train's line.
  std::vector<std::string> RowTexts(const ChartLine& line) const {
    std::vector<std::string> texts{RowLabel(line.row, '.') + " " + line.row.names.front()};
    for (std::size_t n = 0; n < line.trains.size(); ++n) {
      const GearTrain& train = line.trains[n];
      const auto teeth = [](std::int32_t count) {
        return count == 0 ? std::string("-") : std::to_string(count);
      };
      texts.push_back(std::to_string(n + 1) + " " + teeth(train.drivenA) + " " +
                      teeth(train.drivenB) + " " + teeth(train.driverC) + " " +
                      teeth(train.driverD) + " " + CutText(line.row, train, '.') + " " +
                      ErrorText(train, '.'));
    }
    return texts;
  }

  void CheckPrint(const std::string& name, const std::string& extraStyle, double expectedHeightMm) {
    const std::string pdf = Print(name, extraStyle);
    const auto [pages, heightMm] = PageCountAndHeight(pdf);
    EXPECT_NEAR(heightMm, expectedHeightMm, 0.5);
    EXPECT_EQ(pages, ExpectedPages(heightMm));
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page) texts.push_back(PageText(pdf, page));
    for (const ChartLine& line : document_.lines) {
      const std::vector<std::string> rowTexts = RowTexts(line);
      const auto onPage = [&texts](const std::string& wanted) {
        std::vector<int> found;
        for (std::size_t page = 0; page < texts.size(); ++page) {
          if (texts[page].find(wanted) != std::string::npos) found.push_back(int(page) + 1);
        }
        return found;
      };
      const std::vector<int> titlePages = onPage(rowTexts.front());
      ASSERT_EQ(titlePages.size(), 1u) << name << ": " << rowTexts.front();
      for (const std::string& text : rowTexts) {
        const std::vector<int> found = onPage(text);
        EXPECT_NE(std::find(found.begin(), found.end(), titlePages.front()), found.end())
            << name << ": '" << text << "' is not on page " << titlePages.front()
            << " with its row";
      }
    }
  }

  std::string chromium_;
  std::string folder_;
  ChartDocument document_;
};

TEST_F(PrintedChart, FitsLetterWithNoRowSplit) {
  CheckPrint("letter", "@page { size: letter; }", 279.4);
}

TEST_F(PrintedChart, FitsA4WithNoRowSplit) {
  CheckPrint("a4", "@page { size: A4; }", 297);
}

}  // namespace
}  // namespace kestrova::chart

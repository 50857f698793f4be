// kestrova-lathe --export-pdf as scripts use it: the wall chart's page counts, every
// row's text, no row split across pages, and clear failures.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <utility>

#include "chart/chart_texts.h"
#include "chart/fixed_number.h"
#include "cli/chart_command_line.h"
#include "tests/cli/child_process.h"

namespace kestrova {
namespace {

using testing::RunProcess;

constexpr const char* kGears =
    "20,24,25,28,30,32,35,36,40,44,45,48,50,52,55,56,60,63,65,70,72,75,80,127";
constexpr const char* kNineSets = "metric-coarse,metric-fine,unc,unf,bsw,bsf,bsp,ba,me";

// pdftotext's layout grid in points per character: finer than it guesses, so that a
// column gap of a few points still comes out as a space.
constexpr const char* kLayoutPitch = "4";

std::string Collapsed(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

struct PdfCase {
  const char* name;
  const char* threads;
  const char* pageSize;
  int mostPages;
  bool fewestChanges;
  bool exampleMachine;  // its geometry adds the centre distances' columns
};

// The right end of the rightmost word on any page, and the page's width, in points.
std::pair<double, double> RightmostWordAndPageWidth(const std::string& pdf) {
  const std::string boxes = RunProcess("/usr/bin/pdftotext", {"-bbox", pdf, "-"}).out;
  std::smatch match;
  EXPECT_TRUE(std::regex_search(boxes, match, std::regex("<page width=\"([\\d.]+)\"")));
  const double width = std::stod(match[1]);
  double rightmost = 0;
  const std::regex word("xMax=\"([\\d.]+)\"");
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it) {
    rightmost = std::max(rightmost, std::stod((*it)[1]));
  }
  return {rightmost, width};
}

// A folder of its own under /tmp for each test.
class InScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestrova-pdf-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string folder_;
};

class ExportPdf : public InScratchFolder, public ::testing::WithParamInterface<PdfCase> {};

TEST_P(ExportPdf, TakesItsPagesWithEveryRowWholeOnOnePage) {
  const PdfCase& test = GetParam();
  const std::string pdf = folder_ + "/chart.pdf";
  std::vector<std::string> chartOptions{"--threads", test.threads};
  if (test.exampleMachine) {
    chartOptions.insert(chartOptions.end(), {"--machine", KESTROVA_EXAMPLE_MACHINE});
  } else {
    chartOptions.insert(chartOptions.end(), {"--gears", kGears});
  }
  if (test.fewestChanges) chartOptions.push_back("--fewest-changes");
  std::vector<std::string> arguments{"--export-pdf", pdf, "--page-size", test.pageSize};
  arguments.insert(arguments.end(), chartOptions.begin(), chartOptions.end());
  const auto run = RunProcess(KESTROVA_LATHE_PATH, arguments, {"QT_QPA_PLATFORM=", "DISPLAY="});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto info = RunProcess("/usr/bin/pdfinfo", {pdf});
  std::smatch match;
  ASSERT_TRUE(std::regex_search(info.out, match, std::regex("Pages:\\s+(\\d+)")));
  const int pages = std::stoi(match[1]);
  EXPECT_LE(pages, test.mostPages);
  // The table stays within the page's 10 mm margin, the names' column included.
  const auto [rightmost, pageWidth] = RightmostWordAndPageWidth(pdf);
  EXPECT_LE(rightmost, pageWidth - 10 * 72 / 25.4);
  std::vector<std::string> texts;
  for (int page = 1; page <= pages; ++page) {
    texts.push_back(Collapsed(RunProcess("/usr/bin/pdftotext", {"-layout", "-fixed", kLayoutPitch,
                                                                "-f", std::to_string(page), "-l",
                                                                std::to_string(page), pdf, "-"})
                                  .out));
    // Without alternatives the rank, 1 on every line, is left out.
    const std::string header =
        test.exampleMachine ? "Thread A B C D SM ML Cuts" : "Thread A B C D Cuts";
    EXPECT_NE(texts.back().find(header), std::string::npos) << "page " << page;
  }

  const chart::ChartDocument document =
      CommandChartDocument(ParseChartCommandLine(chartOptions), '.', "");
  for (const chart::ChartLine& line : document.lines) {
    const GearTrain& train = line.trains.front();
    const auto teeth = [](std::int32_t count) {
      return count == 0 ? std::string("-") : std::to_string(count);
    };
    std::string first = chart::RowLabel(line.row, '.') + " " + teeth(train.drivenA) + " " +
                        teeth(train.drivenB) + " " + teeth(train.driverC) + " " +
                        teeth(train.driverD) + " ";
    if (test.exampleMachine) {
      const FitCheck& fit = line.fits.front();
      first += chart::FixedNumber(fit.studToMiddle, 1) + " " +
               chart::FixedNumber(fit.middleToLeadscrew, 1) + " ";
    }
    first += chart::CutText(line.row, train, '.') + " " + chart::ErrorText(train, '.');
    const auto page = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) {
      return text.find(first) != std::string::npos;
    });
    ASSERT_NE(page, texts.end()) << "'" << first << "' is on no page";
    EXPECT_EQ(std::count_if(
                  texts.begin(), texts.end(),
                  [&](const std::string& text) { return text.find(first) != std::string::npos; }),
              1);
    // The row's key and its first name stand on the page of its train.
    EXPECT_NE(page->find(line.row.names.front()), std::string::npos) << first;
    EXPECT_NE(page->find("L " + std::to_string(line.setups.front().leadscrew)), std::string::npos)
        << first;
  }
}

INSTANTIATE_TEST_SUITE_P(
    WallChart, ExportPdf,
    ::testing::Values(PdfCase{"MetricCoarseOnOneA4", "metric-coarse", "a4", 1, false, false},
                      PdfCase{"MetricCoarseOnOneLetter", "metric-coarse", "letter", 1, false,
                              false},
                      PdfCase{"NineSetsOnThreeA4", kNineSets, "a4", 3, false, false},
                      PdfCase{"NineSetsOnThreeLetter", kNineSets, "letter", 3, false, false},
                      PdfCase{"FewestChangesOnThreeA4", kNineSets, "a4", 3, true, false},
                      PdfCase{"MachineNineSetsOnThreeA4", kNineSets, "a4", 3, false, true},
                      PdfCase{"MachineNineSetsOnThreeLetter", kNineSets, "letter", 3, false, true}),
    [](const ::testing::TestParamInfo<PdfCase>& info) { return std::string(info.param.name); });

class ExportPdfFailureTarget : public InScratchFolder {
 protected:
  static void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  static std::string ReadText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }
  // Every name under the folder, with its kind and size.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
      const auto status = entry.symlink_status();
      names.push_back(
          entry.path().string() + " " + std::to_string(static_cast<int>(status.type())) + " " +
          (status.type() == std::filesystem::file_type::regular ? std::to_string(entry.file_size())
                                                                : ""));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(ExportPdfFailure, SaysWhatIsWrongAndWritesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
  };
  for (const Case& test :
       {Case{{"--export-pdf"}, 2, "kestrova-lathe: --export-pdf needs a value"},
        Case{{"--export-pdf", "/tmp/x.pdf", "--page-size", "a3"},
             2,
             "--page-size takes a4 or letter"},
        Case{{"--export-pdf", "/tmp/x.pdf", "--format", "csv"}, 2, "--export-pdf prints the chart"},
        Case{{"--export-pdf", "/tmp/x.pdf", "--threads", "nonsense"}, 2, "nonsense"},
        Case{{"--export-pdf", "/tmp/kestrova-no-such-folder/x.pdf"}, 1, "cannot write"},
        Case{{"--export-pdf", "/tmp/x.pdf", "--leadscrew", "x"}, 1, "kestrova-lathe: "},
        Case{{"--export-pdf", "/tmp/x.pdf", "--threads", "tpi:1-2381", "--alternatives", "20"},
             1,
             "kestrova-lathe: Too many trains to show: 2381 rows x (1 + 20 alternatives) is "
             "more than 50000 trains"}}) {
    const auto run =
        RunProcess(KESTROVA_LATHE_PATH, test.arguments, {"QT_QPA_PLATFORM=", "DISPLAY="});
    EXPECT_EQ(run.exitCode, test.exitCode) << test.message;
    EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/kestrova-no-such-folder"));
}

// Targets the PDF must not be written to, or not so: each is refused with the reason and
// left as it was, and nothing else is left in the folder.
TEST_F(ExportPdfFailureTarget, IsRefusedWithTheReasonAndLeftAsItWas) {
  struct Target {
    const char* name;
    std::function<std::string()> make;  // the path given to --export-pdf
    const char* reason;
  };
  const std::string victim = folder_ + "/victim.pdf";
  const std::vector<Target> targets = {
      {"a folder",
       [&] {
         std::filesystem::create_directory(folder_ + "/out.pdf");
         return folder_ + "/out.pdf";
       },
       "File access denied"},
      {"a file without write permission",
       [&] {
         WriteText(folder_ + "/out.pdf", "old");
         std::filesystem::permissions(folder_ + "/out.pdf", std::filesystem::perms::owner_read);
         return folder_ + "/out.pdf";
       },
       "File access denied"},
      {"a FIFO",
       [&] {
         EXPECT_EQ(mkfifo((folder_ + "/out.pdf").c_str(), 0666), 0);
         return folder_ + "/out.pdf";
       },
       "File access denied"},
      // Someone else's link in a sticky folder anyone may write, to a file of this user.
      {"a planted link",
       [&] {
         const std::string shared = folder_ + "/shared";
         std::filesystem::create_directory(shared);
         std::filesystem::permissions(
             shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
         std::filesystem::create_symlink(victim, shared + "/out.pdf");
         EXPECT_EQ(lchown((shared + "/out.pdf").c_str(), 4242, 4242), 0);
         return shared + "/out.pdf";
       },
       "File access denied"},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    WriteText(victim, "victim");
    const std::string path = target.make();
    const auto before = Listing();
    const auto run = RunProcess(KESTROVA_LATHE_PATH, {"--export-pdf", path, "--threads", "M10"},
                                {"QT_QPA_PLATFORM=offscreen"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("kestrova-lathe: cannot write '" + path + "': " + target.reason),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(ReadText(victim), "victim");
  }
}

}  // namespace
}  // namespace kestrova

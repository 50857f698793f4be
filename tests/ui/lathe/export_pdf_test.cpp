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
#include <vector>

#include "calc/thread_dial.h"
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

// A mini lathe with a metric leadscrew, a small banjo and a dial of two gears, whose
// two-gear verdicts and broken rules once pushed the names off the page.
constexpr const char* kMiniLathe = R"([lathe]
leadscrew = "1.5"
metric_leadscrew = true
gears = [20, 25, 30, 35, 40, 45, 50, 55, 57, 60, 65, 70, 75, 80]

[geometry]
module = 1
stud_to_leadscrew = 70
reach = [40, 95]
stud_keep_out = 6
leadscrew_keep_out = 8
largest_gear = 80

[dial]
teeth = [14, 16]
lines = 2
)";

enum class Machine { kGearsOnly, kExample, kMini };

struct PdfCase {
  const char* name;
  const char* threads;
  const char* pageSize;
  int mostPages;
  Machine machine;
  std::vector<const char*> options;
};

// pdftotext's word boxes span the font's ascent to its descent: 1.164 em in DejaVu Sans.
constexpr double kWordBoxPerPoint = 1.164;
constexpr double kMarginPoints = 10 * 72 / 25.4;

struct Word {
  std::string text;
  double xMin;
  double yMin;
  double xMax;
  double yMax;
};

struct PdfWords {
  double pageWidth = 0;
  std::vector<Word> words;
};

PdfWords WordBoxes(const std::string& pdf) {
  const std::string boxes = RunProcess("/usr/bin/pdftotext", {"-bbox", pdf, "-"}).out;
  PdfWords result;
  std::smatch match;
  EXPECT_TRUE(std::regex_search(boxes, match, std::regex("<page width=\"([\\d.]+)\"")));
  result.pageWidth = std::stod(match[1]);
  const std::regex word(
      "xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)<");
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it) {
    result.words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                            std::stod((*it)[4])});
  }
  return result;
}

// The tallest box of a word with this text: the larger type's words stand in it.
double TallestBox(const PdfWords& pdf, const std::string& text) {
  double tallest = 0;
  for (const Word& word : pdf.words) {
    if (word.text == text) tallest = std::max(tallest, word.yMax - word.yMin);
  }
  return tallest;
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

// The middle stud as the chart gives it: a compound's two gears, a simple train's idler
// in brackets, or the word where the chart has no geometry to choose it by.
std::string MiddleText(const ShaftSetup& setup) {
  if (setup.Compound()) {
    return std::to_string(setup.middleIn) + "/" + std::to_string(setup.middleOut);
  }
  return setup.idler == 0 ? "idler" : "(" + std::to_string(setup.idler) + ")";
}

TEST_P(ExportPdf, TakesItsPagesWithEveryRowWholeOnOnePageAndEveryWordOnThePage) {
  const PdfCase& test = GetParam();
  const std::string pdf = folder_ + "/chart.pdf";
  std::vector<std::string> chartOptions{"--threads", test.threads};
  switch (test.machine) {
    case Machine::kGearsOnly:
      chartOptions.insert(chartOptions.end(), {"--gears", kGears});
      break;
    case Machine::kExample:
      chartOptions.insert(chartOptions.end(), {"--machine", KESTROVA_EXAMPLE_MACHINE});
      break;
    case Machine::kMini:
      std::ofstream(folder_ + "/mini.toml") << kMiniLathe;
      chartOptions.insert(chartOptions.end(), {"--machine", folder_ + "/mini.toml"});
      break;
  }
  chartOptions.insert(chartOptions.end(), test.options.begin(), test.options.end());
  std::vector<std::string> arguments{"--export-pdf", pdf, "--page-size", test.pageSize};
  arguments.insert(arguments.end(), chartOptions.begin(), chartOptions.end());
  const auto run = RunProcess(KESTROVA_LATHE_PATH, arguments, {"QT_QPA_PLATFORM=", "DISPLAY="});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const auto info = RunProcess("/usr/bin/pdfinfo", {pdf});
  std::smatch match;
  ASSERT_TRUE(std::regex_search(info.out, match, std::regex("Pages:\\s+(\\d+)")));
  const int pages = std::stoi(match[1]);
  EXPECT_LE(pages, test.mostPages);

  // Every word within the page's 10 mm margins, in type of at least 8 pt.
  const PdfWords boxes = WordBoxes(pdf);
  ASSERT_FALSE(boxes.words.empty());
  for (const Word& word : boxes.words) {
    EXPECT_GE(word.xMin, kMarginPoints - 0.5) << word.text;
    EXPECT_LE(word.xMax, boxes.pageWidth - kMarginPoints + 0.5) << word.text;
    EXPECT_GE(word.yMax - word.yMin, 8 * kWordBoxPerPoint - 0.05) << word.text;
  }

  std::vector<std::string> texts;
  for (int page = 1; page <= pages; ++page) {
    texts.push_back(Collapsed(RunProcess("/usr/bin/pdftotext", {"-layout", "-fixed", kLayoutPitch,
                                                                "-f", std::to_string(page), "-l",
                                                                std::to_string(page), pdf, "-"})
                                  .out));
    EXPECT_NE(texts.back().find("Thread Stud Middle screw"), std::string::npos) << "page " << page;
  }

  const chart::ChartDocument document =
      CommandChartDocument(ParseChartCommandLine(chartOptions), '.', "");
  const double large = 9 * kWordBoxPerPoint - 0.05;
  for (const chart::ChartLine& line : document.lines) {
    const GearTrain& train = line.trains.front();
    const ShaftSetup& setup = line.setups.front();
    const std::string label = chart::RowLabel(line.row, '.');
    // The row's first line: its thread and set-up, then the centre distances, the cut and
    // the error, each on the page the row stands on.
    const std::string first = label + " " + std::to_string(setup.stud) + " " + MiddleText(setup) +
                              " " + std::to_string(setup.leadscrew) + " ";
    std::vector<std::string> withIt{
        chart::CutText(line.row, train, '.') + " " + chart::ErrorText(train, '.'),
        line.row.names.front()};
    if (document.geometry) {
      const FitCheck& fit = line.fits.front();
      withIt.push_back(chart::FixedNumber(fit.studToMiddle, 1) + " " +
                       chart::FixedNumber(fit.middleToLeadscrew, 1) + " ");
    }
    if (document.dial) {
      withIt.push_back(DialShortText(*document.dial, document.kludgeText, train));
      EXPECT_GE(TallestBox(boxes, withIt.back().substr(0, withIt.back().find(' '))), large)
          << withIt.back();
    }
    const auto page = std::find_if(texts.begin(), texts.end(), [&](const std::string& text) {
      return text.find(first) != std::string::npos;
    });
    ASSERT_NE(page, texts.end()) << "'" << first << "' is on no page";
    EXPECT_EQ(std::count_if(
                  texts.begin(), texts.end(),
                  [&](const std::string& text) { return text.find(first) != std::string::npos; }),
              1);
    for (const std::string& text : withIt) {
      EXPECT_NE(page->find(text), std::string::npos) << first << ": '" << text << "'";
    }
    // The thread and the set-up in the larger type.
    EXPECT_GE(TallestBox(boxes, label.substr(0, label.find(' '))), large) << label;
    EXPECT_GE(TallestBox(boxes, MiddleText(setup)), large) << first;
  }
}

INSTANTIATE_TEST_SUITE_P(
    WallChart, ExportPdf,
    ::testing::Values(
        PdfCase{"MetricCoarseOnOneA4", "metric-coarse", "a4", 1, Machine::kGearsOnly, {}},
        PdfCase{"MetricCoarseOnOneLetter", "metric-coarse", "letter", 1, Machine::kGearsOnly, {}},
        PdfCase{"NineSetsOnThreeA4", kNineSets, "a4", 3, Machine::kGearsOnly, {}},
        PdfCase{"NineSetsOnThreeLetter", kNineSets, "letter", 3, Machine::kGearsOnly, {}},
        PdfCase{"FewestChangesOnThreeA4",
                kNineSets,
                "a4",
                3,
                Machine::kGearsOnly,
                {"--fewest-changes"}},
        PdfCase{"MachineMetricCoarseOnOneA4", "metric-coarse", "a4", 1, Machine::kExample, {}},
        PdfCase{
            "MachineMetricCoarseOnOneLetter", "metric-coarse", "letter", 1, Machine::kExample, {}},
        PdfCase{"MachineNineSetsOnThreeA4", kNineSets, "a4", 3, Machine::kExample, {}},
        PdfCase{"MachineNineSetsOnThreeLetter", kNineSets, "letter", 3, Machine::kExample, {}},
        // The mini lathe's two-gear dial, and its set-ups that break a rule.
        PdfCase{"MiniLatheDialOnTwoA4",
                "metric-coarse,unc",
                "a4",
                2,
                Machine::kMini,
                {"--fewest-changes"}},
        PdfCase{
            "MiniLatheMetricCoarseOnOneLetter", "metric-coarse", "letter", 1, Machine::kMini, {}},
        PdfCase{"MiniLatheNineSetsOnFourA4", kNineSets, "a4", 4, Machine::kMini, {}},
        PdfCase{"MiniLatheNineSetsOnFourLetter", kNineSets, "letter", 4, Machine::kMini, {}},
        PdfCase{
            "MiniLatheBrokenRulesOnFourA4", kNineSets, "a4", 4, Machine::kMini, {"--all-trains"}},
        // Three starts add the lead and the indexing.
        PdfCase{"ThreeStartsOnOneA4", "unc", "a4", 1, Machine::kExample, {"--starts", "3"}}),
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

// "-" is standard output, as for any GNU program: the PDF comes down the pipe whole and no
// file named "-" is left where the program ran.
TEST(ExportPdf, DashWritesThePdfToStandardOutput) {
  std::filesystem::remove("-");
  const auto run = RunProcess(KESTROVA_LATHE_PATH, {"--export-pdf", "-", "--threads", "M10"},
                              {"QT_QPA_PLATFORM=offscreen"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("%PDF-"));
  EXPECT_NE(run.out.rfind("%%EOF"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("-"));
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

// kestrova-calc run as a real process: exit codes, and what goes to stdout and stderr.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/child_process.h"
#include "tests/support/scratch_folder.h"

namespace kestrova {
namespace {

using testing::RunProcess;

const std::string kDefaultLines =
    "Driven gears  36  80  Driver gears  32  60    TPI   12    error %  0\n"
    "Driven gear  48   Driver gear  32    TPI   12    error %  0  (Simple)\n"
    "Driven gears  48  80  Driver gears  32  80    TPI   12    error %  0\n";

// Runs with a fixed locale unless a case sets its own.
using testing::kPlainLocale;

struct Invocation {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  int exitCode;
  std::string out;  // exact, or a prefix when outIsPrefix
  std::string err;  // exact, or a prefix when errIsPrefix
  bool outIsPrefix = false;
  bool errIsPrefix = false;
  friend void PrintTo(const Invocation& c, std::ostream* os) { *os << c.name; }
};

class KestrovaCalc : public ::testing::TestWithParam<Invocation> {};

TEST_P(KestrovaCalc, ExitCodeAndStreams) {
  const Invocation& c = GetParam();
  const auto result = RunProcess(KESTROVA_CALC_PATH, c.arguments, c.environment);
  EXPECT_EQ(result.exitCode, c.exitCode);
  if (c.outIsPrefix) {
    EXPECT_TRUE(result.out.starts_with(c.out)) << result.out;
  } else {
    EXPECT_EQ(result.out, c.out);
  }
  if (c.errIsPrefix) {
    EXPECT_TRUE(result.err.starts_with(c.err)) << result.err;
  } else {
    EXPECT_EQ(result.err, c.err);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KestrovaCalc,
    ::testing::Values(
        Invocation{"Defaults", {}, kPlainLocale, 0, kDefaultLines, ""},
        Invocation{"InvalidLeadscrew",
                   {"--leadscrew", "abc"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-calc: 'abc' is not a valid floating point value.\n"},
        Invocation{"EmptyGearBox",
                   {"--gears", "32,,40"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-calc: '' is not a valid integer value.\n"},
        Invocation{"SearchFault",
                   {"--thread=0"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-calc: Floating point division by zero.\n"},
        // Lines listed before the fault stay printed.
        Invocation{
            "OverflowAfterSomeLines",
            {"--gears", "2,3,4,5,2147483647", "--leadscrew", "1e291", "--thread", "1e291",
             "--max-error", "1000"},
            kPlainLocale,
            1,
            "Driven gear  2   Driver gear  3    TPI   6.66666666666667E290    error %  33.33 \n"
            "Driven gears  2  3  Driver gears  4  5    TPI   3E290    error %  70\n",
            "kestrova-calc: Floating point overflow.\n",
            true},
        Invocation{"MetricThreadAndCommaLocale",
                   {"--max-error=3"},
                   {"LC_ALL=de_DE.UTF-8"},
                   0,
                   "Driven gears  32  80  Driver gears  36  48    TPI   11,85    error %  1,234\n",
                   "",
                   true},
        Invocation{"CommaLocaleRejectsAPoint",
                   {"--max-error", "1.5"},
                   {"LC_ALL=", "LC_NUMERIC=de_DE.UTF-8", "LANG=C"},
                   1,
                   "",
                   "kestrova-calc: '1.5' is not a valid floating point value.\n"},
        Invocation{"LangIsTheLastResort",
                   {"--max-error", "1,5"},
                   {"LC_ALL=", "LC_NUMERIC=", "LANG=fr_FR.UTF-8"},
                   0,
                   "Driven gears  32  80  Driver gears  36  48    TPI   11,85    error %  1,234\n",
                   "",
                   true},
        Invocation{"LcAllOverridesLang",
                   {"--max-error", "1,5"},
                   {"LC_ALL=C", "LANG=fr_FR.UTF-8"},
                   1,
                   "",
                   "kestrova-calc: '1,5' is not a valid floating point value.\n"},
        Invocation{"UnknownOption",
                   {"--bogus"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-calc: unknown argument '--bogus'\n\nUsage:",
                   false,
                   true},
        Invocation{"MissingValue",
                   {"--thread"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-calc: --thread needs a value\n",
                   false,
                   true},
        Invocation{"CheckWithABadLeadscrew",
                   {"--check", "40,20", "--leadscrew", "abc"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-calc: 'abc' is not a valid floating point value.\n"},
        Invocation{"CheckWithABadMachineFile",
                   {"--check", "40,20", "--machine", "/nonexistent/lathe.toml"},
                   kPlainLocale,
                   1,
                   "",
                   "kestrova-calc: /nonexistent/lathe.toml: File not found.\n"},
        Invocation{"CheckOfThreeGears",
                   {"--check", "40,20,30"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-calc: --check takes A,B,C,D, A,D or A,B,E,C,D,F",
                   false,
                   true},
        Invocation{"CheckIs0",
                   {"--check", "40,20"},
                   kPlainLocale,
                   0,
                   "Train 40 20 (simple: A D), not all of them among the gears on hand\n"
                   "Cuts 16 TPI, pitch 1.587 mm\n",
                   "",
                   true},
        Invocation{
            "PairsTwoAreTheWindowsLines", {"--pairs", "2"}, kPlainLocale, 0, kDefaultLines, ""},
        Invocation{"PairsOneListsSimpleTrains",
                   {"--pairs", "1"},
                   kPlainLocale,
                   0,
                   "simple       48 / 32  cuts 12 TPI  error 0 %\n",
                   ""},
        // 8 · 25·50·80/(30·35·45) = 16.931 TPI, 1.5002 mm: 0.012 % off, where two pairs come
        // no nearer than 0.060 %.
        Invocation{"PairsThreeListsSixGears",
                   {"--pairs", "3", "--gears", "20,25,30,35,40,45,50,55,60,65,70,75,80,80",
                    "--thread", "1.5", "--metric-thread"},
                   kPlainLocale,
                   0,
                   "three pairs  25 50 80 / 30 35 45  cuts 1.500 mm  error 0.012 %\n"
                   "two pairs    50 55 / 20 65  cuts 1.500 mm  error 0.060 %\n",
                   "",
                   true},
        Invocation{"PairsOutOfRange",
                   {"--pairs", "4"},
                   kPlainLocale,
                   2,
                   "",
                   "kestrova-calc: --pairs takes the most pairs of gears a train may have: 1 "
                   "(simple trains), 2 or 3, not '4'\n\nUsage: kestrova-calc",
                   false,
                   true},
        Invocation{"Help", {"--help"}, kPlainLocale, 0, "Usage: kestrova-calc", "", true},
        Invocation{"Version", {"--version"}, kPlainLocale, 0, "kestrova-calc ", "", true}),
    [](const auto& info) { return info.param.name; });

class GearsetOption : public ::testing::Test {
 protected:
  std::string WriteGearset(const std::string& bytes) {
    std::string path = folder_.Path("gears.txt");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  kestrova::testing::ScratchFolder folder_;
};

TEST_F(GearsetOption, TakesTheGearsFromTheFile) {
  std::string file;
  for (const char* gear : {"32", "36", "44", "48", "50", "60", "80", "80", "32"}) {
    file += std::string(gear) + "\r\n";
  }
  for (int n = 0; n < 15; ++n) file += "0\r\n";
  const auto result =
      RunProcess(KESTROVA_CALC_PATH, {"--gearset", WriteGearset(file)}, kPlainLocale);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out, kDefaultLines);
}

// Boxes beyond the file's last line are empty, as after Load in the window; --gears
// replaces only the boxes it names.
TEST_F(GearsetOption, GearsOptionReplacesTheLeadingBoxes) {
  const std::string path = WriteGearset("32\r\n36\r\n");
  auto result = RunProcess(KESTROVA_CALC_PATH, {"--gearset", path}, kPlainLocale);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "kestrova-calc: '' is not a valid integer value.\n");

  result = RunProcess(KESTROVA_CALC_PATH, {"--gearset", path, "--gears", "48,32,0"}, kPlainLocale);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "kestrova-calc: '' is not a valid integer value.\n");

  std::string file = "1\r\n1\r\n";
  for (int n = 0; n < 22; ++n) file += "0\r\n";
  result = RunProcess(KESTROVA_CALC_PATH, {"--gearset", WriteGearset(file), "--gears", "48,32"},
                      kPlainLocale);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out,
            "Driven gear  48   Driver gear  32    TPI   12    error %  0  (Simple)\n"
            "No matches found, run again with a bigger allowable error\n");
}

TEST_F(GearsetOption, MissingFileIsReportedLikeTheWindowDoes) {
  const auto result =
      RunProcess(KESTROVA_CALC_PATH, {"--gearset", folder_.Path("none.txt")}, kPlainLocale);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "kestrova-calc: File not found.\n");
}

// Figures far beyond any lathe are written in full, never as bytes of a buffer that the
// conversion could not fill.
TEST(KestrovaCalcFigures, HugeFiguresAreWrittenInFull) {
  const std::vector<std::string> geometry = {
      "--stud-to-leadscrew",  "110", "--stud-keep-out", "12",
      "--leadscrew-keep-out", "14",  "--reach",         "50-130",
      "--largest-gear",       "127"};
  struct Case {
    std::vector<std::string> arguments;
    std::string figure;
  };
  std::vector<Case> cases = {
      {{"--check", "80,60,40,50", "--leadscrew", "1e-100"},
       "  0.19 mm  error 100  lead +1.39254385964912E106 µm/25 mm  16BA\n"},
      {{"--check", "80,60,40,50", "--gears", "80,60,40,50", "--module", "1e100"},
       "stud to middle 5.5E101 mm, middle to leadscrew 6E101 mm: the middle stud"},
      {{"--check", "20,40", "--leadscrew", "1e250"}, "Cuts 5E249 TPI, pitch 0.000 mm\n"},
  };
  cases[1].arguments.insert(cases[1].arguments.end(), geometry.begin(), geometry.end());
  for (const Case& c : cases) {
    const auto result = RunProcess(KESTROVA_CALC_PATH, c.arguments, kPlainLocale);
    EXPECT_EQ(result.exitCode, 0) << c.figure;
    EXPECT_NE(result.out.find(c.figure), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find_first_of(std::string("\0\x7f", 2)), std::string::npos) << result.out;
  }
}

// A lathe whose figures would overflow a double is refused before anything is written,
// naming where its leadscrew or kludge factor came from.
TEST(KestrovaCalcFigures, LeadBeyondAnyFigureIsRefused) {
  const testing::ScratchFolder folder;
  const std::string machine = folder.Path("lathe.toml");
  std::ofstream(machine) << "[lathe]\nleadscrew = \"1e-300\"\n";
  const std::string range =
      "' takes the lead beyond the figures a chart can show: the leadscrew "
      "in TPI, times the kludge factor, must be from 1E-250 to 1E250.\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--check", "20,40", "--leadscrew", "1e-310"}, "--leadscrew '1e-310" + range},
      {{"--check", "20,40", "--leadscrew", "1e300"}, "--leadscrew '1e300" + range},
      {{"--check", "20,40", "--metric-leadscrew", "--leadscrew", "1e-300"},
       "--leadscrew '1e-300" + range},
      {{"--check", "20,40", "--kludge", "1e-260"}, "--kludge '1e-260" + range},
      {{"--check", "20,40", "--machine", machine},
       machine + ":2: [lathe] leadscrew: '1e-300" + range},
      {{"--check", "20,40", "--leadscrew", "0"}, "--leadscrew must not be 0.\n"},
  };
  for (const Case& c : cases) {
    const auto result = RunProcess(KESTROVA_CALC_PATH, c.arguments, kPlainLocale);
    EXPECT_EQ(result.exitCode, 1) << c.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kestrova-calc: " + c.err);
  }
}

TEST(KestrovaCalcFigures, DiametralPitchWithoutAFiniteModuleIsRefused) {
  const auto result = RunProcess(KESTROVA_CALC_PATH,
                                 {"--check", "20,40", "--diametral-pitch", "5e-324"}, kPlainLocale);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_TRUE(
      result.err.starts_with("kestrova-calc: --diametral-pitch '5e-324' is so small that "
                             "its module, 25.4 / DP, is beyond any number\n"))
      << result.err;
}

// Where the window's message is a bare error number, the command line says it in words.
TEST_F(GearsetOption, AnErrorNumberIsSaidInWords) {
  const std::string loop = folder_.Path("loop.txt");
  std::filesystem::create_symlink(loop, loop);
  for (const char* action : {"--thread", "--check"}) {
    const auto result = RunProcess(
        KESTROVA_CALC_PATH,
        {"--gearset", loop, action, action == std::string_view("--thread") ? "8" : "40,20"},
        kPlainLocale);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kestrova-calc: I/O error 40: too many levels of symbolic links.\n");
  }
}

}  // namespace
}  // namespace kestrova

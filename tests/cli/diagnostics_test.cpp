// What kestrova-calc tells the user on standard error: never a raw control character, and
// never silence about output that was lost.
#include "cli/diagnostics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/child_process.h"
#include "tests/support/scratch_folder.h"

namespace kestrova {
namespace {

using testing::RunProcess;

using testing::kPlainLocale;

struct EscapeCase {
  const char* name;
  std::string text;
  std::string shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.name;
}

class EscapeControlCharactersTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeControlCharactersTest, ShowsControlsAsEscapesAndKeepsTheRest) {
  EXPECT_EQ(EscapeControlCharacters(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeControlCharactersTest,
    ::testing::Values(EscapeCase{"Plain", "'4x' is not valid", "'4x' is not valid"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"TitleSequence", "\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
                      EscapeCase{"ClearScreen", "\x1b[2J", "\\x1b[2J"},
                      EscapeCase{"LineBreaksAndTab", "1\r\n2\t3", "1\\r\\n2\\t3"},
                      EscapeCase{"NulAndUnitSeparator", std::string("a\0b\x1f", 4), "a\\x00b\\x1f"},
                      EscapeCase{"Delete", "\x7f", "\\x7f"},
                      // Space, a backslash and every other character above 127 are no
                      // control characters, nor is a byte that is no UTF-8 but no C1 control.
                      EscapeCase{"NotControls", " \\x1b \u00e9\u20ac\U0001F600\u00a0\xff",
                                 " \\x1b \u00e9\u20ac\U0001F600\u00a0\xff"},
                      // C1 controls: U+009B alone starts a terminal sequence, as ESC [ does.
                      EscapeCase{"C1InUtf8", "\u009b2J\u0080\u009f", "\\u009b2J\\u0080\\u009f"},
                      EscapeCase{"C1Bytes",
                                 "\x9b"
                                 "2J\x80\x9f",
                                 "\\x9b2J\\x80\\x9f"},
                      EscapeCase{"C1ByteAfterBrokenLead",
                                 "\xc2"
                                 "a\xe2\x9b",
                                 "\xc2"
                                 "a\xe2\\x9b"}),
    [](const auto& info) { return std::string(info.param.name); });

// kestrova-calc with its standard output on a full disk.
struct LostOutputCase {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const LostOutputCase& c, std::ostream* os) {
  *os << c.name;
}

class LostOutputTest : public ::testing::TestWithParam<LostOutputCase> {};

TEST_P(LostOutputTest, ExitsOneWithTheReason) {
  std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" > /dev/full", KESTROVA_CALC_PATH};
  shell.insert(shell.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const auto result = RunProcess("/bin/sh", shell, kPlainLocale);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, "kestrova-calc: write error: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LostOutputTest,
    ::testing::Values(LostOutputCase{"ThreeLines", {}},
                      // Megabytes of lines: the write fails long before the end.
                      LostOutputCase{"ManyLines",
                                     {"--max-error", "100", "--gears",
                                      "20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36"}},
                      LostOutputCase{"Help", {"--help"}}, LostOutputCase{"Version", {"--version"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Messages about entries and gearset files as kestrova-calc reports them.
class ReportedInput : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return folder_.Path(name); }

  static std::string ErrorOf(const std::vector<std::string>& arguments) {
    const auto result = RunProcess(KESTROVA_CALC_PATH, arguments, kPlainLocale);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    return result.err;
  }

  kestrova::testing::ScratchFolder folder_;
};

TEST_F(ReportedInput, ControlCharactersInAnEntryAreEscaped) {
  EXPECT_EQ(ErrorOf({"--thread", "\x1b[2J"}),
            "kestrova-calc: '\\x1b[2J' is not a valid floating point value.\n");
}

TEST_F(ReportedInput, ControlCharactersInAGearsetLineAreEscaped) {
  std::ofstream(Path("gears.txt"), std::ios::binary) << "\x1b]0;pwned\x07\r\n";
  EXPECT_EQ(ErrorOf({"--gearset", Path("gears.txt")}),
            "kestrova-calc: '\\x1b]0;pwned\\x07' is not a valid integer value.\n");
}

// Neither waits for a writer nor reads for ever.
TEST_F(ReportedInput, GearsetThatIsNoRegularFileIsRefused) {
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  for (const std::string& path : {Path("fifo"), std::string("/dev/zero")}) {
    EXPECT_EQ(ErrorOf({"--gearset", path}), "kestrova-calc: File access denied.\n") << path;
  }
}

}  // namespace
}  // namespace kestrova

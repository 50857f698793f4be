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

// kestrova-lathe's command line: the file the window opens, and a malformed command line
// or a missing file refused before any window opens.
#include "app/lathe_command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/option_reader.h"
#include "tests/cli/child_process.h"
#include "tests/support/scratch_folder.h"

namespace kestrova::lathe {
namespace {

using Action = LatheCommandLine::Action;

TEST(LatheCommandLine, OpensTheFileGivenAloneOrAsMachine) {
  const testing::ScratchFolder folder;
  const std::string file = folder.Path("m.toml");
  const std::string dashed = folder.Path("-m.toml");
  std::ofstream(file) << "";
  std::ofstream(dashed) << "";
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::optional<std::string> file;
  };
  for (const Case& test : {
           Case{{}, Action::kWindow, std::nullopt},
           Case{{file}, Action::kWindow, file},
           Case{{"--machine", file}, Action::kWindow, file},
           Case{{"--machine=" + file}, Action::kWindow, file},
           Case{{"--", dashed}, Action::kWindow, dashed},
           Case{{"--help", "x"}, Action::kHelp, std::nullopt},
           Case{{file, "--version"}, Action::kVersion, std::nullopt},
           Case{{"--export-pdf", "x.pdf", "--threads", "me"}, Action::kExportPdf, std::nullopt},
       }) {
    const LatheCommandLine command = ReadLatheCommandLine(test.arguments);
    EXPECT_EQ(command.action, test.action) << ::testing::PrintToString(test.arguments);
    EXPECT_EQ(command.file, test.file) << ::testing::PrintToString(test.arguments);
  }
}

// As a user runs it, with no screen: a window that tried to open would abort instead.
TEST(LatheCommandLine, HelpAndFaultsAnswerWithoutAWindow) {
  const testing::ScratchFolder folder;
  const std::string file = folder.Path("m.toml");
  std::ofstream(file) << "";
  const std::string missing = folder.Path("missing.toml");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;
    std::string err;
  };
  for (const Case& test : {
           Case{{"--help", "x"}, 0, "Usage: kestrova-lathe", ""},
           Case{{"x", "--help"}, 0, "Usage: kestrova-lathe", ""},
           Case{{"--bogus"}, 2, "", "kestrova-lathe: unknown argument '--bogus'\nTry"},
           Case{{"-x", file}, 2, "", "unknown argument '-x'"},
           Case{{missing}, 2, "", "cannot open '" + missing + "': no such file"},
           Case{{"--machine", missing}, 2, "", "cannot open '" + missing + "'"},
           Case{{"--machine"}, 2, "", "--machine needs a value"},
           Case{{file, file}, 2, "", "unknown argument '" + file + "': one file at most"},
       }) {
    const auto run = testing::RunProcess(KESTROVA_LATHE_PATH, test.arguments,
                                         {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(run.exitCode, test.exitCode) << ::testing::PrintToString(test.arguments);
    EXPECT_NE(run.out.find(test.out), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(test.err), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace kestrova::lathe

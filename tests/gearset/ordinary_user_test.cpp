// Save and Load as a user who is not root, for whom file and folder permissions hold.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "tests/gearset/working_directory.h"

namespace kestrova {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotSwitchUser = 3;

// Runs `action` in a child process as an ordinary user: nobody when the tests run as
// root, else the user they run as. Returns what `action` returns, or nothing when the
// child could not become that user.
std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& action) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
         setresuid(kNobody, kNobody, kNobody) != 0)) {
      _exit(kCannotSwitchUser);
    }
    const std::string result = action();
    const bool written =
        write(pipeEnds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    _exit(written ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string result;
  char block[4096];
  for (ssize_t n; (n = read(pipeEnds[0], block, sizeof block)) > 0;) {
    result.append(block, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotSwitchUser) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed: " + result;
  return result;
}

std::string SavedError() {
  try {
    SaveGearset(kInitialEntries);
  } catch (const EInOutError& e) {
    return std::to_string(e.ErrorCode()) + " " + e.Message();
  }
  return "";
}

ino_t InodeOf(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 ? info.st_ino : 0;
}

// What Save did in the current folder: refused with its message, replaced the old file
// by a new one, or wrote the old one in place.
std::string SaveOutcome() {
  const std::string before = Snapshot();
  const ino_t oldFile = InodeOf("kestrova.txt");
  const std::string error = SavedError();
  if (!error.empty()) {
    return error + (Snapshot() == before ? ", nothing changed" : ", changed: " + Snapshot());
  }
  if (ReadBytes("kestrova.txt") != kInitialFile) return "saved wrong bytes";
  if (DirectoryNames() != std::vector<std::string>{"kestrova.txt"}) return "left other files";
  if (oldFile == 0) return "created";
  return InodeOf("kestrova.txt") == oldFile ? "written in place" : "replaced";
}

// The folder "lathe", with kestrova.txt in it unless fileMode is 0; the folder's mode is
// set last, so that a folder without write permission can still be given its file.
void MakeFolder(mode_t fileMode, mode_t folderMode) {
  std::filesystem::create_directory("lathe");
  if (fileMode != 0) {
    WriteBytes("lathe/kestrova.txt", "40\r\n");
    chmod("lathe/kestrova.txt", fileMode);
  }
  chmod("lathe", folderMode);
}

class OrdinaryUserTest : public InWorkingDirectory {
 protected:
  void SetUp() override {
    InWorkingDirectory::SetUp();
    // Nobody must be able to make a folder here.
    ASSERT_EQ(chmod(".", 0777), 0);
  }
  void TearDown() override {
    // A folder without write permission would keep its files from being removed.
    chmod("lathe", 0755);
    InWorkingDirectory::TearDown();
  }
};

struct FolderCase {
  const char* name;
  mode_t fileMode;  // 0: no file
  mode_t folderMode;
  const char* outcome;
};

void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveAsOrdinaryUserTest : public OrdinaryUserTest,
                               public ::testing::WithParamInterface<FolderCase> {};

TEST_P(SaveAsOrdinaryUserTest, FollowsTheFileAndFolderPermissions) {
  const FolderCase& c = GetParam();
  const auto outcome = AsOrdinaryUser([&] {
    MakeFolder(c.fileMode, c.folderMode);
    return chdir("lathe") == 0 ? SaveOutcome() : "cannot enter the folder";
  });
  if (!outcome) GTEST_SKIP() << "cannot switch to an ordinary user";
  EXPECT_EQ(*outcome, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SaveAsOrdinaryUserTest,
    ::testing::Values(
        FolderCase{"WritableFile", 0644, 0755, "replaced"},
        FolderCase{"NewFile", 0, 0755, "created"},
        // The owner's bits are the ones that count for the owner.
        FolderCase{"FileOnlyOthersMayWrite", 0466, 0777, "5 File access denied, nothing changed"},
        FolderCase{"FileWithoutWriteBits", 0444, 0755, "5 File access denied, nothing changed"},
        // The one save that cannot be atomic.
        FolderCase{"WritableFileInFolderWithoutRoom", 0644, 0555, "written in place"},
        FolderCase{"NewFileInFolderWithoutRoom", 0, 0555, "5 File access denied, nothing changed"},
        FolderCase{"ReadOnlyFileInFolderWithoutRoom", 0444, 0555,
                   "5 File access denied, nothing changed"}),
    [](const auto& info) { return info.param.name; });

// The case the folder's permissions alone would let through: another user's file in a
// folder anyone may write.
TEST_F(OrdinaryUserTest, OtherUsersFileInWorldWritableFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make another user's file";
  MakeFolder(0644, 0777);
  const auto outcome = AsOrdinaryUser(
      [] { return chdir("lathe") == 0 ? SaveOutcome() : "cannot enter the folder"; });
  if (!outcome) GTEST_SKIP() << "cannot switch to an ordinary user";
  EXPECT_EQ(*outcome, "5 File access denied, nothing changed");
}

TEST_F(OrdinaryUserTest, LoadOfAFileTheUserMayNotReadIsAccessDenied) {
  const auto outcome = AsOrdinaryUser([] {
    MakeFolder(0200, 0755);
    const Loaded loaded = LoadAll("lathe/kestrova.txt");
    return std::to_string(loaded.errorCode) + " " + loaded.error + ", " +
           std::to_string(loaded.texts.size()) + " boxes set";
  });
  if (!outcome) GTEST_SKIP() << "cannot switch to an ordinary user";
  EXPECT_EQ(*outcome, "5 File access denied, 0 boxes set");
}

}  // namespace
}  // namespace kestrova

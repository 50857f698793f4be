// Save and Load as a user who is not root, for whom file and folder permissions hold.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "tests/gearset/working_directory.h"

namespace kestrova {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCannotSwitchUser = 3;

// Someone's user and group ids, and the further groups the user belongs to.
struct User {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};

// Runs `action` in a child process as `user`, or as the user the tests run as when that is
// not root. Returns what `action` returns, or nothing when the child could not become that
// user.
std::optional<std::string> AsUser(const User& user, const std::function<std::string()>& action) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 && (setgroups(user.groups.size(), user.groups.data()) != 0 ||
                           setresgid(user.gid, user.gid, user.gid) != 0 ||
                           setresuid(user.uid, user.uid, user.uid) != 0)) {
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

// Nobody when the tests run as root.
std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& action) {
  return AsUser({kNobody, kNobody, {}}, action);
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

// Save keeps the file's owner and group, whoever saves it. Where the new file cannot be
// given them, and for a file with more than one name, the file is written in place.
// Root makes the folder "lathe" and its file; `saver` saves in it.
struct OwnerCase {
  const char* name;
  User folderOwner;
  mode_t folderMode;
  User fileOwner;
  mode_t fileMode;
  User saver;
  const char* outcome;
};

void PrintTo(const OwnerCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr gid_t kSharedGroup = 5000;
const User kRoot{0, 0, {}};
const User kFirstUser{1001, 1001, {kSharedGroup}};
const User kSecondUser{1002, 1002, {kSharedGroup}};

std::string OwnerOf(const char* path) {
  struct stat info;
  if (lstat(path, &info) != 0) return "missing";
  return std::to_string(info.st_uid) + ":" + std::to_string(info.st_gid);
}

class SaveKeepsOwnerTest : public OrdinaryUserTest,
                           public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(SaveKeepsOwnerTest, AndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make other users' files";
  const OwnerCase& c = GetParam();
  MakeFolder(c.fileMode, c.folderMode);
  ASSERT_EQ(chown("lathe/kestrova.txt", c.fileOwner.uid, c.fileOwner.gid), 0);
  ASSERT_EQ(chown("lathe", c.folderOwner.uid, c.folderOwner.gid), 0);
  ASSERT_EQ(chmod("lathe", c.folderMode), 0);  // chown drops a set-group-id bit
  const auto outcome = AsUser(
      c.saver, [] { return chdir("lathe") == 0 ? SaveOutcome() : "cannot enter the folder"; });
  if (!outcome) GTEST_SKIP() << "cannot switch users";
  EXPECT_EQ(*outcome, c.outcome);
  EXPECT_EQ(OwnerOf("lathe/kestrova.txt"),
            std::to_string(c.fileOwner.uid) + ":" + std::to_string(c.fileOwner.gid));
  EXPECT_EQ(ModeOf("lathe/kestrova.txt"), c.fileMode);
}

INSTANTIATE_TEST_SUITE_P(Owners, SaveKeepsOwnerTest,
                         ::testing::Values(
                             // A new file of the second user could not be given to the first: the
                             // first would be locked out of the next Save.
                             OwnerCase{"GroupMemberInSharedFolder",
                                       {0, kSharedGroup, {}},
                                       0775,
                                       {1001, kSharedGroup, {}},
                                       0664,
                                       kSecondUser,
                                       "written in place"},
                             OwnerCase{"RootInUsersFolder", kFirstUser, 0755, kFirstUser, 0644,
                                       kRoot, "replaced"},
                             OwnerCase{"OwnerInFolderOfAnotherGroup",
                                       {0, kSharedGroup, {}},
                                       0775,
                                       {1001, kSharedGroup, {}},
                                       0644,
                                       kFirstUser,
                                       "replaced"},
                             // A sticky folder lets no one but the owner replace a file, but a file
                             // anyone may write may be written.
                             OwnerCase{"OtherUsersWritableFileInStickyFolder", kRoot, 01777,
                                       kFirstUser, 0666, kSecondUser, "written in place"},
                             OwnerCase{"OwnFileInStickyFolder", kRoot, 01777, kSecondUser, 0644,
                                       kSecondUser, "replaced"}),
                         [](const auto& info) { return info.param.name; });

// A Save that replaced the file would leave its other name with the old gears.
TEST_F(OrdinaryUserTest, FileWithTwoNamesIsWrittenInPlace) {
  WriteBytes("kestrova.txt", "40\r\n");
  ASSERT_EQ(link("kestrova.txt", "other.txt"), 0);
  const ino_t before = InodeOf("kestrova.txt");
  SaveGearset(kInitialEntries);
  EXPECT_EQ(InodeOf("kestrova.txt"), before);
  EXPECT_EQ(ReadBytes("other.txt"), kInitialFile);
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"kestrova.txt", "other.txt"}));
}

// A link in a sticky folder anyone may write is followed only when its owner is the one
// who saves or the folder's: else anyone could make root replace any file there.
struct PlantedLinkCase {
  const char* name;
  uid_t folderOwner;
  mode_t folderMode;
  uid_t linkOwner;
  const char* outcome;  // of root's Save in the folder
};

void PrintTo(const PlantedLinkCase& c, std::ostream* os) {
  *os << c.name;
}

class PlantedLinkTest : public OrdinaryUserTest,
                        public ::testing::WithParamInterface<PlantedLinkCase> {};

TEST_P(PlantedLinkTest, IsFollowedOnlyWhenTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make other users' links";
  const PlantedLinkCase& c = GetParam();
  WriteBytes("secret.txt", "root's\r\n");
  std::filesystem::create_directory("shared");
  std::filesystem::create_symlink("../secret.txt", "shared/kestrova.txt");
  ASSERT_EQ(lchown("shared/kestrova.txt", c.linkOwner, c.linkOwner), 0);
  ASSERT_EQ(chown("shared", c.folderOwner, c.folderOwner), 0);
  ASSERT_EQ(chmod("shared", c.folderMode), 0);
  std::filesystem::current_path("shared");
  const std::string error = SavedError();
  std::filesystem::current_path("..");
  EXPECT_EQ(error.empty() ? "replaced " + ReadBytes("secret.txt").substr(0, 2) : error, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLinkTest,
    ::testing::Values(
        PlantedLinkCase{"OtherUsersLinkInStickyFolder", 0, 01777, 1002, "5 File access denied"},
        PlantedLinkCase{"OwnLinkInStickyFolder", 0, 01777, 0, "replaced 32"},
        PlantedLinkCase{"FolderOwnersLinkInStickyFolder", 1002, 01777, 1002, "replaced 32"},
        PlantedLinkCase{"OtherUsersLinkInFolderNotSticky", 0, 0777, 1002, "replaced 32"},
        PlantedLinkCase{"OtherUsersLinkInStickyFolderOthersMayNotWrite", 0, 01775, 1002,
                        "replaced 32"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova

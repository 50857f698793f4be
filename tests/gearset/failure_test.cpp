#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "gearset/file_layer.h"
#include "gearset/file_write.h"
#include "tests/gearset/working_directory.h"

namespace kestrova {
namespace {

// kOpen opens an existing file (to read it, or to write it in place), kCreate makes a new
// one.
enum class Step {
  kOpen,
  kFstat,
  kRead,
  kLstat,
  kStat,
  kAccess,
  kRealPath,
  kReadLink,
  kCreate,
  kFchmod,
  kWrite,
  kTruncate,
  kFsync,
  kClose,
  kRename
};

// The real file layer, except that the `failAt`-th call of one step fails with `err`.
// A failing close still closes, as close does. After DenyNewFiles every new file is
// refused, as a folder without write permission refuses it to anyone but root.
class FailingFiles : public PosixFileLayer {
 public:
  FailingFiles(Step step, int failAt, int err) : step_(step), failAt_(failAt), err_(err) {}

  void DenyNewFiles() { denyNewFiles_ = true; }

  int Open(const char* path, int flags, mode_t mode) override {
    if ((flags & O_CREAT) && denyNewFiles_) {
      errno = EACCES;
      return -1;
    }
    return Fails((flags & O_CREAT) ? Step::kCreate : Step::kOpen)
               ? -1
               : PosixFileLayer::Open(path, flags, mode);
  }
  int Fstat(int fd, struct stat* info) override {
    return Fails(Step::kFstat) ? -1 : PosixFileLayer::Fstat(fd, info);
  }
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    return Fails(Step::kRead) ? -1 : PosixFileLayer::Read(fd, buffer, size);
  }
  int Lstat(const char* path, struct stat* info) override {
    return Fails(Step::kLstat) ? -1 : PosixFileLayer::Lstat(path, info);
  }
  int Stat(const char* path, struct stat* info) override {
    return Fails(Step::kStat) ? -1 : PosixFileLayer::Stat(path, info);
  }
  int EffectiveAccess(const char* path, int mode) override {
    return Fails(Step::kAccess) ? -1 : PosixFileLayer::EffectiveAccess(path, mode);
  }
  int RealPath(const char* path, std::string& resolved) override {
    return Fails(Step::kRealPath) ? -1 : PosixFileLayer::RealPath(path, resolved);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Fails(Step::kWrite) ? -1 : PosixFileLayer::Write(fd, data, size);
  }
  int Fsync(int fd) override { return Fails(Step::kFsync) ? -1 : PosixFileLayer::Fsync(fd); }
  int Ftruncate(int fd, off_t length) override {
    return Fails(Step::kTruncate) ? -1 : PosixFileLayer::Ftruncate(fd, length);
  }
  int ReadLink(const char* path, std::string& text) override {
    return Fails(Step::kReadLink) ? -1 : PosixFileLayer::ReadLink(path, text);
  }
  int Fchmod(int fd, mode_t mode) override {
    return Fails(Step::kFchmod) ? -1 : PosixFileLayer::Fchmod(fd, mode);
  }
  int Close(int fd) override {
    const int result = PosixFileLayer::Close(fd);
    return Fails(Step::kClose) ? -1 : result;
  }
  int Rename(const char* from, const char* to) override {
    return Fails(Step::kRename) ? -1 : PosixFileLayer::Rename(from, to);
  }

  int Calls() const { return calls_; }

 private:
  bool Fails(Step step) {
    if (step != step_ || ++calls_ != failAt_) return false;
    errno = err_;
    return true;
  }

  Step step_;
  int failAt_;
  int err_;
  int calls_ = 0;
  bool denyNewFiles_ = false;
};

constexpr std::string_view kOldFile = "old gearset\r\n";
constexpr mode_t kOldMode = 0640;

std::string SaveError(const GearsetTexts& texts, FileLayer& files) {
  try {
    SaveGearset(texts, files);
  } catch (const EInOutError& e) {
    return std::to_string(e.ErrorCode()) + " " + e.Message();
  }
  return "";
}

// The old file is kestrova.txt itself, or the file a link of that name points to.
enum class Route { kDirect, kThroughLink };
constexpr const char* kLinkTarget = "lathe/real.txt";

void PrintTo(Route route, std::ostream* os) {
  *os << (route == Route::kThroughLink ? "through a link" : "direct");
}

class SaveFailureTest : public InWorkingDirectory {
 protected:
  void SetUp() override {
    InWorkingDirectory::SetUp();
    WriteOldFile(Route::kDirect);
  }

  void WriteOldFile(Route route) {
    route_ = route;
    std::filesystem::remove("kestrova.txt");
    if (route == Route::kThroughLink) {
      std::filesystem::create_directory("lathe");
      std::filesystem::create_symlink(kLinkTarget, "kestrova.txt");
    }
    WriteBytes(OldFile(), kOldFile);
    ASSERT_EQ(chmod(OldFile(), kOldMode), 0);
  }

  const char* OldFile() const {
    return route_ == Route::kThroughLink ? kLinkTarget : "kestrova.txt";
  }

  // The old file as it was, and beside it no new one.
  void ExpectOldFileIntactAlone() const {
    EXPECT_EQ(ReadBytes(OldFile()), kOldFile);
    EXPECT_EQ(ModeOf(OldFile()), kOldMode);
    if (route_ == Route::kThroughLink) {
      EXPECT_EQ(std::filesystem::read_symlink("kestrova.txt"), kLinkTarget);
      EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"kestrova.txt", "lathe"}));
      EXPECT_EQ(DirectoryNames("lathe"), std::vector<std::string>{"real.txt"});
    } else {
      EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"kestrova.txt"});
    }
  }

 private:
  Route route_ = Route::kDirect;
};

struct StepCase {
  const char* name;
  Step step;
  int err;
  const char* error;
  int failAt = 1;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveStepFailureTest : public SaveFailureTest,
                            public ::testing::WithParamInterface<std::tuple<StepCase, Route>> {};

TEST_P(SaveStepFailureTest, LeavesTheOldFileAndNoNewOne) {
  const auto& [c, route] = GetParam();
  WriteOldFile(route);
  FailingFiles files(c.step, c.failAt, c.err);
  EXPECT_EQ(SaveError(kInitialEntries, files), c.error);
  ExpectOldFileIntactAlone();
}

std::string StepCaseName(const ::testing::TestParamInfo<std::tuple<StepCase, Route>>& info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) == Route::kThroughLink ? "_ThroughLink" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveStepFailureTest,
    ::testing::Combine(
        ::testing::Values(StepCase{"LookUp", Step::kLstat, EIO, "5 I/O error 5"},
                          StepCase{"MayNotWrite", Step::kAccess, EACCES, "5 File access denied"},
                          StepCase{"CreateNoHandle", Step::kCreate, EMFILE,
                                   "4 Too many open files"},
                          StepCase{"KeepMode", Step::kFchmod, EPERM, "5 File access denied"},
                          StepCase{"WriteDiskFull", Step::kWrite, ENOSPC, "28 I/O error 28"},
                          StepCase{"Flush", Step::kFsync, EIO, "5 I/O error 5"},
                          StepCase{"Close", Step::kClose, EIO, "5 I/O error 5"},
                          StepCase{"Rename", Step::kRename, EXDEV, "18 I/O error 18"}),
        ::testing::Values(Route::kDirect, Route::kThroughLink)),
    StepCaseName);

// Following the link takes three more steps.
INSTANTIATE_TEST_SUITE_P(
    LinkSteps, SaveStepFailureTest,
    ::testing::Combine(
        ::testing::Values(StepCase{"LinkTarget", Step::kStat, ELOOP, "40 I/O error 40"},
                          StepCase{"ResolveLink", Step::kRealPath, ENOMEM, "12 I/O error 12"},
                          StepCase{"ReadLink", Step::kReadLink, EIO, "5 I/O error 5"}),
        ::testing::Values(Route::kThroughLink)),
    StepCaseName);

// A folder that admits no new file, with an old file that may be written: Save writes the
// old file in place.
TEST_F(SaveFailureTest, NoRoomForANewFileWritesTheOldOneInPlace) {
  struct stat before;
  ASSERT_EQ(stat("kestrova.txt", &before), 0);
  FailingFiles files(Step::kOpen, 0, 0);
  files.DenyNewFiles();
  EXPECT_EQ(SaveError(kInitialEntries, files), "");
  EXPECT_EQ(ReadBytes("kestrova.txt"), kInitialFile);
  struct stat after;
  ASSERT_EQ(stat("kestrova.txt", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, kOldMode);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"kestrova.txt"});
}

TEST_F(SaveFailureTest, NoRoomForANewFileAndNoOldFileIsAccessDenied) {
  std::filesystem::remove("kestrova.txt");
  FailingFiles files(Step::kOpen, 0, 0);
  files.DenyNewFiles();
  EXPECT_EQ(SaveError(kInitialEntries, files), "5 File access denied");
  EXPECT_TRUE(DirectoryNames().empty());
}

// In place, a failure once the file is open puts the old contents back; it must still be
// reported, and leave nothing else behind. Only a failing close, once the new contents are
// complete on disk, leaves those.
struct InPlaceCase {
  StepCase step;
  bool oldFileKept;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
  *os << c.step.name;
}

class InPlaceFailureTest : public SaveFailureTest,
                           public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(InPlaceFailureTest, IsReportedAndLeavesNoOtherFile) {
  const InPlaceCase& c = GetParam();
  FailingFiles files(c.step.step, c.step.failAt, c.step.err);
  files.DenyNewFiles();
  EXPECT_EQ(SaveError(kInitialEntries, files), c.step.error);
  if (c.oldFileKept) ExpectOldFileIntactAlone();
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"kestrova.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InPlaceFailureTest,
    ::testing::Values(InPlaceCase{{"Open", Step::kOpen, EACCES, "5 File access denied"}, true},
                      InPlaceCase{{"ReadOld", Step::kRead, EIO, "5 I/O error 5"}, true},
                      InPlaceCase{{"WriteDiskFull", Step::kWrite, ENOSPC, "28 I/O error 28"}, true},
                      InPlaceCase{{"CutToLength", Step::kTruncate, EIO, "5 I/O error 5"}, true},
                      InPlaceCase{{"Flush", Step::kFsync, EIO, "5 I/O error 5"}, true},
                      InPlaceCase{{"Close", Step::kClose, EIO, "5 I/O error 5"}, false}),
    [](const auto& info) { return info.param.step.name; });

// Writes of at most 64 KiB, so that the longest file takes several.
class FailingSmallWrites : public FailingFiles {
 public:
  using FailingFiles::FailingFiles;
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return FailingFiles::Write(fd, data, std::min<std::size_t>(size, 1 << 16));
  }
};

// The longest texts the boxes hold, taking several writes, each of which is made to fail
// in turn.
TEST_F(SaveFailureTest, FailureAtEachWriteLeavesTheOldFile) {
  GearsetTexts texts;
  texts.fill(std::string(kGearsetLongestText, '7'));
  int writes = 0;
  for (int failAt = 1;; ++failAt) {
    FailingSmallWrites files(Step::kWrite, failAt, ENOSPC);
    const std::string error = SaveError(texts, files);
    if (error.empty()) {
      writes = files.Calls();
      break;
    }
    EXPECT_EQ(error, "28 I/O error 28") << "write " << failAt;
    ExpectOldFileIntactAlone();
  }
  EXPECT_GT(writes, 2);
  EXPECT_EQ(LoadAll().texts, Padded(std::vector<std::string>(24, "7777777777")));
}

// In place, the new text is written over the old one block by block; a full disk at any
// block after the first must still give back the old file, longer or shorter than the new,
// whichever reason made the save write in place.
TEST_F(SaveFailureTest, InPlaceFailureAtEachWritePutsTheOldFileBack) {
  const std::string text(std::size_t{150} * 1024, '7');
  const auto inode = [](const char* name) {
    struct stat info {};
    stat(name, &info);
    return info.st_ino;
  };
  for (const bool twoNames : {false, true}) {
    SCOPED_TRACE(twoNames ? "a file with two names" : "a folder without room");
    if (twoNames) {
      ASSERT_EQ(link("kestrova.txt", "other.txt"), 0);
    }
    const ino_t before = inode("kestrova.txt");
    // Three writes of at most 64 KiB each.
    for (int failAt = 1; failAt <= 3; ++failAt) {
      FailingSmallWrites files(Step::kWrite, failAt, ENOSPC);
      if (!twoNames) files.DenyNewFiles();
      try {
        WriteFileSafely("kestrova.txt", text, files);
        ADD_FAILURE() << "no failure at write " << failAt;
      } catch (const EInOutError& error) {
        EXPECT_EQ(error.InWords(), "I/O error 28: no space left on device");
      }
      EXPECT_TRUE(ReadBytes("kestrova.txt") == kOldFile) << "write " << failAt;
      EXPECT_EQ(inode("kestrova.txt"), before) << "not written in place";
    }
    if (twoNames) {
      EXPECT_EQ(ReadBytes("other.txt"), kOldFile);
    }
  }
}

TEST_F(SaveFailureTest, FailureWithNoOldFileLeavesNoFile) {
  std::filesystem::remove("kestrova.txt");
  FailingFiles files(Step::kWrite, 1, ENOSPC);
  EXPECT_EQ(SaveError(kInitialEntries, files), "28 I/O error 28");
  EXPECT_TRUE(DirectoryNames().empty());
}

// Writes that take only part of what they are given are legal; none of the text may be
// lost or doubled over them.
class ShortWrites : public PosixFileLayer {
 public:
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return PosixFileLayer::Write(fd, data, std::min<std::size_t>(size, 7));
  }
};

TEST_F(SaveFailureTest, ShortWritesStillWriteEverything) {
  ShortWrites files;
  SaveGearset(kInitialEntries, files);
  EXPECT_EQ(ReadBytes("kestrova.txt"), kInitialFile);
}

// Lines of three bytes, each handed out by one read, so that the k-th read is line k.
class ThreeByteReadsFailing : public FailingFiles {
 public:
  using FailingFiles::FailingFiles;
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    return FailingFiles::Read(fd, buffer, std::min<std::size_t>(size, 3));
  }
};

using LoadFailureTest = InWorkingDirectory;

TEST_F(LoadFailureTest, ReadFailingAtLineKSetsOnlyTheLinesBefore) {
  WriteBytes("kestrova.txt", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
  for (int line : {1, 4}) {
    ThreeByteReadsFailing files(Step::kRead, line, EIO);
    const Loaded loaded = LoadAll(files);
    EXPECT_EQ(loaded.error, "I/O error 5");
    std::vector<std::string> before;
    for (int n = 1; n < line; ++n) before.push_back(std::to_string(n));
    EXPECT_EQ(loaded.texts, before);
  }
}

TEST_F(LoadFailureTest, CloseFailingLeavesAllTwentyFourSet) {
  WriteBytes("kestrova.txt", "40\r\n");
  FailingFiles files(Step::kClose, 1, EIO);
  const Loaded loaded = LoadAll(files);
  EXPECT_EQ(loaded.error, "I/O error 5");
  EXPECT_EQ(loaded.texts, Padded({"40"}));
}

// Everything before the first line is read: no box may change.
class LoadOpenFailureTest : public InWorkingDirectory,
                            public ::testing::WithParamInterface<StepCase> {};

TEST_P(LoadOpenFailureTest, SetsNoBox) {
  const StepCase& c = GetParam();
  WriteBytes("kestrova.txt", "40\r\n");
  FailingFiles files(c.step, c.failAt, c.err);
  const Loaded loaded = LoadAll(files);
  EXPECT_EQ(std::to_string(loaded.errorCode) + " " + loaded.error, c.error);
  EXPECT_TRUE(loaded.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LoadOpenFailureTest,
    ::testing::Values(StepCase{"NoFreeHandle", Step::kOpen, EMFILE, "4 Too many open files"},
                      StepCase{"LookAtTheFile", Step::kFstat, EIO, "5 I/O error 5"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova

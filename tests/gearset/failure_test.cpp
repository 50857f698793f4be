#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "gearset/file_layer.h"
#include "tests/gearset/working_directory.h"

namespace kestrova {
namespace {

// kOpen opens an existing file for reading, kCreate makes a new one.
enum class Step { kOpen, kRead, kCreate, kFchmod, kWrite, kFsync, kClose, kRename };

// The real file layer, except that the `failAt`-th call of one step fails with `err`.
// A failing close still closes, as close does.
class FailingFiles : public PosixFileLayer {
 public:
  FailingFiles(Step step, int failAt, int err) : step_(step), failAt_(failAt), err_(err) {}

  int Open(const char* path, int flags, mode_t mode) override {
    return Fails((flags & O_CREAT) ? Step::kCreate : Step::kOpen)
               ? -1
               : PosixFileLayer::Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    return Fails(Step::kRead) ? -1 : PosixFileLayer::Read(fd, buffer, size);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return Fails(Step::kWrite) ? -1 : PosixFileLayer::Write(fd, data, size);
  }
  int Fsync(int fd) override { return Fails(Step::kFsync) ? -1 : PosixFileLayer::Fsync(fd); }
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
};

constexpr std::string_view kOldFile = "old gearset\r\n";
constexpr mode_t kOldMode = 0640;

class SaveFailureTest : public InWorkingDirectory {
 protected:
  void SetUp() override {
    InWorkingDirectory::SetUp();
    WriteOldFile();
  }

  static void WriteOldFile() {
    WriteBytes("kestrova.txt", kOldFile);
    ASSERT_EQ(chmod("kestrova.txt", kOldMode), 0);
  }

  static std::string SaveError(const GearsetTexts& texts, FileLayer& files) {
    try {
      SaveGearset(texts, files);
    } catch (const EInOutError& e) {
      return std::to_string(e.ErrorCode()) + " " + e.Message();
    }
    return "";
  }

  static void ExpectOldFileIntactAlone() {
    EXPECT_EQ(ReadBytes("kestrova.txt"), kOldFile);
    struct stat info;
    ASSERT_EQ(stat("kestrova.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, kOldMode);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"kestrova.txt"});
  }
};

struct StepCase {
  const char* name;
  Step step;
  int err;
  const char* error;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveStepFailureTest : public SaveFailureTest,
                            public ::testing::WithParamInterface<StepCase> {};

TEST_P(SaveStepFailureTest, LeavesTheOldFileAndNoNewOne) {
  const StepCase& c = GetParam();
  FailingFiles files(c.step, 1, c.err);
  EXPECT_EQ(SaveError(kInitialEntries, files), c.error);
  ExpectOldFileIntactAlone();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveStepFailureTest,
    ::testing::Values(StepCase{"CreateNoHandle", Step::kCreate, EMFILE, "4 Too many open files"},
                      StepCase{"CreateFolderDenied", Step::kCreate, EACCES, "5 File access denied"},
                      StepCase{"KeepMode", Step::kFchmod, EPERM, "5 File access denied"},
                      StepCase{"WriteDiskFull", Step::kWrite, ENOSPC, "28 I/O error 28"},
                      StepCase{"Flush", Step::kFsync, EIO, "5 I/O error 5"},
                      StepCase{"Close", Step::kClose, EIO, "5 I/O error 5"},
                      StepCase{"Rename", Step::kRename, EXDEV, "18 I/O error 18"}),
    [](const auto& info) { return info.param.name; });

// Texts long enough to take several writes, each of which is made to fail in turn.
TEST_F(SaveFailureTest, FailureAtEachWriteLeavesTheOldFile) {
  GearsetTexts texts;
  texts.fill(std::string(1000, '7'));
  int writes = 0;
  for (int failAt = 1;; ++failAt) {
    FailingFiles files(Step::kWrite, failAt, ENOSPC);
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

TEST_F(LoadFailureTest, NoFreeHandleIsTooManyOpenFiles) {
  WriteBytes("kestrova.txt", "40\r\n");
  FailingFiles files(Step::kOpen, 1, EMFILE);
  const Loaded loaded = LoadAll(files);
  EXPECT_EQ(loaded.errorCode, 4);
  EXPECT_EQ(loaded.error, "Too many open files");
  EXPECT_TRUE(loaded.texts.empty());
}

}  // namespace
}  // namespace kestrova

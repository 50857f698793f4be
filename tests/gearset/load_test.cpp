#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>

#include "gearset/file_layer.h"
#include "tests/gearset/working_directory.h"

namespace kestrova {
namespace {

using LoadTest = InWorkingDirectory;

// Hands out the file one byte per read, as a pipe or a slow disk may: no line end may
// depend on where a read happens to stop (CR at the end of one read, LF at the start of
// the next).
class OneByteReads : public PosixFileLayer {
 public:
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    return PosixFileLayer::Read(fd, buffer, std::min<std::size_t>(size, 1));
  }
};

struct FileCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> leading;  // what g1, g2 ... get; the rest get empty texts
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Lines(int first, int last) {
  std::string bytes;
  for (int n = first; n <= last; ++n) bytes += std::to_string(n) + "\r\n";
  return bytes;
}

std::vector<std::string> Numbers(int first, int last) {
  std::vector<std::string> texts;
  for (int n = first; n <= last; ++n) texts.push_back(std::to_string(n));
  return texts;
}

class LoadFileTest : public InWorkingDirectory,
                     public ::testing::WithParamInterface<std::tuple<FileCase, bool>> {};

TEST_P(LoadFileTest, FillsTheBoxesByTheReadingRules) {
  const auto& [c, oneByteReads] = GetParam();
  WriteBytes("kestrova.txt", c.bytes);
  PosixFileLayer posix;
  OneByteReads slow;
  const Loaded loaded = LoadAll(oneByteReads ? slow : posix);
  EXPECT_EQ(loaded.error, "");
  EXPECT_EQ(loaded.texts, Padded(c.leading));
}

INSTANTIATE_TEST_SUITE_P(
    HandMadeFiles, LoadFileTest,
    ::testing::Combine(
        ::testing::Values(
            FileCase{"ThreeLines", "40\r\n50\r\n60\r\n", {"40", "50", "60"}},
            FileCase{"Empty", "", {}},  // not even one line
            FileCase{"LastLineWithoutLineEnd", "40\r\n50", {"40", "50"}},
            FileCase{"LfOnlyIsOneLine", "40\n50\n60\n70\n", {"40\n50\n60\n7"}},
            FileCase{"CrOnly", "40\r50\r60\r", {"40", "50", "60"}},
            FileCase{"CrThenCrLf", "40\r\r\n60\r\n", {"40", "", "60"}},
            FileCase{"CtrlZInsideLine5",
                     "1\r\n2\r\n3\r\n4\r\n5\x1a"
                     "6\r\n7\r\n",
                     {"1", "2", "3", "4", "5"}},
            FileCase{"CtrlZAfterCr", "1\r\x1a\n2\r\n", {"1"}},
            FileCase{"ThirtyLines", Lines(1, 30), Numbers(1, 24)},
            FileCase{"LongLineIsCut", "123456789012345\r\n7\r\n", {"1234567890", "7"}},
            FileCase{"SpacesKept", " 32 \r\n  \r\n", {" 32 ", "  "}},
            FileCase{"NonAsciiBytes", "\xe9\xfc\r\n\x80\xa0\r\n", {"\u00e9\u00fc", "\u0080\u00a0"}},
            FileCase{"NulByte", {'4', '\0', '5', '\r', '\n'}, {{'4', '\0', '5'}}}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_OneByteReads" : "");
    });

// Load refused before any box is set. Opening must not wait for a writer, nor read for
// ever: a FIFO or a device under the name is refused as a folder is.
struct RefusedCase {
  const char* name;
  void (*makeIt)();
  const char* path;
  const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadRefusedTest : public InWorkingDirectory,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(LoadRefusedTest, SetsNoBox) {
  const RefusedCase& c = GetParam();
  c.makeIt();
  const Loaded loaded = LoadAll(c.path);
  EXPECT_EQ(std::to_string(loaded.errorCode) + " " + loaded.error, c.error);
  EXPECT_TRUE(loaded.texts.empty());
}

void Nothing() {}

void Fifo() {
  ASSERT_EQ(mkfifo("kestrova.txt", 0644), 0);
}

void LinkTo(const char* target) {
  std::filesystem::create_symlink(target, "kestrova.txt");
}

void RemoveWorkingDirectory() {
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove("../gone");
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadRefusedTest,
    ::testing::Values(
        RefusedCase{"NoFile", Nothing, "kestrova.txt", "2 File not found"},
        RefusedCase{"LinkToNothing", [] { LinkTo("none.txt"); }, "kestrova.txt",
                    "2 File not found"},
        RefusedCase{"Directory", [] { std::filesystem::create_directory("kestrova.txt"); },
                    "kestrova.txt", "5 File access denied"},
        RefusedCase{"Fifo", Fifo, "kestrova.txt", "5 File access denied"},
        RefusedCase{"LinkToEndlessDevice", [] { LinkTo("/dev/zero"); }, "kestrova.txt",
                    "5 File access denied"},
        RefusedCase{"LinkToDirectory", [] { LinkTo("/"); }, "kestrova.txt", "5 File access denied"},
        RefusedCase{"NamedDevice", Nothing, "/dev/zero", "5 File access denied"},
        RefusedCase{"RemovedWorkingDirectory", RemoveWorkingDirectory, "kestrova.txt",
                    "3 Invalid filename"},
        // Paths as the command line gives them, whose folder cannot be reached.
        RefusedCase{"MissingFolderOnThePath", Nothing, "nowhere/kestrova.txt",
                    "3 Invalid filename"},
        RefusedCase{"FileOnThePath", [] { WriteBytes("plain", "40\r\n"); }, "plain/kestrova.txt",
                    "3 Invalid filename"}),
    [](const auto& info) { return info.param.name; });

TEST_F(LoadTest, NamedFileElsewhereLoads) {
  std::filesystem::create_directory("lathe");
  WriteBytes("lathe/gears.txt", "20\r\n127\r\n");
  EXPECT_EQ(LoadAll("lathe/gears.txt").texts, Padded({"20", "127"}));
}

// Serves a file whose first line is a gigabyte of digits, without needing the disk space,
// and counts what it served.
class GigabyteLine : public PosixFileLayer {
 public:
  static constexpr long long kLineLength = 1LL << 30;

  ssize_t Read(int, void* buffer, std::size_t size) override {
    auto* out = static_cast<char*>(buffer);
    if (served_ < kLineLength) {
      const auto n =
          static_cast<std::size_t>(std::min(static_cast<long long>(size), kLineLength - served_));
      std::memset(out, '8', n);
      served_ += static_cast<long long>(n);
      return static_cast<ssize_t>(n);
    }
    const std::string_view rest = served_ == kLineLength ? "\r\n44\r\n" : "";
    served_ += 1;
    std::memcpy(out, rest.data(), rest.size());
    return static_cast<ssize_t>(rest.size());
  }

  long long Served() const { return served_; }

 private:
  long long served_ = 0;
};

// No box holds more than 32767 characters, so Save never writes a first 24 lines longer
// than 24 x (32767 + 2) bytes. Load reads no further: a longer file is refused at once,
// however long it is, instead of being read to its end.
TEST_F(LoadTest, GigabyteLineIsRefusedAfterWhatTheBoxesHold) {
  WriteBytes("kestrova.txt", "");  // opened for real, read through GigabyteLine
  GigabyteLine files;
  const Loaded loaded = LoadAll(files);
  EXPECT_EQ(std::to_string(loaded.errorCode) + " " + loaded.error, "27 File too long");
  EXPECT_TRUE(loaded.texts.empty());
  EXPECT_LE(files.Served(), 2 << 20);
}

// The longest first 24 lines Save can write, and one byte more.
TEST_F(LoadTest, LongestLinesTheBoxesHoldLoad) {
  const std::string line(kGearsetLongestText, '7');
  std::string bytes;
  for (int k = 0; k < kGearsetEntries; ++k) bytes += line + "\r\n";
  WriteBytes("kestrova.txt", bytes + " \r\n");
  EXPECT_EQ(LoadAll().texts, std::vector<std::string>(kGearsetEntries, "7777777777"));

  WriteBytes("kestrova.txt", "7" + bytes);
  EXPECT_EQ(LoadAll().error, "File too long");
}

// A file that passes for a regular one but whose reads wait, as /proc/kmsg does: Load
// fails instead of waiting for ever. A FIFO that a writer holds open stands in for it.
class FifoPassingForAFile : public PosixFileLayer {
 public:
  int Fstat(int fd, struct stat* info) override {
    const int result = PosixFileLayer::Fstat(fd, info);
    info->st_mode = (info->st_mode & ~S_IFMT) | S_IFREG;
    return result;
  }
};

TEST_F(LoadTest, ReadThatWouldWaitIsAnError) {
  ASSERT_EQ(mkfifo("kestrova.txt", 0600), 0);
  const int writer = open("kestrova.txt", O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  FifoPassingForAFile files;
  auto load = std::async(std::launch::async, [&files] { return LoadAll(files); });
  const bool ended = load.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!ended) {
    ASSERT_EQ(write(writer, "\r\n", 2), 2);  // lets the waiting Load go on
  }
  close(writer);
  const Loaded loaded = load.get();
  EXPECT_TRUE(ended) << "Load waited for data";
  EXPECT_EQ(std::to_string(loaded.errorCode) + " " + loaded.error, "11 I/O error 11");
  EXPECT_TRUE(loaded.texts.empty());
}

}  // namespace
}  // namespace kestrova

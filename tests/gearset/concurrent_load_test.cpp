#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "gearset/file_layer.h"
#include "tests/gearset/working_directory.h"

namespace kestrova {
namespace {

using ConcurrentLoadTest = InWorkingDirectory;

// Every byte any version of the file below holds; anything else in a text would be
// memory that was never read from the file.
constexpr std::string_view kFileBytes =
    "0123456789 \r\n\x1a"
    "Saved gearset for Kestrova program,First line is gear 1, last line is gear 24";

// Rewrites the file in place, a few bytes per write, so that a reader meets it truncated,
// half written, and with a line that takes several reads.
void RewriteInPlace(int round) {
  std::string bytes(5000 + round, static_cast<char>('0' + round % 10));
  bytes += "\r\n 32 \r12\n34\x1a\r\n";
  for (int line = 0; line < 30; ++line) bytes += std::to_string(line * round) + "\r\n";
  const int fd = open("kestrova.txt", O_WRONLY | O_TRUNC | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (std::size_t done = 0; done < bytes.size(); done += 61) {
    const std::size_t n = std::min<std::size_t>(61, bytes.size() - done);
    ASSERT_EQ(write(fd, bytes.data() + done, n), static_cast<ssize_t>(n));
  }
  close(fd);
}

// Reads of at most 1000 bytes, so that the long first line spans several of them.
class SmallReads : public PosixFileLayer {
 public:
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    return PosixFileLayer::Read(fd, buffer, std::min<std::size_t>(size, 1000));
  }
};

// What is wrong with one Load's result, or nothing.
std::string ProblemWith(const Loaded& loaded) {
  if (!loaded.error.empty()) return "Load failed: " + loaded.error;
  if (loaded.texts.size() != kGearsetEntries) return "not 24 texts";
  for (const std::string& text : loaded.texts) {
    // The file's bytes are all ASCII: one byte, one character.
    if (text.size() > 10) return "longer than 10 characters: " + text;
    if (text.find_first_not_of(kFileBytes) != std::string::npos)
      return "never in the file: " + text;
  }
  return "";
}

TEST_F(ConcurrentLoadTest, LoadWhileAnotherThreadRewritesTheFile) {
  SaveGearset(kInitialEntries);
  std::atomic<bool> writing = true;
  std::thread writer([&] {
    for (int round = 0; round < 60; ++round) {
      if (round % 2 == 0) {
        GearsetTexts texts;
        for (std::size_t n = 0; n < texts.size(); ++n) {
          texts[n] = std::string(n, static_cast<char>('1' + round % 9));
        }
        SaveGearset(texts);  // replaces the file by a rename
      } else {
        RewriteInPlace(round);
      }
    }
    writing = false;
  });
  SmallReads files;
  std::string problem;
  int loads = 0;
  do {
    problem = ProblemWith(LoadAll(files));
    ++loads;
  } while (problem.empty() && (writing || loads < 100));
  writer.join();
  EXPECT_EQ(problem, "");
}

}  // namespace
}  // namespace kestrova

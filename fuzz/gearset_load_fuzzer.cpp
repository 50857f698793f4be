// Load of a gearset file made of any bytes. Input: a first byte that sets how many bytes
// one read hands out (1 to 256, as a pipe or a slow disk may stop anywhere), then the
// file's bytes, served from memory.

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "gearset/file_layer.h"
#include "gearset/gearset_file.h"

namespace kestrova::fuzz {
namespace {

constexpr std::string_view kPath = "kestrova.txt";
constexpr int kFd = 3;

// One regular file, open for reading only; Load has no business with any other call.
class MemoryFile : public FileLayer {
 public:
  MemoryFile(std::string_view bytes, std::size_t readSize) : bytes_(bytes), readSize_(readSize) {}

  int Open(const char* path, int flags, mode_t) override {
    Require(path == kPath && (flags & O_ACCMODE) == O_RDONLY, "Load opens its file to read");
    Require(!open_, "the file is opened once");
    open_ = true;
    return kFd;
  }
  ssize_t Read(int fd, void* buffer, std::size_t size) override {
    Require(open_ && fd == kFd, "Load reads the file it opened");
    const std::size_t n = std::min({size, readSize_, bytes_.size()});
    std::memcpy(buffer, bytes_.data(), n);
    bytes_.remove_prefix(n);
    return static_cast<ssize_t>(n);
  }
  int Fstat(int fd, struct stat* info) override {
    Require(open_ && fd == kFd, "Load looks at the file it opened");
    *info = {};
    info->st_mode = S_IFREG | 0644;
    return 0;
  }
  int Close(int fd) override {
    Require(open_ && fd == kFd, "Load closes the file it opened");
    open_ = false;
    return 0;
  }
  bool IsOpen() const { return open_; }

  int Fsync(int) override { return Unexpected(); }
  int Fchmod(int, mode_t) override { return Unexpected(); }
  int Ftruncate(int, off_t) override { return Unexpected(); }
  off_t Seek(int, off_t, int) override { return Unexpected(); }
  int Fchown(int, uid_t, gid_t) override { return Unexpected(); }
  ssize_t Write(int, const void*, std::size_t) override { return Unexpected(); }
  int Stat(const char*, struct stat*) override { return Unexpected(); }
  int Lstat(const char*, struct stat*) override { return Unexpected(); }
  int EffectiveAccess(const char*, int) override { return Unexpected(); }
  int RealPath(const char*, std::string&) override { return Unexpected(); }
  int ReadLink(const char*, std::string&) override { return Unexpected(); }
  int Rename(const char*, const char*) override { return Unexpected(); }
  int Unlink(const char*) override { return Unexpected(); }

 private:
  static int Unexpected() {
    Require(false, "Load only opens, looks, reads and closes");
    return -1;
  }

  std::string_view bytes_;
  std::size_t readSize_;
  bool open_ = false;
};

// The 24 texts by the reading rules, taken apart independently: byte 26 ends the data; a
// line ends at CR, CR LF taken together; the first 10 bytes of a line are kept; lines the
// data does not reach are empty.
std::vector<std::string> ExpectedTexts(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> texts;
  while (std::ssize(texts) < kGearsetEntries) {
    const std::size_t cr = bytes.find('\r');
    texts.emplace_back(bytes.substr(0, std::min<std::size_t>(cr, 10)));
    if (cr == std::string_view::npos) {
      bytes = {};
      continue;
    }
    bytes.remove_prefix(cr + 1);
    if (bytes.starts_with('\n')) bytes.remove_prefix(1);
  }
  return texts;
}

std::string Utf8(std::string_view latin1) {
  std::string utf8;
  for (const char c : latin1) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | code >> 6);
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return utf8;
}

std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  using namespace kestrova::fuzz;
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryFile file(bytes, std::size_t{data[0]} + 1);
  std::vector<std::string> texts;
  LoadGearset(
      [&](int slot, std::string text) {
        Require(slot == static_cast<int>(texts.size()) + 1, "slots come 1 to 24 in order");
        Require(CharacterCount(text) <= 10, "a text has at most 10 characters");
        texts.push_back(std::move(text));
      },
      kPath, file);
  Require(!file.IsOpen(), "Load closes the file");
  std::vector<std::string> expected = ExpectedTexts(bytes);
  for (std::string& text : expected) text = Utf8(text);
  Require(texts == expected, "the 24 texts follow the reading rules");
  return 0;
}

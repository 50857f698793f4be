#include "gearset/gearset_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "gearset/in_out_error.h"

namespace kestrova {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfData = 26;  // Ctrl-Z: nothing from it on is ever read
constexpr int kNoByte = -1;

// New files get the usual 0666 less the umask.
constexpr mode_t kNewFileMode = 0666;

// A stale new file of an earlier process with the same id can be in the way; past this
// many the folder is not worth trying further.
constexpr int kNewFileAttempts = 100;

bool EndsLine(char c) {
  return c == kCr || c == kEndOfData;
}

std::string FolderOf(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

GearsetTextFile::GearsetTextFile(FileLayer& files, std::string name)
    : files_(files), name_(std::move(name)) {}

GearsetTextFile::~GearsetTextFile() {
  // Still open only when an operation failed. Errors here would hide the one already on
  // its way, so they are not reported.
  if (fd_ >= 0) files_.Close(fd_);
  if (!newName_.empty()) files_.Unlink(newName_.c_str());
}

void GearsetTextFile::FailOpening(int err) const {
  // A missing file and a missing folder both say ENOENT, but call for different actions by
  // the user. A working directory removed while in use can still be looked at, but has no
  // links left.
  if (err == ENOENT) {
    struct stat folder;
    if (files_.Stat(FolderOf(name_).c_str(), &folder) != 0 || folder.st_nlink == 0) {
      throw EInOutError::FromErrno(ENOTDIR);
    }
  }
  throw EInOutError::FromErrno(err);
}

void GearsetTextFile::Reset() {
  fd_ = files_.Open(name_.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd_ < 0) FailOpening(errno);
  state_ = State::kReading;
  pos_ = end_ = 0;
  endOfFile_ = false;
}

void GearsetTextFile::Fill() {
  if (endOfFile_) return;
  const ssize_t n = files_.Read(fd_, buffer_.data(), buffer_.size());
  if (n < 0) throw EInOutError::FromErrno(errno);
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
  endOfFile_ = n == 0;
}

int GearsetTextFile::PeekByte() {
  if (pos_ == end_) Fill();
  if (pos_ == end_ || buffer_[pos_] == kEndOfData) return kNoByte;
  return static_cast<unsigned char>(buffer_[pos_]);
}

std::string GearsetTextFile::ReadLineText(std::size_t maxChars) {
  std::string text;
  for (int c; text.size() < maxChars && (c = PeekByte()) != kNoByte && c != kCr; ++pos_) {
    text += static_cast<char>(c);
  }
  return text;
}

void GearsetTextFile::SkipLine() {
  int c;
  while ((c = PeekByte()) != kNoByte && c != kCr) {
    pos_ = std::find_if(buffer_.begin() + pos_, buffer_.begin() + end_, EndsLine) - buffer_.begin();
  }
  if (c == kCr) {
    ++pos_;
    if (PeekByte() == kLf) ++pos_;
  }
}

void GearsetTextFile::Rewrite() {
  struct stat old;
  const bool replacing = files_.Stat(name_.c_str(), &old) == 0;
  if (replacing) {
    if (S_ISDIR(old.st_mode)) throw EInOutError::FromErrno(EISDIR);
    if ((old.st_mode & 0222) == 0) throw EInOutError::FromErrno(EACCES);
  } else if (errno != ENOENT) {
    FailOpening(errno);
  }
  CreateNewFile();
  state_ = State::kWriting;
  pos_ = 0;
  if (replacing && files_.Fchmod(fd_, old.st_mode & 07777) != 0) {
    throw EInOutError::FromErrno(errno);
  }
}

void GearsetTextFile::CreateNewFile() {
  // Beside the named file, so that the final rename stays within one file system.
  const std::string stem = name_ + "." + std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < kNewFileAttempts; ++attempt) {
    const std::string newName = stem + std::to_string(attempt) + ".tmp";
    fd_ = files_.Open(newName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd_ >= 0) {
      newName_ = newName;
      return;
    }
    if (errno != EEXIST) FailOpening(errno);
  }
  FailOpening(EEXIST);
}

void GearsetTextFile::WriteLine(std::string_view text) {
  Put(text);
  Put("\r\n");
}

void GearsetTextFile::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = std::min(bytes.size(), buffer_.size() - pos_);
    std::copy_n(bytes.begin(), n, buffer_.begin() + pos_);
    pos_ += n;
    bytes.remove_prefix(n);
    if (pos_ == buffer_.size()) Flush();
  }
}

void GearsetTextFile::Flush() {
  std::size_t done = 0;
  while (done < pos_) {
    const ssize_t n = files_.Write(fd_, buffer_.data() + done, pos_ - done);
    // A write that takes nothing would be tried for ever; treat it as the failure it is.
    if (n <= 0) throw EInOutError::FromErrno(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  pos_ = 0;
}

void GearsetTextFile::Close() {
  if (state_ == State::kWriting) {
    Flush();
    if (files_.Fsync(fd_) != 0) throw EInOutError::FromErrno(errno);
  }
  const State state = std::exchange(state_, State::kClosed);
  if (files_.Close(std::exchange(fd_, -1)) != 0) throw EInOutError::FromErrno(errno);
  if (state == State::kWriting) {
    if (files_.Rename(newName_.c_str(), name_.c_str()) != 0) FailOpening(errno);
    newName_.clear();
  }
}

}  // namespace kestrova

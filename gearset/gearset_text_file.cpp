#include "gearset/gearset_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gearset/in_out_error.h"

namespace kestrova {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr int kNoByte = -1;

// Reads and writes move this much at a time, so that a long line loads at about the speed
// the disk and the page cache deliver it.
constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// New files get the usual 0666 less the umask.
constexpr mode_t kNewFileMode = 0666;
// A replaced file keeps its read and write bits, nothing more: an execute, set-id or
// sticky bit has no business on a text file anyone can give new contents.
constexpr mode_t kKeptModeBits = 0666;

// A stale new file of an earlier process with the same id can be in the way; past this
// many the folder is not worth trying further.
constexpr int kNewFileAttempts = 100;

// Written in place, the old contents are held in memory until the new ones are complete;
// no file of Kestrova's comes near this, and a longer one is not worth the memory.
constexpr std::uintmax_t kLongestKept = std::uintmax_t{64} << 20;

std::string FolderOf(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

GearsetTextFile::GearsetTextFile(FileLayer& files, std::string name)
    : files_(files),
      name_(std::move(name)),
      buffer_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

GearsetTextFile::~GearsetTextFile() {
  // Still open only when an operation failed. Errors here would hide the one already on
  // its way, so they are not reported.
  if (fd_ >= 0) files_.Close(fd_);
  if (!newName_.empty()) files_.Unlink(newName_.c_str());
}

void GearsetTextFile::FailOpening(int err, const std::string& path) const {
  // A missing file and a missing folder both say ENOENT, but call for different actions by
  // the user. A working directory removed while in use can still be looked at, but has no
  // links left.
  if (err == ENOENT) {
    struct stat folder;
    if (files_.Stat(FolderOf(path).c_str(), &folder) != 0 || folder.st_nlink == 0) {
      throw EInOutError::FromErrno(ENOTDIR);
    }
  }
  throw EInOutError::FromErrno(err);
}

void GearsetTextFile::OpenForReading(std::size_t readLimit) {
  // Opening a FIFO without O_NONBLOCK would wait for a writer that may never come. It stays
  // set for the reads, which it leaves alone for a file on disk, so that a file that passes
  // for a regular one but waits for data, as /proc/kmsg does, fails instead.
  fd_ = files_.Open(name_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
  if (fd_ < 0) FailOpening(errno, name_);
  struct stat info;
  if (files_.Fstat(fd_, &info) != 0) throw EInOutError::FromErrno(errno);
  if (!S_ISREG(info.st_mode)) throw EInOutError::FromErrno(EACCES);
  state_ = State::kReading;
  readLimit_ = readLimit;
  passed_ = pos_ = end_ = 0;
  endOfFile_ = false;
}

void GearsetTextFile::Fill() {
  if (endOfFile_) return;
  passed_ += end_;
  const ssize_t n = files_.Read(fd_, buffer_.get(), kBlockSize);
  if (n < 0) throw EInOutError::FromErrno(errno);
  pos_ = 0;
  end_ = static_cast<std::size_t>(n);
  endOfFile_ = n == 0;
}

int GearsetTextFile::PeekByte() {
  if (pos_ == end_) Fill();
  if (pos_ == end_ || buffer_[pos_] == kEndOfData) return kNoByte;
  if (passed_ + pos_ >= readLimit_) throw EInOutError(EFBIG, "File too long");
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
    // The rest of the block up to the first CR or byte 26, whichever comes first.
    const char* const from = buffer_.get() + pos_;
    std::size_t length = end_ - pos_;
    if (const void* cr = std::memchr(from, kCr, length)) {
      length = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
    }
    if (const void* stop = std::memchr(from, kEndOfData, length)) {
      length = static_cast<std::size_t>(static_cast<const char*>(stop) - from);
    }
    pos_ += length;
  }
  if (c == kCr) {
    ++pos_;
    if (PeekByte() == kLf) ++pos_;
  }
}

void GearsetTextFile::OpenForWriting() {
  target_ = name_;
  struct stat old;
  const bool replacing = FindWritableTarget(old);
  // A file with other names keeps them only when it is written in place.
  if (replacing && old.st_nlink > 1) {
    OpenInPlace();
  } else if (!CreateNewFile()) {
    // A file that exists, in a folder that says there is no such place for a new one (a
    // file of /proc, say), is not missing: it may not be replaced.
    if (replacing && errno == ENOENT) throw EInOutError::FromErrno(EACCES);
    if (!replacing || (errno != EACCES && errno != EPERM)) FailOpening(errno, target_);
    OpenInPlace();
  } else if (replacing && !GiveOwnerAndMode(old)) {
    DropNewFile();
    OpenInPlace();
  }
  state_ = State::kWriting;
  pos_ = 0;
}

bool GearsetTextFile::FindWritableTarget(struct stat& old) {
  if (files_.Lstat(name_.c_str(), &old) != 0) {
    if (errno != ENOENT) FailOpening(errno, name_);
    return false;
  }
  if (S_ISLNK(old.st_mode)) {
    // A link that leads nowhere is refused as well: following it would make a file in a
    // place the user never chose.
    if (files_.Stat(name_.c_str(), &old) != 0) {
      throw EInOutError::FromErrno(errno == ENOENT ? EACCES : errno);
    }
    CheckLinksMayBeFollowed();
    if (files_.RealPath(name_.c_str(), target_) != 0) throw EInOutError::FromErrno(errno);
  }
  if (S_ISDIR(old.st_mode)) throw EInOutError::FromErrno(EISDIR);
  if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0) throw EInOutError::FromErrno(EACCES);
  if (files_.EffectiveAccess(target_.c_str(), W_OK) != 0) throw EInOutError::FromErrno(errno);
  return true;
}

void GearsetTextFile::CheckLinksMayBeFollowed() const {
  // The kernel's protected-links rule, which not every system switches on: in a sticky
  // folder anyone may write, a link is followed only when it belongs to the one who follows
  // it or to the folder's owner. Anyone else may have planted it there to make this user
  // replace a file of this user's choosing.
  std::string path = name_;
  for (struct stat link; files_.Lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);) {
    const std::string folderName = FolderOf(path);
    struct stat folder;
    if (files_.Stat(folderName.c_str(), &folder) != 0) throw EInOutError::FromErrno(errno);
    const bool anyoneMayPlant = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (anyoneMayPlant && link.st_uid != geteuid() && link.st_uid != folder.st_uid) {
      throw EInOutError::FromErrno(EACCES);
    }
    std::string text;
    if (files_.ReadLink(path.c_str(), text) != 0) throw EInOutError::FromErrno(errno);
    if (!text.starts_with('/')) text.insert(0, folderName + "/");
    path = std::move(text);
  }
}

bool GearsetTextFile::GiveOwnerAndMode(const struct stat& old) {
  struct stat made;
  if (files_.Fstat(fd_, &made) != 0) throw EInOutError::FromErrno(errno);
  if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
      files_.Fchown(fd_, old.st_uid, old.st_gid) != 0) {
    if (errno == EPERM) return false;
    throw EInOutError::FromErrno(errno);
  }
  if (files_.Fchmod(fd_, old.st_mode & kKeptModeBits) != 0) throw EInOutError::FromErrno(errno);
  return true;
}

void GearsetTextFile::DropNewFile() {
  files_.Close(std::exchange(fd_, -1));
  files_.Unlink(newName_.c_str());
  newName_.clear();
}

bool GearsetTextFile::CreateNewFile() {
  // Beside the target, so that the final rename stays within one file system.
  const std::string stem = target_ + "." + std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < kNewFileAttempts; ++attempt) {
    std::string newName = stem + std::to_string(attempt) + ".tmp";
    fd_ = files_.Open(newName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd_ >= 0) {
      newName_ = std::move(newName);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

void GearsetTextFile::OpenInPlace() {
  // O_NONBLOCK only so that a FIFO put there since the check cannot make Save wait; it
  // changes nothing for a regular file. Nothing is cut off yet: the old contents are kept
  // first, so that a failure on the way can put them back.
  fd_ = files_.Open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
  if (fd_ < 0) FailOpening(errno, target_);
  struct stat info;
  if (files_.Fstat(fd_, &info) != 0) throw EInOutError::FromErrno(errno);
  if (!S_ISREG(info.st_mode)) throw EInOutError::FromErrno(EACCES);
  if (static_cast<std::uintmax_t>(info.st_size) > kLongestKept) {
    throw EInOutError(EFBIG, "File too long");
  }
  oldContents_.clear();
  for (;;) {
    const ssize_t n = files_.Read(fd_, buffer_.get(), kBlockSize);
    if (n < 0) throw EInOutError::FromErrno(errno);
    if (n == 0) break;
    oldContents_.append(buffer_.get(), static_cast<std::size_t>(n));
    if (oldContents_.size() > kLongestKept) throw EInOutError(EFBIG, "File too long");
  }
  if (files_.Seek(fd_, 0, SEEK_SET) != 0) throw EInOutError::FromErrno(errno);
  inPlace_ = true;
  written_ = 0;
}

void GearsetTextFile::PutBackOldContents() noexcept {
  // The old contents go where they were, over blocks the file still holds, so that a full
  // disk cannot stop them; the new text's tail beyond them is cut off.
  inPlace_ = false;
  if (files_.Seek(fd_, 0, SEEK_SET) != 0) return;
  for (std::size_t done = 0; done < oldContents_.size();) {
    const ssize_t n = files_.Write(fd_, oldContents_.data() + done, oldContents_.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
  if (files_.Ftruncate(fd_, static_cast<off_t>(oldContents_.size())) != 0) return;
  files_.Fsync(fd_);
}

void GearsetTextFile::WriteLine(std::string_view text) {
  Put(text);
  Put("\r\n");
}

void GearsetTextFile::Put(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t n = std::min(bytes.size(), kBlockSize - pos_);
    std::copy_n(bytes.begin(), n, buffer_.get() + pos_);
    pos_ += n;
    bytes.remove_prefix(n);
    if (pos_ == kBlockSize) Flush();
  }
}

void GearsetTextFile::Flush() {
  std::size_t done = 0;
  while (done < pos_) {
    const ssize_t n = files_.Write(fd_, buffer_.get() + done, pos_ - done);
    // A write that takes nothing would be tried for ever; treat it as the failure it is.
    if (n <= 0) FailWriting(n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  written_ += pos_;
  pos_ = 0;
}

void GearsetTextFile::FailWriting(int err) {
  if (inPlace_) PutBackOldContents();
  throw EInOutError::FromErrno(err);
}

void GearsetTextFile::Close() {
  if (state_ == State::kWriting) {
    Flush();
    // Written in place over a longer old text, the file is cut to the new one's length.
    if (inPlace_ && files_.Ftruncate(fd_, static_cast<off_t>(written_)) != 0) FailWriting(errno);
    if (files_.Fsync(fd_) != 0) FailWriting(errno);
    inPlace_ = false;
  }
  state_ = State::kClosed;
  if (files_.Close(std::exchange(fd_, -1)) != 0) throw EInOutError::FromErrno(errno);
  if (!newName_.empty()) {
    if (files_.Rename(newName_.c_str(), target_.c_str()) != 0) FailOpening(errno, target_);
    newName_.clear();
  }
}

}  // namespace kestrova

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gearset/file_layer.h"

namespace kestrova {

int PosixFileLayer::Open(const char* path, int flags, mode_t mode) {
  int fd;
  do fd = ::open(path, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t PosixFileLayer::Read(int fd, void* buffer, std::size_t size) {
  ssize_t n;
  do n = ::read(fd, buffer, size);
  while (n < 0 && errno == EINTR);
  return n;
}

ssize_t PosixFileLayer::Write(int fd, const void* data, std::size_t size) {
  ssize_t n;
  do n = ::write(fd, data, size);
  while (n < 0 && errno == EINTR);
  return n;
}

int PosixFileLayer::Fsync(int fd) {
  return ::fsync(fd);
}

int PosixFileLayer::Ftruncate(int fd, off_t length) {
  int result;
  do result = ::ftruncate(fd, length);
  while (result < 0 && errno == EINTR);
  return result;
}

off_t PosixFileLayer::Seek(int fd, off_t offset, int whence) {
  return ::lseek(fd, offset, whence);
}

int PosixFileLayer::Fchmod(int fd, mode_t mode) {
  return ::fchmod(fd, mode);
}

int PosixFileLayer::Fchown(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}

int PosixFileLayer::Fstat(int fd, struct stat* info) {
  return ::fstat(fd, info);
}

int PosixFileLayer::Close(int fd) {
  // On Linux the descriptor is gone even when close reports EINTR; retrying could close
  // a descriptor opened meanwhile, and nothing was lost.
  const int result = ::close(fd);
  return result < 0 && errno == EINTR ? 0 : result;
}

int PosixFileLayer::Stat(const char* path, struct stat* info) {
  return ::stat(path, info);
}

int PosixFileLayer::Lstat(const char* path, struct stat* info) {
  return ::lstat(path, info);
}

int PosixFileLayer::EffectiveAccess(const char* path, int mode) {
  return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS);
}

int PosixFileLayer::RealPath(const char* path, std::string& resolved) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path, nullptr), &std::free);
  if (real == nullptr) return -1;
  resolved = real.get();
  return 0;
}

int PosixFileLayer::ReadLink(const char* path, std::string& text) {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink(path, buffer, sizeof buffer);
  if (n < 0) return -1;
  if (static_cast<std::size_t>(n) == sizeof buffer) {
    errno = ENAMETOOLONG;
    return -1;
  }
  text.assign(buffer, static_cast<std::size_t>(n));
  return 0;
}

int PosixFileLayer::Rename(const char* from, const char* to) {
  return std::rename(from, to);
}

int PosixFileLayer::Unlink(const char* path) {
  return ::unlink(path);
}

}  // namespace kestrova

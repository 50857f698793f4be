#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

namespace kestrova {

// The POSIX calls the gearset file is made of. Each returns what its POSIX namesake
// returns and sets errno the same way. They sit behind this interface so that a test can
// make any single one of them fail and watch what the gearset file does about it.
class FileLayer {
 public:
  virtual ~FileLayer() = default;

  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t Read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  virtual int Fsync(int fd) = 0;
  virtual int Ftruncate(int fd, off_t length) = 0;
  virtual off_t Seek(int fd, off_t offset, int whence) = 0;
  virtual int Fchmod(int fd, mode_t mode) = 0;
  virtual int Fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int Fstat(int fd, struct stat* info) = 0;
  virtual int Close(int fd) = 0;
  virtual int Stat(const char* path, struct stat* info) = 0;
  virtual int Lstat(const char* path, struct stat* info) = 0;
  // faccessat(AT_FDCWD, path, mode, AT_EACCESS): access as the effective user and group
  // ids, which are the ids the later open and rename are checked against.
  virtual int EffectiveAccess(const char* path, int mode) = 0;
  // realpath: 0 with the resolved path in `resolved`, or -1.
  virtual int RealPath(const char* path, std::string& resolved) = 0;
  // readlink: 0 with the link's text in `text`, or -1.
  virtual int ReadLink(const char* path, std::string& text) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  virtual int Unlink(const char* path) = 0;
};

// The real calls. Interrupted reads and writes are retried here, so that EINTR never
// reaches the user as an error.
class PosixFileLayer : public FileLayer {
 public:
  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buffer, std::size_t size) override;
  ssize_t Write(int fd, const void* data, std::size_t size) override;
  int Fsync(int fd) override;
  int Ftruncate(int fd, off_t length) override;
  off_t Seek(int fd, off_t offset, int whence) override;
  int Fchmod(int fd, mode_t mode) override;
  int Fchown(int fd, uid_t owner, gid_t group) override;
  int Fstat(int fd, struct stat* info) override;
  int Close(int fd) override;
  int Stat(const char* path, struct stat* info) override;
  int Lstat(const char* path, struct stat* info) override;
  int EffectiveAccess(const char* path, int mode) override;
  int RealPath(const char* path, std::string& resolved) override;
  int ReadLink(const char* path, std::string& text) override;
  int Rename(const char* from, const char* to) override;
  int Unlink(const char* path) override;
};

}  // namespace kestrova

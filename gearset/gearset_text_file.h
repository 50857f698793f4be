#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "gearset/file_layer.h"

namespace kestrova {

// The text file the gearset moves through: named once, then opened for reading or for
// writing, then closed. Every failure throws EInOutError at once; what is open is then
// released by the destructor.
//
// Only a regular file, or a symbolic link to one, is read or written: a FIFO, a device or
// a folder under that name is refused ("File access denied") before a single byte moves,
// so that nothing can make an action wait or read for ever. A read that would wait all
// the same fails ("I/O error 11"), and so does one past the reader's limit ("File too
// long").
//
// Reading takes the file apart into lines: a line ends at CR, at CR LF, or where the data
// ends; a lone LF is part of the line; byte 26 ends the data. Only one block of the file
// is held at a time, so reading takes constant memory.
//
// Writing never touches the named file before Close: the text goes to a new file beside
// it, with the old one's owner, group and read and write bits, which Close flushes to disk
// and renames over the named one in one step. A failure on the way leaves the old file
// exactly as it was, and the destructor removes the new one. A symbolic link stays: the
// file it points to is the one replaced; in a sticky folder anyone may write, a link is
// followed only when it belongs to the saving user or to the folder's owner. The
// exceptions are a folder that admits no new file, a new file that cannot be given the
// old one's owner and group, and a file with more than one name, while the file itself
// may be read and written: the file is then written in place. Its old contents are read
// first and kept (up to 64 MiB; a longer file is refused as "File too long"), the new ones
// are written over them and the file is cut to their length only once they are all
// written; a failure on the way puts the old contents back over the same blocks, so that
// even a full disk leaves the file as it was. Only a crash in between can leave it part
// written.
class GearsetTextFile {
 public:
  // Byte 26 (Ctrl-Z): nothing from it on is ever read.
  static constexpr char kEndOfData = 26;

  GearsetTextFile(FileLayer& files, std::string name);
  ~GearsetTextFile();
  GearsetTextFile(const GearsetTextFile&) = delete;
  GearsetTextFile& operator=(const GearsetTextFile&) = delete;

  // Opens the named file for reading at its start. Taking a byte that lies `readLimit`
  // bytes or more into the file fails with error 27, "File too long": the reader then
  // knows that no file it was meant for is that long, and reads no further.
  void OpenForReading(std::size_t readLimit);
  // Up to `maxChars` bytes of the current line, stopping before its line end; empty once
  // the data has ended.
  std::string ReadLineText(std::size_t maxChars);
  // Moves past the rest of the current line and its line end.
  void SkipLine();

  // Opens for writing. An existing file this user may not write is refused. So is one
  // without any write permission bit even for root, who may write anything: the user
  // marked it read-only.
  void OpenForWriting();
  // Writes `text` unchanged, then CR LF.
  void WriteLine(std::string_view text);
  // Writes the bytes unchanged, for a file whose lines end in LF alone.
  void Write(std::string_view bytes) { Put(bytes); }

  // After reading: closes the file. After writing: writes out the buffer, flushes the
  // file to disk and, unless it was written in place, puts it in place of the old one.
  void Close();

 private:
  enum class State { kClosed, kReading, kWriting };

  [[noreturn]] void FailOpening(int err, const std::string& path) const;
  bool FindWritableTarget(struct stat& old);
  void CheckLinksMayBeFollowed() const;
  bool CreateNewFile();
  // False when the new file may not be given the old one's owner and group.
  bool GiveOwnerAndMode(const struct stat& old);
  void DropNewFile();
  void OpenInPlace();
  void PutBackOldContents() noexcept;
  [[noreturn]] void FailWriting(int err);
  int PeekByte();
  void Fill();
  void Put(std::string_view bytes);
  void Flush();

  FileLayer& files_;
  const std::string name_;
  std::string target_;   // the file written: the named one, or the one its link points to
  std::string newName_;  // the new file while it is not yet in place of the target
  State state_ = State::kClosed;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;        // reading: next byte to take; writing: bytes waiting
  std::size_t end_ = 0;        // reading: bytes in the buffer
  std::size_t passed_ = 0;     // reading: bytes of the file before the buffer's
  std::size_t readLimit_ = 0;  // reading: bytes of the file that may be taken
  bool endOfFile_ = false;
  bool inPlace_ = false;     // writing in place: oldContents_ go back on a failure
  std::string oldContents_;  // writing in place: the file as it was
  std::size_t written_ = 0;  // writing: bytes written to the file so far
};

}  // namespace kestrova

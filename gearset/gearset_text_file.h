#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "gearset/file_layer.h"

namespace kestrova {

// The text file the gearset moves through: named once, then opened for reading or for
// writing, then closed. Every failure throws EInOutError at once; what is open is then
// released by the destructor.
//
// Reading takes the file apart into lines: a line ends at CR, at CR LF, or where the data
// ends; a lone LF is part of the line; byte 26 ends the data. Only one buffer of the file
// is held at a time, so a line or a file of any length reads in constant memory.
//
// Writing never touches the named file before Close: the text goes to a new file beside
// it, which Close flushes to disk and renames over the named one in one step. A failure on
// the way leaves the old file exactly as it was, and the destructor removes the new one.
class GearsetTextFile {
 public:
  GearsetTextFile(FileLayer& files, std::string name);
  ~GearsetTextFile();
  GearsetTextFile(const GearsetTextFile&) = delete;
  GearsetTextFile& operator=(const GearsetTextFile&) = delete;

  // Opens the named file for reading at its start.
  void Reset();
  // Up to `maxChars` bytes of the current line, stopping before its line end; empty once
  // the data has ended.
  std::string ReadLineText(std::size_t maxChars);
  // Moves past the rest of the current line and its line end.
  void SkipLine();

  // Opens for writing. An existing file that has no write permission bit at all is
  // refused, even to root: it stands for a file the user marked read-only.
  void Rewrite();
  // Writes `text` unchanged, then CR LF.
  void WriteLine(std::string_view text);

  // After reading: closes the file. After writing: writes out the buffer, flushes the new
  // file to disk and puts it in place of the named one, with the old one's permission bits.
  void Close();

 private:
  enum class State { kClosed, kReading, kWriting };

  [[noreturn]] void FailOpening(int err) const;
  void CreateNewFile();
  int PeekByte();
  void Fill();
  void Put(std::string_view bytes);
  void Flush();

  FileLayer& files_;
  const std::string name_;
  std::string newName_;  // the new file while it is not yet in place of the named one
  State state_ = State::kClosed;
  int fd_ = -1;
  std::array<char, 4096> buffer_;
  std::size_t pos_ = 0;  // reading: next byte to take; writing: bytes waiting
  std::size_t end_ = 0;  // reading: bytes in the buffer
  bool endOfFile_ = false;
};

}  // namespace kestrova

#pragma once

#include <string>

#include "platform/exception.h"

namespace kestrova {

// A failed operation on the gearset file. The error box and any caller may rely on these
// error numbers and messages:
//   2 "File not found", 3 "Invalid filename", 4 "Too many open files",
//   5 "File access denied", and for anything else "I/O error N" with the host's errno.
class EInOutError : public Exception {
 public:
  EInOutError(int errorCode, std::string message)
      : Exception(std::move(message)), errorCode_(errorCode) {}

  // The error for a failed POSIX call that set errno to `err`.
  static EInOutError FromErrno(int err);

  int ErrorCode() const noexcept { return errorCode_; }

  // "I/O error 28: no space left on device"; any other message as it is.
  std::string InWords() const override;

 private:
  int errorCode_;
};

}  // namespace kestrova

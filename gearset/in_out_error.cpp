#include "gearset/in_out_error.h"

#include <cerrno>

namespace kestrova {

EInOutError EInOutError::FromErrno(int err) {
  switch (err) {
    case ENOENT:
      return {2, "File not found"};
    case ENOTDIR:
      return {3, "Invalid filename"};
    case EMFILE:
    case ENFILE:
      return {4, "Too many open files"};
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return {5, "File access denied"};
    default:
      // The number stays the host's even where it equals one of the four above (EIO is 5):
      // the message, not the number, is what tells the user what happened.
      return {err, "I/O error " + std::to_string(err)};
  }
}

}  // namespace kestrova

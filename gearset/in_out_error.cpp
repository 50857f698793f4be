#include "gearset/in_out_error.h"

#include <cctype>
#include <cerrno>
#include <cstring>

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

std::string EInOutError::InWords() const {
  if (Message() != "I/O error " + std::to_string(errorCode_)) return Message();
  // The C library's own words, in English whatever the locale, as the rest of the message.
  const char* const words = strerrordesc_np(errorCode_);
  if (words == nullptr) return Message();
  std::string text = Message() + ": " + words;
  const std::size_t first = Message().size() + 2;
  text[first] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[first])));
  return text;
}

}  // namespace kestrova

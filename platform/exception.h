#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kestrova {

// Root of every error an action can end with. The message is what the error box shows,
// before the full-stop rule of ErrorBoxText is applied.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The message with any bare error number also said in words, for the lathe window and
  // the command lines; the calculator window shows Message, whose texts are fixed.
  virtual std::string InWords() const { return message_; }

 private:
  std::string message_;
};

// The text the error box shows for a message: a "." is appended when the message is not
// empty and its last character sorts after "." (letters and digits do); a message ending
// in ".", ")" or "!" is shown as it is.
std::string ErrorBoxText(std::string_view message);

}  // namespace kestrova

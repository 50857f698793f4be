#include "cli/diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace kestrova {

std::string EscapeControlCharacters(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    switch (byte) {
      case '\t':
        escaped += "\\t";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          escaped += "\\x";
          escaped += kHexDigits[byte >> 4];
          escaped += kHexDigits[byte & 0xf];
        } else {
          escaped += character;
        }
    }
  }
  return escaped;
}

void ReportError(std::ostream& err, std::string_view program, std::string_view message) {
  err << program << ": " << EscapeControlCharacters(message) << '\n' << std::flush;
}

int FinishStandardOutput(std::string_view program, int status) {
  errno = 0;
  std::cout.flush();
  const bool streamFailed = !std::cout;
  const int streamErrno = errno;
  // std::cout hands its bytes to stdout; both must reach the file.
  errno = 0;
  const bool stdioFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  const int stdioErrno = errno;
  if (!streamFailed && !stdioFailed) return status;
  const int reason = stdioErrno != 0 ? stdioErrno : streamErrno;
  ReportError(
      std::cerr, program,
      std::string("write error: ") + (reason != 0 ? std::strerror(reason) : "unknown error"));
  return 1;
}

}  // namespace kestrova

#include "cli/diagnostics.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <streambuf>

namespace kestrova {
namespace {

class CheckedOutputBuffer : public std::streambuf {
 public:
  explicit CheckedOutputBuffer(int fd) : fd_(fd) { ResetBuffer(); }

  // The errno of the first failed write, or 0.
  int FailedErrno() const { return failedErrno_; }

 protected:
  int_type overflow(int_type c) override {
    if (!WriteOut()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return WriteOut() ? 0 : -1; }

 private:
  bool WriteOut() {
    if (failedErrno_ != 0) return false;
    for (const char* data = pbase(); data < pptr();) {
      const ssize_t n = ::write(fd_, data, static_cast<std::size_t>(pptr() - data));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write that takes nothing would be tried for ever.
        failedErrno_ = n < 0 ? errno : EIO;
        return false;
      }
      data += n;
    }
    ResetBuffer();
    return true;
  }

  void ResetBuffer() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

  int fd_;
  int failedErrno_ = 0;
  std::array<char, 1 << 16> buffer_;
};

// The length of the well-formed UTF-8 sequence `text` starts with, its first byte above
// 127; 0 when it starts none.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  }
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) return 0;
  }
  return length;
}

}  // namespace

std::string EscapeControlCharacters(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  const auto hex = [](std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xf];
  };
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      const auto next = length == 2 ? static_cast<unsigned char>(text[i + 1]) : byte;
      if (length == 2 && byte == 0xc2 && next < 0xa0) {
        // U+0080 to U+009F: C1 controls, U+009B among them a terminal escape of its own.
        escaped += "\\u00";
        hex(escaped, next);
      } else if (length == 0 && byte < 0xa0) {
        // A byte that is no UTF-8 but a C1 control to a terminal that reads single bytes.
        escaped += "\\x";
        hex(escaped, byte);
      } else {
        escaped += text.substr(i, std::max<std::size_t>(length, 1));
      }
      i += std::max<std::size_t>(length, 1) - 1;
      continue;
    }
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
          hex(escaped, byte);
        } else {
          escaped += text[i];
        }
    }
  }
  return escaped;
}

void ReportError(std::ostream& err, std::string_view program, std::string_view message) {
  err << program << ": " << EscapeControlCharacters(message) << '\n' << std::flush;
}

int ReportOutOfMemory(std::string_view program) {
  constexpr std::string_view kMessage = ": out of memory\n";
  // What is lost here is lost: there is nothing left to report it with.
  if (write(STDERR_FILENO, program.data(), program.size()) >= 0) {
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, kMessage.data(), kMessage.size());
  }
  return 1;
}

int RunReportingOutOfMemory(std::string_view program, int (*body)(int, char**), int argc,
                            char** argv) {
  try {
    return body(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    return ReportOutOfMemory(program);
  }
}

void UseCheckedStandardOutput() {
  // Never destroyed: std::cout is flushed once more after every static object is gone.
  static auto* const buffer = new CheckedOutputBuffer(STDOUT_FILENO);
  std::cout.rdbuf(buffer);
}

int FinishStandardOutput(std::string_view program, int status) {
  errno = 0;
  std::cout.flush();
  bool lost = !std::cout;
  const auto* checked = dynamic_cast<const CheckedOutputBuffer*>(std::cout.rdbuf());
  int reason = !lost ? 0 : checked != nullptr ? checked->FailedErrno() : errno;
  // What went through stdio instead must reach the file as well.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    lost = true;
    if (reason == 0) reason = errno;
  }
  if (!lost) return status;
  ReportError(
      std::cerr, program,
      std::string("write error: ") + (reason != 0 ? std::strerror(reason) : "unknown error"));
  return 1;
}

}  // namespace kestrova

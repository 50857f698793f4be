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

}  // namespace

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

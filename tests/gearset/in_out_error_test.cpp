#include "gearset/in_out_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>

namespace kestrova {
namespace {

struct ErrnoCase {
  int err;
  int errorCode;
  const char* message;
};

void PrintTo(const ErrnoCase& c, std::ostream* os) {
  *os << "errno " << c.err;
}

class FromErrnoTest : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(FromErrnoTest, GivesTheNumberAndMessage) {
  const ErrnoCase& c = GetParam();
  const EInOutError error = EInOutError::FromErrno(c.err);
  EXPECT_EQ(error.ErrorCode(), c.errorCode);
  EXPECT_EQ(error.Message(), c.message);
}

// EIO is 5 on this host, the number of "File access denied": it must still read as an
// I/O error.
INSTANTIATE_TEST_SUITE_P(Errnos, FromErrnoTest,
                         ::testing::Values(ErrnoCase{ENOENT, 2, "File not found"},
                                           ErrnoCase{ENOTDIR, 3, "Invalid filename"},
                                           ErrnoCase{EMFILE, 4, "Too many open files"},
                                           ErrnoCase{ENFILE, 4, "Too many open files"},
                                           ErrnoCase{EACCES, 5, "File access denied"},
                                           ErrnoCase{EPERM, 5, "File access denied"},
                                           ErrnoCase{EROFS, 5, "File access denied"},
                                           ErrnoCase{EISDIR, 5, "File access denied"},
                                           ErrnoCase{ENOSPC, 28, "I/O error 28"},
                                           ErrnoCase{EIO, 5, "I/O error 5"}));

TEST(EInOutErrorTest, ErrorBoxAddsTheFullStop) {
  EXPECT_EQ(ErrorBoxText(EInOutError::FromErrno(ENOENT).Message()), "File not found.");
  EXPECT_EQ(ErrorBoxText(EInOutError::FromErrno(ENOSPC).Message()), "I/O error 28.");
}

// The lathe window and the command lines say what a bare number means; the messages the
// calculator window shows stay as they are.
TEST(EInOutErrorTest, InWordsSaysWhatTheNumberMeans) {
  const std::pair<EInOutError, const char*> cases[] = {
      {EInOutError::FromErrno(ENOSPC), "I/O error 28: no space left on device"},
      {EInOutError::FromErrno(ELOOP), "I/O error 40: too many levels of symbolic links"},
      {EInOutError::FromErrno(EAGAIN), "I/O error 11: resource temporarily unavailable"},
      {EInOutError::FromErrno(ENXIO), "I/O error 6: no such device or address"},
      {EInOutError::FromErrno(ENOENT), "File not found"},
      {EInOutError(EFBIG, "File too long"), "File too long"},
      {EInOutError(12345, "I/O error 12345"), "I/O error 12345"},
  };
  for (const auto& [error, words] : cases) {
    EXPECT_EQ(error.InWords(), words);
    EXPECT_EQ(error.Message().find(':'), std::string::npos) << "the bare message changed";
  }
}

}  // namespace
}  // namespace kestrova

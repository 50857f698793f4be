#include "gearset/in_out_error.h"

#include <gtest/gtest.h>

#include <cerrno>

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

}  // namespace
}  // namespace kestrova

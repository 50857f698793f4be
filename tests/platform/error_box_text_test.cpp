#include <gtest/gtest.h>

#include <string>

#include "platform/exception.h"

namespace kestrova {
namespace {

struct BoxText {
  std::string name;
  std::string message;
  std::string shown;
  friend void PrintTo(const BoxText& c, std::ostream* out) { *out << c.name; }
};

class ErrorBoxTextRule : public ::testing::TestWithParam<BoxText> {};

TEST_P(ErrorBoxTextRule, FullStopAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

// "-" (0x2D) and "/" (0x2F) are the neighbours of "." (0x2E) in character-code order.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorBoxTextRule,
    ::testing::Values(BoxText{"Letter", "File not found", "File not found."},
                      BoxText{"Digit", "I/O error 28", "I/O error 28."},
                      BoxText{"FullStop", "Floating point overflow.", "Floating point overflow."},
                      BoxText{"ClosingParenthesis", "Bad entry (g5)", "Bad entry (g5)"},
                      BoxText{"ExclamationMark", "Stop!", "Stop!"},
                      BoxText{"Quote", "'abc'", "'abc'"}, BoxText{"Empty", "", ""},
                      BoxText{"OnlyAFullStop", ".", "."}, BoxText{"HyphenJustBefore", "a-", "a-"},
                      BoxText{"SlashJustAfter", "a/", "a/."}, BoxText{"Space", "a ", "a "},
                      BoxText{"ByteAboveAscii", "caf\xC3\xA9", "caf\xC3\xA9."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova

// Messages never hold a raw control character, nor one that turns the line around.
#include "platform/escaped_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kestrova {
namespace {

struct EscapeCase {
  const char* name;
  std::string text;
  std::string shown;
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.name;
}

class EscapeControlCharactersTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeControlCharactersTest, ShowsControlsAsEscapesAndKeepsTheRest) {
  EXPECT_EQ(EscapeControlCharacters(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EscapeControlCharactersTest,
    ::testing::Values(EscapeCase{"Plain", "'4x' is not valid", "'4x' is not valid"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"TitleSequence", "\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
                      EscapeCase{"ClearScreen", "\x1b[2J", "\\x1b[2J"},
                      EscapeCase{"LineBreaksAndTab", "1\r\n2\t3", "1\\r\\n2\\t3"},
                      EscapeCase{"NulAndUnitSeparator", std::string("a\0b\x1f", 4), "a\\x00b\\x1f"},
                      EscapeCase{"Delete", "\x7f", "\\x7f"},
                      // Space, a backslash and every other character above 127 are no
                      // control characters, nor is a byte that is no UTF-8 but no C1 control.
                      EscapeCase{"NotControls", " \\x1b \u00e9\u20ac\U0001F600\u00a0\xff",
                                 " \\x1b \u00e9\u20ac\U0001F600\u00a0\xff"},
                      // C1 controls: U+009B alone starts a terminal sequence, as ESC [ does.
                      EscapeCase{"C1InUtf8", "\u009b2J\u0080\u009f", "\\u009b2J\\u0080\\u009f"},
                      EscapeCase{"C1Bytes",
                                 "\x9b"
                                 "2J\x80\x9f",
                                 "\\x9b2J\\x80\\x9f"},
                      // Bidirectional controls: an override reverses the rest of the
                      // line; the neighbours of each range stay as they are.
                      EscapeCase{"RightToLeftOverride", "'\u202e4x' bad", "'\\u202e4x' bad"},
                      EscapeCase{"BidiMarksAndIsolates",
                                 "\u061c\u200e\u200f\u202a\u2066\u2069\u2028\u2029",
                                 "\\u061c\\u200e\\u200f\\u202a\\u2066\\u2069\\u2028"
                                 "\\u2029"},
                      EscapeCase{"BesideTheBidiRanges", "\u061b\u200d\u2027\u202f\u2065\u206a",
                                 "\u061b\u200d\u2027\u202f\u2065\u206a"},
                      EscapeCase{"C1ByteAfterBrokenLead",
                                 "\xc2"
                                 "a\xe2\x9b",
                                 "\xc2"
                                 "a\xe2\\x9b"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrova

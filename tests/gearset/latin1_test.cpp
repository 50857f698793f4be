#include "gearset/latin1.h"

#include <gtest/gtest.h>

#include <optional>

namespace kestrova {
namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::optional<std::string> latin1;  // none: not all of it is Latin-1
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

class Latin1FromUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Latin1FromUtf8Test, KeepsLatin1AndRefusesTheRest) {
  EXPECT_EQ(Latin1FromUtf8(GetParam().utf8), GetParam().latin1);
}

INSTANTIATE_TEST_SUITE_P(Texts, Latin1FromUtf8Test,
                         ::testing::Values(Utf8Case{"Ascii", "32 x-", "32 x-"},
                                           Utf8Case{"FirstAbove127", "\u0080", "\x80"},
                                           Utf8Case{"LastOfLatin1", "\u00ff", "\xff"},
                                           Utf8Case{"FirstPastLatin1", "\u0100", std::nullopt},
                                           Utf8Case{"EuroSign", "\u20ac", std::nullopt},
                                           Utf8Case{"FourBytes", "4\U0001F600", std::nullopt},
                                           Utf8Case{"CutAtTheEnd", "4\xc3", std::nullopt},
                                           Utf8Case{"CutBeforeDigit",
                                                    "\xe2\x82"
                                                    "4",
                                                    std::nullopt},
                                           Utf8Case{"LoneContinuation",
                                                    "\x80"
                                                    "4",
                                                    std::nullopt},
                                           Utf8Case{"Overlong", "\xc0\xaf", std::nullopt},
                                           Utf8Case{"Surrogate", "\xed\xa0\x80", std::nullopt},
                                           Utf8Case{"PastUnicode", "\xf4\x90\x80\x80",
                                                    std::nullopt}),
                         [](const auto& info) { return info.param.name; });

TEST(Latin1Test, EveryByteComesBackAsItself) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  EXPECT_EQ(Latin1FromUtf8(Utf8FromLatin1(bytes)), bytes);
  EXPECT_EQ(Utf8FromLatin1("\xe9"), "\u00e9");
}

}  // namespace
}  // namespace kestrova

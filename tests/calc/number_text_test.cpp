#include "calc/number_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calc/errors.h"
#include "calc/number_writer.h"
#include "tests/support/throws_with_message.h"
#include "tests/support/value_text_rule.h"

namespace kestrova {
namespace {

using testing::ThrowsWithMessage;
using testing::ValueTextOfGeneral;

// The name of a character that cannot appear in a test name.
std::string CharacterName(unsigned char c) {
  switch (c) {
    case ' ':
      return "Space";
    case '\t':
      return "Tab";
    case '.':
      return "Point";
    case ',':
      return "Comma";
    case '+':
      return "Plus";
    case '-':
      return "Minus";
    case '$':
      return "Dollar";
    default: {
      char hex[8];
      std::snprintf(hex, sizeof hex, "x%02X", c);
      return hex;
    }
  }
}

// A test name that spells out an entry text, so that each row of a grammar table is named
// after its text: runs of letters and digits as they are, every other character by name,
// joined by "_".
std::string Spelled(std::string_view text) {
  if (text.empty()) return "Empty";
  std::string name;
  bool inRun = false;
  for (const unsigned char c : text) {
    const bool alphanumeric = std::isalnum(c) != 0;
    if (!name.empty() && !(inRun && alphanumeric)) name += '_';
    name += alphanumeric ? std::string(1, static_cast<char>(c)) : CharacterName(c);
    inRun = alphanumeric;
  }
  return name;
}

std::string SeparatorSuffix(char separator) {
  return separator == '.' ? "" : "_WithCommaSeparator";
}

struct DecimalCase {
  std::string text;
  char separator;
  long double expected;
};

class DecimalAccepted : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalAccepted, ConvertsToTheExtendedValue) {
  const DecimalCase& c = GetParam();
  EXPECT_EQ(TextToDecimal(c.text, c.separator), c.expected) << "'" << c.text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, DecimalAccepted,
    ::testing::Values(DecimalCase{"8", '.', 8}, DecimalCase{" 12 ", '.', 12},
                      DecimalCase{"12.", '.', 12}, DecimalCase{".", '.', 0},
                      DecimalCase{"-.", '.', 0}, DecimalCase{".5", '.', 0.5L},
                      DecimalCase{"+1.5", '.', 1.5L}, DecimalCase{"-0.25", '.', -0.25L},
                      DecimalCase{"1E", '.', 1}, DecimalCase{"1e+", '.', 1},
                      DecimalCase{"2.5e-3", '.', 2.5e-3L}, DecimalCase{"1E+2", '.', 100},
                      // Exponent digits are read while the exponent is below 500.
                      DecimalCase{"1e500", '.', 1e500L}, DecimalCase{"1e0000000005", '.', 1e5L},
                      DecimalCase{"1e4932", '.', 1e4932L}, DecimalCase{"1e-400", '.', 1e-400L},
                      // Correctly rounded to 64 bits, not to a double.
                      DecimalCase{"3.9", '.', 3.9L}, DecimalCase{"25.4", '.', 25.4L},
                      DecimalCase{"12,5", ',', 12.5L}, DecimalCase{",", ',', 0},
                      DecimalCase{"  1,5e1  ", ',', 15}),
    [](const auto& info) {
      return Spelled(info.param.text) + SeparatorSuffix(info.param.separator);
    });

struct RejectedText {
  std::string text;
  char separator;
};

class DecimalRejected : public ::testing::TestWithParam<RejectedText> {};

TEST_P(DecimalRejected, NamesTheWholeTextInTheMessage) {
  const RejectedText& c = GetParam();
  EXPECT_TRUE(
      ThrowsWithMessage<EConvertError>([&] { TextToDecimal(c.text, c.separator); },
                                       "'" + c.text + "' is not a valid floating point value"));
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, DecimalRejected,
    ::testing::Values(RejectedText{"", '.'}, RejectedText{"   ", '.'}, RejectedText{"+", '.'},
                      RejectedText{"-", '.'}, RejectedText{"abc", '.'}, RejectedText{" abc ", '.'},
                      RejectedText{"1,000", '.'}, RejectedText{"1.2.3", '.'},
                      RejectedText{"\t1", '.'}, RejectedText{"1\t", '.'}, RejectedText{"- 1", '.'},
                      RejectedText{"1 2", '.'}, RejectedText{"1 e5", '.'}, RejectedText{"e5", '.'},
                      RejectedText{"1e5000", '.'}, RejectedText{"1e--5", '.'},
                      RejectedText{"1e4999", '.'}, RejectedText{"2e4932", '.'},
                      RejectedText{"0x10", '.'}, RejectedText{"inf", '.'}, RejectedText{"nan", '.'},
                      RejectedText{"1,5", '.'}, RejectedText{"12.5", ','},
                      RejectedText{"1\xC2\xBD", '.'}),
    [](const auto& info) {
      return Spelled(info.param.text) + SeparatorSuffix(info.param.separator);
    });

struct IntegerCase {
  std::string text;
  std::int32_t expected;
};

class IntegerAccepted : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerAccepted, ConvertsToThe32BitValue) {
  EXPECT_EQ(TextToInteger(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, IntegerAccepted,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"1", 1}, IntegerCase{"-5", -5},
                      IntegerCase{"+7", 7}, IntegerCase{" 32", 32}, IntegerCase{"0032", 32},
                      IntegerCase{"$20", 32}, IntegerCase{"x20", 32}, IntegerCase{"X20", 32},
                      IntegerCase{"0x20", 32}, IntegerCase{"0Xff", 255},
                      IntegerCase{"$FFFFFFFF", -1}, IntegerCase{"$000000020", 32},
                      IntegerCase{"2147483647", INT_MAX}, IntegerCase{"-2147483648", INT_MIN},
                      IntegerCase{"-00000000000000000007", -7}),
    [](const auto& info) { return Spelled(info.param.text); });

class IntegerRejected : public ::testing::TestWithParam<std::string> {};

TEST_P(IntegerRejected, NamesTheTextInTheMessage) {
  const std::string& text = GetParam();
  EXPECT_TRUE(ThrowsWithMessage<EConvertError>([&] { TextToInteger(text); },
                                               "'" + text + "' is not a valid integer value"));
}

INSTANTIATE_TEST_SUITE_P(Grammar, IntegerRejected,
                         ::testing::Values("", "  ", "32 ", "+", "-", "$", "0x", "x", "-$20", "+x1",
                                           "$123456789", "2147483648", "-2147483649",
                                           "99999999999999999999", "1.0", "1e2", "abc", "0x1g",
                                           "00x1", "- 5", "\t5"),
                         [](const auto& info) { return Spelled(info.param); });

struct FormatCase {
  std::string name;
  long double value;
  char separator;
  std::string general;
  std::string shown;
};

class NumberFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormat, GeneralTextAndValueText5) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(GeneralText(c.value, c.separator), c.general);
  EXPECT_EQ(ValueText5(c.value, c.separator), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberFormat,
    ::testing::Values(
        FormatCase{"Twelve", 12, '.', "12", "12"},
        FormatCase{"FifteenDigitsThenFiveCharacters", 11.851851851851851L, '.', "11.8518518518519",
                   "11.85"},
        FormatCase{"PitchOfTwelveTpi", 25.4L / 12, '.', "2.11666666666667", "2.116"},
        FormatCase{"CutNotRounded", 1.5875L, '.', "1.5875", "1.587"},
        FormatCase{"SmallFraction", 0.000123L, '.', "0.000123", "0.000"},
        FormatCase{"SmallestWithoutExponent", 0.0001L, '.', "0.0001", "0.000"},
        // Below 0.0001 the exponent form would show the mantissa's digits as if they
        // were the value.
        FormatCase{"ExponentFormShowsZero", 0.00001234L, '.', "1.234E-5", "0.000"},
        FormatCase{"NoiseShowsZero", 3.5527136788005E-15L, '.', "3.5527136788005E-15", "0.000"},
        FormatCase{"NegativeNoise", -3.5527136788005E-15L, '.', "-3.5527136788005E-15", "-0.00"},
        // A longer integer part is shown whole rather than cut to a fifth of its size.
        FormatCase{"LongIntegerPartWhole", 123456.7L, '.', "123456.7", "123456"},
        FormatCase{"NegativeLongIntegerPart", -123456.7L, '.', "-123456.7", "-123456"},
        FormatCase{"FiveDigitIntegerPart", 12345.6L, '.', "12345.6", "12345"},
        FormatCase{"NegativeFourDigitIntegerPart", -1234.5L, '.', "-1234.5", "-1234"},
        FormatCase{"Zero", 0, '.', "0", "0"}, FormatCase{"NegativeZero", -0.0L, '.', "0", "0"},
        FormatCase{"Half", 0.5L, '.', "0.5", "0.5"}, FormatCase{"Hundred", 100, '.', "100", "100"},
        FormatCase{"FifteenNines", 999999999999999.0L, '.', "999999999999999", "999999999999999"},
        // Rounding to 15 digits can carry into exponent notation.
        FormatCase{"RoundingCarriesIntoExponent", 999999999999999.9L, '.', "1E15", "1E15"},
        FormatCase{"LargeExponent", 2.5e20L, '.', "2.5E20", "2.5E20"},
        FormatCase{"EighteenDigitInteger", 123456789012345678.0L, '.', "1.23456789012346E17",
                   "1.23456789012346E17"},
        // The decision is taken on 18 digits: ...4 9 9|9 6 becomes ...5 0 0, rounded up.
        FormatCase{"DecidedOnEighteenDigits", 1.0000000000000049996L, '.', "1.00000000000001",
                   "1.000"},
        FormatCase{"OneTenth", 0.1L, '.', "0.1", "0.1"},
        FormatCase{"CommaSeparator", 1.5875L, ',', "1,5875", "1,587"},
        FormatCase{"CommaSeparatorExponentForm", 0.00001234L, ',', "1,234E-5", "0,000"},
        FormatCase{"CommaSeparatorPitchOfSixteenTpi", 25.4L / 16, ',', "1,5875", "1,587"},
        // Not finite: written by rule, never from a buffer the conversion left unfilled.
        FormatCase{"Infinite", HUGE_VALL, '.', "inf", "inf"},
        FormatCase{"NegativeInfinite", -HUGE_VALL, ',', "-inf", "-inf"},
        FormatCase{"NotANumber", std::numeric_limits<long double>::quiet_NaN(), '.', "nan", "nan"},
        FormatCase{"BeyondADouble", 4e310L, '.', "4E310", "4E310"}),
    [](const auto& info) { return info.param.name; });

// The value text is read off the leading digits where they decide it. Values whose fifteen
// digits end in a run of zeros or nines, whose sixteenth digit sits at the rounding edge,
// or that lie next to a power of ten must still show what their whole general text shows.
TEST(ValueText5, ShowsWhatTheGeneralTextShowsAtEveryRoundingEdge) {
  const std::vector<std::string> tails = {
      "000000000",      "999999999",  "0000000005", "9999999995",         "00000000049999",
      "99999999949999", "0000000001", "9999999990", "000000000000000001", "999999999999999999"};
  std::mt19937_64 random(20261216);
  std::vector<std::string> mismatches;
  const auto check = [&](long double value) {
    for (const long double signed_ : {value, -value, static_cast<long double>(double(value))}) {
      for (const char separator : {'.', ','}) {
        const std::string shown = ValueText5(signed_, separator);
        const std::string expected =
            ValueTextOfGeneral(signed_, GeneralText(signed_, separator), separator);
        if (shown != expected) mismatches.push_back(GeneralText(signed_, '.') + " shows " + shown);
      }
    }
  };
  const auto checkAround = [&](long double value) {
    long double below = value, above = value;
    check(value);
    for (int step = 0; step < 3; ++step) {
      below = std::nextafter(below, 0.0L);
      above = std::nextafter(above, 1e30L);
      check(below);
      check(above);
    }
  };
  for (int exponent = -5; exponent <= 5; ++exponent) {
    for (int power = 0; power <= 2; ++power) checkAround(std::pow(10.0L, exponent + power));
    for (int trial = 0; trial < 40; ++trial) {
      // Six leading digits, some ending in zeros, which only a run of zeros after them drops.
      std::uint64_t leading = std::uniform_int_distribution<std::uint64_t>(100000, 999999)(random);
      const int zeros = std::uniform_int_distribution<int>(0, 5)(random);
      for (int n = 0; n < zeros; ++n) leading = leading / 10 * 10;
      const std::string digits = std::to_string(leading);
      for (const std::string& tail : tails) {
        const std::string text =
            digits.substr(0, 1) + "." + digits.substr(1) + tail + "e" + std::to_string(exponent);
        checkAround(std::strtold(text.c_str(), nullptr));
      }
    }
  }
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " mismatches, first "
                                  << mismatches.front();
}

// A fixed text of any double is written whole; beyond 1E15 in the exponent form.
TEST(FixedPlacesText, WritesEveryValueWhole) {
  const struct {
    double value;
    int places;
    std::string text;
  } cases[] = {
      {12.345, 1, "12.3"},
      {-0.004, 2, "-0.00"},
      {999999999999999.0, 1, "999999999999999.0"},
      {1e15, 1, "1E15"},
      {-4.7625e105, 1, "-4.7625E105"},
      {1.7976931348623157e308, 2, "1.79769313486232E308"},
      {HUGE_VAL, 2, "inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(FixedPlacesText(c.value, c.places), c.text) << c.text;
  // The writer beneath holds the longest fixed text of a double: 309 digits and the places.
  EXPECT_EQ(FixedText(-1.7976931348623157e308, 2).size(), 1 + 309 + 3);
}

}  // namespace
}  // namespace kestrova

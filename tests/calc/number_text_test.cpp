#include "calc/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "calc/errors.h"

namespace kestrova {
namespace {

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
                      DecimalCase{"1e500", '.', 1e500L},
                      DecimalCase{"1e0000000005", '.', 1e5L},
                      DecimalCase{"1e4932", '.', 1e4932L},
                      DecimalCase{"1e-400", '.', 1e-400L},
                      // Correctly rounded to 64 bits, not to a double.
                      DecimalCase{"3.9", '.', 3.9L}, DecimalCase{"25.4", '.', 25.4L},
                      DecimalCase{"12,5", ',', 12.5L}, DecimalCase{",", ',', 0},
                      DecimalCase{"  1,5e1  ", ',', 15}));

struct RejectedText {
  std::string text;
  char separator;
};

class DecimalRejected : public ::testing::TestWithParam<RejectedText> {};

TEST_P(DecimalRejected, NamesTheWholeTextInTheMessage) {
  const RejectedText& c = GetParam();
  try {
    TextToDecimal(c.text, c.separator);
    FAIL() << "accepted '" << c.text << "'";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + c.text + "' is not a valid floating point value");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, DecimalRejected,
    ::testing::Values(RejectedText{"", '.'}, RejectedText{"   ", '.'}, RejectedText{"+", '.'},
                      RejectedText{"-", '.'}, RejectedText{"abc", '.'},
                      RejectedText{" abc ", '.'}, RejectedText{"1,000", '.'},
                      RejectedText{"1.2.3", '.'}, RejectedText{"\t1", '.'},
                      RejectedText{"1\t", '.'}, RejectedText{"- 1", '.'},
                      RejectedText{"1 2", '.'}, RejectedText{"1 e5", '.'},
                      RejectedText{"e5", '.'}, RejectedText{"1e5000", '.'},
                      RejectedText{"1e--5", '.'}, RejectedText{"1e4999", '.'},
                      RejectedText{"2e4932", '.'}, RejectedText{"0x10", '.'},
                      RejectedText{"inf", '.'}, RejectedText{"nan", '.'},
                      RejectedText{"1,5", '.'}, RejectedText{"12.5", ','},
                      RejectedText{"1\xC2\xBD", '.'}));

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
                      IntegerCase{"-00000000000000000007", -7}));

class IntegerRejected : public ::testing::TestWithParam<std::string> {};

TEST_P(IntegerRejected, NamesTheTextInTheMessage) {
  const std::string& text = GetParam();
  try {
    TextToInteger(text);
    FAIL() << "accepted '" << text << "'";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
  }
}

INSTANTIATE_TEST_SUITE_P(Grammar, IntegerRejected,
                         ::testing::Values("", "  ", "32 ", "+", "-", "$", "0x", "x", "-$20",
                                           "+x1", "$123456789", "2147483648", "-2147483649",
                                           "99999999999999999999", "1.0", "1e2", "abc",
                                           "0x1g", "00x1", "- 5", "\t5"));

struct FormatCase {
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
        FormatCase{12, '.', "12", "12"},
        FormatCase{11.851851851851851L, '.', "11.8518518518519", "11.85"},
        FormatCase{25.4L / 12, '.', "2.11666666666667", "2.116"},
        FormatCase{1.5875L, '.', "1.5875", "1.587"},
        FormatCase{0.000123L, '.', "0.000123", "0.000"},
        FormatCase{0.0001L, '.', "0.0001", "0.000"},
        // Below 0.0001 the exponent form would show the mantissa's digits as if they
        // were the value.
        FormatCase{0.00001234L, '.', "1.234E-5", "0.000"},
        FormatCase{3.5527136788005E-15L, '.', "3.5527136788005E-15", "0.000"},
        FormatCase{-3.5527136788005E-15L, '.', "-3.5527136788005E-15", "-0.00"},
        // A longer integer part is shown whole rather than cut to a fifth of its size.
        FormatCase{123456.7L, '.', "123456.7", "123456"},
        FormatCase{-123456.7L, '.', "-123456.7", "-123456"},
        FormatCase{12345.6L, '.', "12345.6", "12345"},
        FormatCase{-1234.5L, '.', "-1234.5", "-1234"},
        FormatCase{0, '.', "0", "0"}, FormatCase{-0.0L, '.', "0", "0"},
        FormatCase{0.5L, '.', "0.5", "0.5"}, FormatCase{100, '.', "100", "100"},
        FormatCase{999999999999999.0L, '.', "999999999999999", "999999999999999"},
        // Rounding to 15 digits can carry into exponent notation.
        FormatCase{999999999999999.9L, '.', "1E15", "1E15"},
        FormatCase{2.5e20L, '.', "2.5E20", "2.5E20"},
        FormatCase{123456789012345678.0L, '.', "1.23456789012346E17", "1.23456789012346E17"},
        // The decision is taken on 18 digits: ...4 9 9|9 6 becomes ...5 0 0, rounded up.
        FormatCase{1.0000000000000049996L, '.', "1.00000000000001", "1.000"},
        FormatCase{0.1L, '.', "0.1", "0.1"}, FormatCase{1.5875L, ',', "1,5875", "1,587"},
        FormatCase{0.00001234L, ',', "1,234E-5", "0,000"},
        FormatCase{25.4L / 16, ',', "1,5875", "1,587"}));

}  // namespace
}  // namespace kestrova

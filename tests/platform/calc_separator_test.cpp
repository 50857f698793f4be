// kestrova-calc and the window read the separator through one function without Qt; run
// as a process, kestrova-calc writes the separator Qt gives for the locale.
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <string>

#include "platform/decimal_separator.h"
#include "tests/cli/child_process.h"

namespace kestrova {
namespace {

using testing::RunProcess;

char QtSeparator(const std::string& name) {
  const QString point = QLocale(QString::fromUtf8(name)).decimalPoint();
  if (point.size() != 1 || point.at(0).unicode() > 0x7F) return '.';
  return static_cast<char>(point.at(0).unicode());
}

TEST(KestrovaCalcSeparator, IsQtsForTheLocale) {
  // The defaults at a maximum error of 3 list "11.85" first; the value 3 reads alike
  // with either separator.
  const std::string valueBefore = "TPI   11";
  for (const std::string name : {"C", "POSIX", "de_DE.UTF-8", "de_CH.UTF-8", "fr_CH", "pt_BR",
                                 "en_ZA", "sr_Latn_RS", "ar_EG.UTF-8", "fa_IR", "xx_YY"}) {
    const auto result = RunProcess(KESTROVA_CALC_PATH, {"--max-error", "3"}, {"LC_ALL=" + name});
    ASSERT_EQ(result.exitCode, 0) << name << ": " << result.err;
    const std::size_t value = result.out.find(valueBefore);
    ASSERT_NE(value, std::string::npos) << result.out;
    const char written = result.out[value + valueBefore.size()];
    EXPECT_EQ(written, QtSeparator(name)) << name;
    EXPECT_EQ(written, LocaleDecimalSeparator(name)) << name;
  }
}

// Starting kestrova-calc must not load the window's libraries.
TEST(KestrovaCalcSeparator, NeedsNoQtIcuOrGlib) {
  const auto result = RunProcess("/usr/bin/ldd", {KESTROVA_CALC_PATH});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("libc.so"), std::string::npos) << result.out;
  for (const std::string library : {"libQt", "libicu", "libglib"}) {
    EXPECT_EQ(result.out.find(library), std::string::npos) << result.out;
  }
}

}  // namespace
}  // namespace kestrova

#include "platform/decimal_separator.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {
namespace {

// What QLocale gives for a name, under the program's rule.
char QtSeparator(const std::string& name) {
  const QString point = QLocale(QString::fromUtf8(name)).decimalPoint();
  if (point.size() != 1 || point.at(0).unicode() > 0x7F) return '.';
  return static_cast<char>(point.at(0).unicode());
}

std::string Text(const QString& text) {
  return text.toStdString();
}

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const std::string_view part : parts) joined += part;
  return joined;
}

std::string SwapCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

// The ways a locale's name is written in the environment.
std::vector<std::string> Spellings(const QLocale& locale) {
  std::vector<std::string> languages;
  for (const auto type :
       {QLocale::ISO639Part1, QLocale::ISO639Part2B, QLocale::ISO639Part2T, QLocale::ISO639Part3}) {
    const std::string code = Text(QLocale::languageToCode(locale.language(), type));
    if (!code.empty()) languages.push_back(code);
  }
  const std::string script =
      locale.script() == QLocale::AnyScript ? "" : Text(QLocale::scriptToCode(locale.script()));
  const std::string territory = Text(QLocale::territoryToCode(locale.territory()));
  std::vector<std::string> names;
  for (const std::string& language : languages) {
    for (const std::initializer_list<std::string_view> parts :
         {std::initializer_list<std::string_view>{language},
          {language, ".UTF-8"},
          {language, "@euro"},
          {language, "_", territory},
          {language, "-", territory, ".UTF-8"},
          {language, "_", territory, ".ISO-8859-1@euro"},
          {language, "_", territory, "@latin"}}) {
      names.push_back(Join(parts));
    }
    names.push_back(SwapCase(Join({language, "_", territory, ".utf8"})));
    if (!script.empty()) {
      names.push_back(Join({language, "_", script}));
      names.push_back(Join({language, "_", script, "_", territory}));
      names.push_back(Join({language, "-", script, "-", territory, ".UTF-8"}));
      // Not a script in lower case: read as a territory.
      names.push_back(SwapCase(Join({language, "_", script, "_", territory})));
    }
  }
  return names;
}

TEST(LocaleDecimalSeparator, AgreesWithQtForEveryLocaleQtKnows) {
  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  ASSERT_GT(locales.size(), 300);
  int checked = 0, commas = 0;
  for (const QLocale& locale : locales) {
    for (const std::string& name : Spellings(locale)) {
      const char expected = QtSeparator(name);
      EXPECT_EQ(LocaleDecimalSeparator(name), expected) << name;
      ++checked;
      commas += expected == ',';
    }
  }
  // The table is worth something only if it holds the common non-"." locales.
  EXPECT_GT(commas, checked / 4);
}

// A script with a territory where Qt has no locale for both falls back through Qt's
// likely-subtag rules.
TEST(LocaleDecimalSeparator, AgreesWithQtForEveryScriptInEveryTerritory) {
  std::vector<std::string> territories;
  for (int n = 1; n <= QLocale::LastTerritory; ++n) {
    territories.push_back(Text(QLocale::territoryToCode(static_cast<QLocale::Territory>(n))));
  }
  for (const QLocale& locale :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    if (locale.script() == QLocale::AnyScript || locale.language() == QLocale::C) continue;
    const std::string language = Text(QLocale::languageToCode(locale.language()));
    const std::string script = Text(QLocale::scriptToCode(locale.script()));
    for (const std::string& territory : territories) {
      const std::string name = Join({language, "_", script, "_", territory});
      EXPECT_EQ(LocaleDecimalSeparator(name), QtSeparator(name)) << name;
    }
  }
}

TEST(LocaleDecimalSeparator, AgreesWithQtForOddNames) {
  for (const std::string name : {"",
                                 "C",
                                 "POSIX",
                                 "C.UTF-8",
                                 "c",
                                 "en_US.UTF-8",
                                 "de_DE.UTF-8",
                                 "de",
                                 "DE",
                                 "deu_DE",
                                 "ger",
                                 "no",
                                 "nb_NO",
                                 "xx_YY",
                                 "xx",
                                 "_de",
                                 "de_",
                                 "de__DE",
                                 "de_DE_extra",
                                 "de_CH",
                                 "de_DE.UTF-8@euro",
                                 "1de",
                                 "d1",
                                 "de_1",
                                 "de_999",
                                 "es_419",
                                 "en_419",
                                 "en_DE",
                                 "en_ZA",
                                 "sr@latin",
                                 "sr_RS@latin",
                                 "sr_Latn_RS",
                                 "sr_latn_RS",
                                 "sr_Latn",
                                 "fr_Latn_CA",
                                 "\xC3\xBC_DE",
                                 "de_\xC3\x9C",
                                 "de DE",
                                 "de_DE ",
                                 "fa_IR",
                                 "ar_EG",
                                 "ar_DZ",
                                 "pt",
                                 "pt_PT",
                                 "ru_RU.KOI8-R",
                                 "tr_TR.ISO-8859-9",
                                 "zh_Hant_TW",
                                 "uz_Arab_AF",
                                 "ckb"}) {
    EXPECT_EQ(LocaleDecimalSeparator(name), QtSeparator(name)) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace kestrova

// Runs at build time only: writes, from Qt's own locale data, the C++ table that lets the
// platform library give QLocale(name).decimalPoint() for a locale name without loading Qt.
//
// A name is read as QLocale reads it: a language code, then a script code, then a
// territory code, separated by "_", "-", "." or "@". The table holds every language code
// Qt accepts whose locales ever have a separator other than ".", each with its separator
// on its own, and the separators of the script and territory forms that differ from what
// the shorter forms give. Unknown codes fall back as in QLocale.
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The separator the program uses: a single ASCII character, otherwise ".".
char SeparatorOf(const QString& name) {
  const QString point = QLocale(name).decimalPoint();
  if (point.size() != 1 || point.at(0).unicode() > 0x7F) return '.';
  return static_cast<char>(point.at(0).unicode());
}

std::string Text(const QString& text) {
  return text.toStdString();
}

// Every two- and three-letter code QLocale takes for a language.
std::map<QLocale::Language, std::vector<std::string>> LanguageCodes() {
  std::map<QLocale::Language, std::vector<std::string>> codes;
  std::string code;
  const auto consider = [&] {
    const QLocale::Language language = QLocale::codeToLanguage(QString::fromStdString(code));
    if (language != QLocale::AnyLanguage && language != QLocale::C) {
      codes[language].push_back(code);
    }
  };
  for (char first = 'a'; first <= 'z'; ++first) {
    for (char second = 'a'; second <= 'z'; ++second) {
      code = {first, second};
      consider();
      for (char third = 'a'; third <= 'z'; ++third) {
        code = {first, second, third};
        consider();
      }
    }
  }
  return codes;
}

}  // namespace

int main() {
  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  std::map<QLocale::Language, std::set<QLocale::Script>> scriptsOfLanguage;
  for (const QLocale& locale : locales)
    scriptsOfLanguage[locale.language()].insert(locale.script());

  std::vector<QString> territories;
  for (int n = 1; n <= QLocale::LastTerritory; ++n) {
    const QString code = QLocale::territoryToCode(static_cast<QLocale::Territory>(n));
    if (!code.isEmpty()) territories.push_back(code);
  }
  std::set<std::string> scriptCodes;
  for (int n = 1; n <= QLocale::LastScript; ++n) {
    const QString code = QLocale::scriptToCode(static_cast<QLocale::Script>(n));
    if (!code.isEmpty()) scriptCodes.insert(Text(code));
  }

  // language code -> separator of the language alone; (language, script, territory) -> separator
  std::map<std::string, char> languages;
  std::map<std::tuple<std::string, std::string, std::string>, char> forms;
  for (const auto& [language, codes] : LanguageCodes()) {
    if (!scriptsOfLanguage.contains(language)) continue;  // no data: QLocale falls back to C
    const QString code = QString::fromStdString(codes.front());
    const char alone = SeparatorOf(code);
    std::map<std::tuple<std::string, std::string>, char> ownForms;  // (script, territory)
    for (const QString& territory : territories) {
      const char separator = SeparatorOf(code + u'_' + territory);
      if (separator != alone) ownForms[{"", Text(territory)}] = separator;
    }
    for (const std::string& script : scriptCodes) {
      const char separator = SeparatorOf(code + u'_' + QString::fromStdString(script));
      if (separator != alone) ownForms[{script, ""}] = separator;
    }
    for (const QLocale::Script scriptId : scriptsOfLanguage[language]) {
      if (scriptId == QLocale::AnyScript) continue;
      const std::string script = Text(QLocale::scriptToCode(scriptId));
      for (const QString& territory : territories) {
        const char separator =
            SeparatorOf(code + u'_' + QString::fromStdString(script) + u'_' + territory);
        // What the lookup gives without this entry.
        char expected = alone;
        if (const auto found = ownForms.find({"", Text(territory)}); found != ownForms.end()) {
          expected = found->second;
        }
        if (const auto found = ownForms.find({script, ""}); found != ownForms.end()) {
          expected = found->second;
        }
        if (separator != expected) ownForms[{script, Text(territory)}] = separator;
      }
    }
    if (alone == '.' && ownForms.empty()) continue;
    for (const std::string& alias : codes) {
      languages[alias] = alone;
      for (const auto& [form, separator] : ownForms) {
        forms[{alias, std::get<0>(form), std::get<1>(form)}] = separator;
      }
    }
  }

  std::printf("// Written at build time from Qt's locale data. Do not edit.\n");
  std::printf("#include \"platform/locale_separator_table.h\"\n\nnamespace kestrova {\n\n");
  std::printf("namespace {\n\nconstexpr LanguageSeparator kLanguages[] = {\n");
  for (const auto& [code, separator] : languages) {
    std::printf("    {\"%s\", '%c'},\n", code.c_str(), separator);
  }
  std::printf("};\n\nconstexpr FormSeparator kForms[] = {\n");
  for (const auto& [form, separator] : forms) {
    std::printf("    {\"%s\", \"%s\", \"%s\", '%c'},\n", std::get<0>(form).c_str(),
                std::get<1>(form).c_str(), std::get<2>(form).c_str(), separator);
  }
  std::printf("};\n\nconstexpr std::string_view kScripts[] = {\n");
  for (const std::string& script : scriptCodes) std::printf("    \"%s\",\n", script.c_str());
  std::printf("};\n\n}  // namespace\n\n");
  std::printf("std::span<const LanguageSeparator> LanguageSeparators() { return kLanguages; }\n");
  std::printf("std::span<const FormSeparator> FormSeparators() { return kForms; }\n");
  std::printf("std::span<const std::string_view> ScriptCodes() { return kScripts; }\n");
  std::printf("\n}  // namespace kestrova\n");
  return 0;
}

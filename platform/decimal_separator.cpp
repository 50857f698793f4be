#include "platform/decimal_separator.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "platform/locale_separator_table.h"

namespace kestrova {

namespace {

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

struct LocaleParts {
  std::string_view language, script, territory;
};

// Splits a name into a language tag (2 or 3 characters), an optional script code and an
// optional territory, each a run of ASCII letters and digits ended by "_", "-", "." or
// "@"; the first tag that is not such a run, or the territory, ends the name. False when
// there is no language tag.
bool SplitLocaleName(std::string_view name, LocaleParts& parts) {
  enum class Expect { kLanguage, kScript, kTerritory, kNothing };
  Expect expect = Expect::kLanguage;
  while (!name.empty() && expect != Expect::kNothing) {
    const std::string_view tag = name.substr(0, name.find_first_of("_-.@"));
    if (tag.empty() || !std::all_of(tag.begin(), tag.end(), IsAsciiLetterOrDigit)) break;
    name.remove_prefix(tag.size());
    const bool separatorFollows = !name.empty();
    if (separatorFollows) name.remove_prefix(1);
    if (expect == Expect::kLanguage) {
      if (tag.size() != 2 && tag.size() != 3) return false;
      parts.language = tag;
      expect = separatorFollows ? Expect::kScript : Expect::kNothing;
    } else if (expect == Expect::kScript && std::ranges::binary_search(ScriptCodes(), tag)) {
      parts.script = tag;
      expect = separatorFollows ? Expect::kTerritory : Expect::kNothing;
    } else {
      parts.territory = tag;
      expect = Expect::kNothing;
    }
  }
  return expect != Expect::kLanguage;
}

// The separator of one form of a language, if the table lists it.
const FormSeparator* FindForm(std::string_view language, std::string_view script,
                              std::string_view territory) {
  const auto forms = FormSeparators();
  const auto key = [](const FormSeparator& form) {
    return std::tie(form.language, form.script, form.territory);
  };
  const auto found =
      std::ranges::lower_bound(forms, std::tie(language, script, territory), std::less<>{}, key);
  if (found == forms.end() || key(*found) != std::tie(language, script, territory)) {
    return nullptr;
  }
  return &*found;
}

std::string LocaleNameFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

}  // namespace

char LocaleDecimalSeparator(std::string_view name) {
  LocaleParts parts;
  if (name == "C" || !SplitLocaleName(name, parts)) return '.';
  const std::string language = Lower(parts.language);
  const auto languages = LanguageSeparators();
  const auto found =
      std::ranges::lower_bound(languages, language, std::less<>{}, &LanguageSeparator::language);
  // A language the table does not list always has ".", or QLocale does not know it.
  if (found == languages.end() || found->language != language) return '.';
  // An unknown territory code counts as none, and the table lists no form with it.
  const std::string territory = Upper(parts.territory);
  const std::string_view script = parts.script;
  if (!script.empty() && !territory.empty()) {
    if (const FormSeparator* form = FindForm(language, script, territory)) return form->separator;
  }
  if (!script.empty()) {
    if (const FormSeparator* form = FindForm(language, script, "")) return form->separator;
  }
  if (!territory.empty()) {
    if (const FormSeparator* form = FindForm(language, "", territory)) return form->separator;
  }
  return found->separator;
}

char SystemDecimalSeparator() {
  return LocaleDecimalSeparator(LocaleNameFromEnvironment());
}

}  // namespace kestrova

#include "platform/decimal_separator.h"

#include <QLocale>
#include <QString>
#include <cstdlib>

namespace kestrova {

namespace {

QString LocaleNameFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return QString::fromLocal8Bit(value);
  }
  return {};
}

}  // namespace

char SystemDecimalSeparator() {
  const QString name = LocaleNameFromEnvironment();
  if (name.isEmpty()) return '.';
  // QLocale falls back to the "C" locale, whose separator is ".", for a name it cannot read.
  const QString separator = QLocale(name).decimalPoint();
  if (separator.size() != 1 || separator.at(0).unicode() > 0x7F) return '.';
  return static_cast<char>(separator.at(0).unicode());
}

}  // namespace kestrova

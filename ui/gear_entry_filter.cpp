#include "ui/gear_entry_filter.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "gearset/gearset_file.h"

namespace kestrova {
namespace {

class GearsetTextValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& /*position*/) const override {
    // A character beyond U+FFFF comes as two surrogates, each far outside Latin-1.
    const bool kept = std::all_of(input.cbegin(), input.cend(),
                                  [](QChar c) { return GearsetLineCanHold(c.unicode()); });
    return kept ? Acceptable : Invalid;
  }
};

}  // namespace

void KeepEntryToGearsetText(QLineEdit& entry) {
  entry.setMaxLength(kGearsetLongestText);
  entry.setValidator(new GearsetTextValidator(&entry));
}

}  // namespace kestrova

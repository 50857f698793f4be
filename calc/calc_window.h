#pragma once

#include <string>
#include <string_view>

namespace kestrova {

inline constexpr int kGearCount = 24;

// The results area: an ordered list of text lines.
class ResultsArea {
 public:
  virtual ~ResultsArea() = default;
  // Afterwards no line remains.
  virtual void Clear() = 0;
  // The line becomes the last line.
  virtual void Append(std::string_view line) = 0;
};

// The entries a calculation reads, besides the gears.
enum class Entry {
  kLeadscrew,  // Ldst
  kRequired,   // Reqd
  kKludge,     // KF
  kMaxError,   // errormax
};

// The switches a calculation reads.
enum class Switch {
  kMetricLeadscrew,  // CheckBox1 ticked
  kMetricThread,     // RadioButton1 checked
};

// The entries a calculation reads: an entry's text (UTF-8), a gear box's text or a switch.
class EntrySource {
 public:
  virtual ~EntrySource() = default;
  virtual std::string EntryText(Entry entry) const = 0;
  // slot is 1 to kGearCount: the text of box g1 to g24.
  virtual std::string GearText(int slot) const = 0;
  virtual bool SwitchOn(Switch which) const = 0;
};

// What a calculation may do with the main window: read its entries and write the results
// area. It never writes an entry or a switch.
class CalcWindow : public ResultsArea, public EntrySource {};

}  // namespace kestrova

#pragma once

#include <string>
#include <string_view>

namespace kestrova {

// The results area: an ordered list of text lines.
class ResultsArea {
 public:
  virtual ~ResultsArea() = default;
  // Afterwards no line remains.
  virtual void Clear() = 0;
  // The line becomes the last line.
  virtual void Append(std::string_view line) = 0;
};

// What a calculation may do with the main window: read an entry's text (UTF-8) or a
// switch, and write the results area. It never writes an entry or a switch.
class CalcWindow : public ResultsArea {
 public:
  // name is one of "Ldst", "Reqd", "KF", "errormax", "g1" to "g24".
  virtual std::string EntryText(std::string_view name) const = 0;
  // name is "CheckBox1" (ticked) or "RadioButton1" (checked).
  virtual bool SwitchOn(std::string_view name) const = 0;
};

}  // namespace kestrova

#include "gearset/machine_file_writer.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <utility>
#include <vector>

#include "calc/geometry_entry.h"
#include "calc/geometry_fields.h"
#include "calc/three_pair_search.h"
#include "gearset/file_write.h"
#include "gearset/in_out_error.h"

namespace kestrova {
namespace {

constexpr std::string_view kHeading =
    "# A Kestrova machine file: one lathe, its change gears and where they go.\n";

// A machine no file can keep, found while writing one key's value.
struct KeyFault {
  std::string what;
};

// What a key's value is written from: the machine and the folder of the file it goes to.
struct Source {
  const Machine& machine;
  const std::filesystem::path& folder;
};

// Texts, truth values and lists of teeth go through toml++'s formatter for its quoting and
// escapes (non-ASCII as \u, which the reader takes whatever the character).
std::string Formatted(const toml::node& value) {
  std::ostringstream text;
  text << toml::toml_formatter{value, toml::format_flags::none};
  return text.str();
}

std::optional<std::string> Quoted(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return Formatted(toml::value<std::string>(*text));
}

// Lengths in their shortest form that reads back the same, where toml++ writes 17 digits.
std::string Length(double length) {
  if (!std::isfinite(length) || length <= 0) throw KeyFault{"must be a length above 0"};
  return GeometryNumberText(length);
}

std::optional<std::string> Gears(const Source& from) {
  const auto& gears = from.machine.lathe.gears;
  if (!gears) return std::nullopt;
  toml::array list;
  for (std::size_t slot = 0; slot < gears->size(); ++slot) {
    const std::string& gear = (*gears)[slot];
    std::int64_t teeth = 0;
    const auto [end, error] = std::from_chars(gear.data(), gear.data() + gear.size(), teeth);
    if (error != std::errc() || end != gear.data() + gear.size()) {
      throw KeyFault{"gear " + std::to_string(slot + 1) + " is '" + gear +
                     "', not a whole number of teeth"};
    }
    list.push_back(teeth);
  }
  return Formatted(list);
}

// The gearset's name as the reader finds it again from a file in `folder`: relative when
// it lies in that folder or below, so that the two may move together, else absolute.
std::optional<std::string> GearsetName(const Source& from) {
  if (!from.machine.lathe.gearsetPath) return std::nullopt;
  const std::string& path = *from.machine.lathe.gearsetPath;
  std::string name = path;
  if (!from.folder.empty()) {
    const std::filesystem::path gearset = std::filesystem::absolute(path).lexically_normal();
    const std::filesystem::path relative =
        gearset.lexically_relative(std::filesystem::absolute(from.folder).lexically_normal());
    const bool below = !relative.empty() && *relative.begin() != "..";
    name = below ? relative.string() : gearset.string();
  }
  return Formatted(toml::value<std::string>(name));
}

// The value of one of kGeometryFields' keys; the reach's two fields are one key, written
// with the least.
std::optional<std::string> GeometryValue(const Source& from, std::size_t field) {
  if (!from.machine.geometry) return std::nullopt;
  const Geometry& geometry = *from.machine.geometry;
  if (field == kGeometryModule && from.machine.diametralPitch) return std::nullopt;
  if (field == kGeometryReachMin) {
    if (geometry.reachMin > geometry.reachMax) throw KeyFault{"the least is above the greatest"};
    return "[" + Length(geometry.reachMin) + ", " + Length(geometry.reachMax) + "]";
  }
  const GeometryField& row = kGeometryFields[field];
  if (row.teeth == nullptr) return Length(geometry.*row.length);
  const int teeth = geometry.*row.teeth;
  // 0 is no limit, the same as no key.
  if (!row.required && teeth < 1) return std::nullopt;
  if (teeth < row.leastTeeth) throw KeyFault{"must be above 0"};
  return std::to_string(teeth);
}

std::optional<std::string> Class(const std::optional<MachineText>& tolerance) {
  if (!tolerance) return std::nullopt;
  return Quoted(tolerance->text);
}

// One dial gear as an integer, interchangeable ones as a list.
std::optional<std::string> DialTeeth(const Source& from) {
  if (!from.machine.dial) return std::nullopt;
  const std::vector<std::int32_t>& teeth = from.machine.dial->teeth;
  if (teeth.empty()) throw KeyFault{"names no dial gear"};
  if (teeth.size() == 1) return std::to_string(teeth.front());
  toml::array list;
  for (const std::int32_t gear : teeth) list.push_back(std::int64_t{gear});
  return Formatted(list);
}

std::optional<std::string> DialLines(const Source& from) {
  if (!from.machine.dial) return std::nullopt;
  const ThreadDial& dial = *from.machine.dial;
  if (const auto gear = UnevenDialGear(dial)) {
    throw KeyFault{std::to_string(dial.lines) + " lines do not divide the " +
                   std::to_string(*gear) + "-tooth dial gear"};
  }
  return std::to_string(dial.lines);
}

// A lever's ratio as the reader takes it: "2", or "9/10" in lowest terms.
std::string LeverRatio(ExactRatio ratio) {
  return Formatted(toml::value<std::string>(ratio.denominator == 1 ? std::to_string(ratio.numerator)
                                                                   : RatioText(ratio)));
}

std::string QuotedList(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (const std::string& text : texts) {
    list += (list.size() > 1 ? ", " : "") + Formatted(toml::value<std::string>(text));
  }
  return list + "]";
}

// One lever to a line, as a person writes a box.
std::optional<std::string> GearboxLevers(const Source& from) {
  const Gearbox& box = from.machine.gearbox;
  if (box.levers.empty()) return std::nullopt;
  if (const auto fault = GearboxFault(box)) throw KeyFault{*fault};
  std::string text = "[\n";
  for (const GearboxLever& lever : box.levers) {
    std::vector<std::string> ratios;
    for (const ExactRatio ratio : lever.ratios) ratios.push_back(LeverRatio(ratio));
    text += "  { name = " + Formatted(toml::value<std::string>(lever.name)) +
            ", positions = " + QuotedList(lever.positions) + ", ratios = [";
    for (std::size_t n = 0; n < ratios.size(); ++n) text += (n > 0 ? ", " : "") + ratios[n];
    text += "] },\n";
  }
  return text + "]";
}

// Every key the writer knows, in the order a new file has them: the window's order. A key
// whose value is absent is left out.
struct KeyRule {
  std::string_view table;
  std::string_view key;
  std::optional<std::string> (*value)(const Source&);
};

// The geometry's keys, one rule for each key of kGeometryFields.
template <std::size_t Field>
std::optional<std::string> GeometryKeyValue(const Source& from) {
  return GeometryValue(from, Field);
}

constexpr bool FirstOfKey(std::size_t field) {
  return field == 0 || kGeometryFields[field].key != kGeometryFields[field - 1].key;
}

constexpr std::size_t kGeometryKeyCount = [] {
  std::size_t count = 0;
  for (std::size_t field = 0; field < kGeometryFields.size(); ++field) count += FirstOfKey(field);
  return count;
}();

template <std::size_t... Field>
constexpr auto GeometryRules(std::index_sequence<Field...> /*every field*/) {
  constexpr std::array values{&GeometryKeyValue<Field>...};
  std::array<KeyRule, kGeometryKeyCount> rules{};
  std::size_t count = 0;
  for (std::size_t field = 0; field < values.size(); ++field) {
    if (FirstOfKey(field)) rules[count++] = {"geometry", kGeometryFields[field].key, values[field]};
  }
  return rules;
}

template <std::size_t... Size>
constexpr auto Joined(const std::array<KeyRule, Size>&... parts) {
  std::array<KeyRule, (Size + ...)> joined{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), joined.begin() + static_cast<std::ptrdiff_t>(at)),
    at += parts.size()),
   ...);
  return joined;
}

constexpr std::array kLatheKeys = {
    KeyRule{"lathe", "leadscrew",
            [](const Source& s) { return Quoted(s.machine.lathe.leadscrew); }},
    KeyRule{"lathe", "metric_leadscrew",
            [](const Source& s) -> std::optional<std::string> {
              if (!s.machine.lathe.metricLeadscrew) return std::nullopt;
              return *s.machine.lathe.metricLeadscrew ? "true" : "false";
            }},
    KeyRule{"lathe", "kludge", [](const Source& s) { return Quoted(s.machine.lathe.kludge); }},
    KeyRule{"lathe", "max_error", [](const Source& s) { return Quoted(s.machine.lathe.maxError); }},
    KeyRule{"lathe", "gears", Gears},
    KeyRule{"lathe", "gearset", GearsetName},
    KeyRule{"lathe", "pairs",
            [](const Source& s) -> std::optional<std::string> {
              const std::optional<int>& pairs = s.machine.lathe.pairs;
              if (!pairs) return std::nullopt;
              if (*pairs < kLeastPairs || *pairs > kMostPairs) throw KeyFault{"must be 1, 2 or 3"};
              return std::to_string(*pairs);
            }},
    KeyRule{"geometry", kDiametralPitchField.key,
            [](const Source& s) -> std::optional<std::string> {
              if (!s.machine.geometry || !s.machine.diametralPitch) return std::nullopt;
              return Length(*s.machine.diametralPitch);
            }},
};

constexpr std::array kLaterKeys = {
    KeyRule{"tolerance", "metric",
            [](const Source& s) { return Class(s.machine.tolerance.metric); }},
    KeyRule{"tolerance", "unified",
            [](const Source& s) { return Class(s.machine.tolerance.unified); }},
    KeyRule{"tolerance", "lead_share",
            [](const Source& s) -> std::optional<std::string> {
              const std::optional<double>& percent = s.machine.tolerance.leadSharePercent;
              if (!percent) return std::nullopt;
              return GeometryNumberText(*percent);
            }},
    KeyRule{"dial", "teeth", DialTeeth},
    KeyRule{"dial", "lines", DialLines},
    KeyRule{"gearbox", "levers", GearboxLevers},
};

constexpr auto kKeys = Joined(
    kLatheKeys, GeometryRules(std::make_index_sequence<kGeometryFields.size()>()), kLaterKeys);

struct KeyValue {
  const KeyRule* rule;
  std::optional<std::string> text;
};

// Each key's value text, or the machine refused with the file, table and key named.
std::vector<KeyValue> ValuesOf(const Machine& machine, const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const Source from{machine, folder};
  std::vector<KeyValue> values;
  for (const KeyRule& rule : kKeys) {
    try {
      values.push_back({&rule, rule.value(from)});
    } catch (const KeyFault& fault) {
      throw MachineFileError(path + ": [" + std::string(rule.table) + "] " + std::string(rule.key) +
                             ": " + fault.what);
    }
  }
  return values;
}

std::string FreshText(const std::vector<KeyValue>& values) {
  std::string text(kHeading);
  std::string_view table;
  for (const auto& [rule, value] : values) {
    if (!value) continue;
    if (rule->table != table) {
      table = rule->table;
      text += "\n[" + std::string(table) + "]\n";
    }
    text += std::string(rule->key) + " = " + *value + '\n';
  }
  return text;
}

// The old text with its values changed where the machine's differ, keys added at the end
// of their table and keys the machine lacks taken out, whole lines at a time; comments,
// order and the way unchanged values are written stay.
class TextEditor {
 public:
  explicit TextEditor(std::string_view text) : text_(text) {
    lineStarts_.push_back(0);
    for (std::size_t at = 0; at < text.size(); ++at) {
      if (text[at] == '\n') lineStarts_.push_back(at + 1);
    }
  }

  // The byte offset of a toml++ position: lines from 1, columns from 1 in characters.
  std::size_t Offset(const toml::source_position& where) const {
    std::size_t at = LineStart(where.line);
    for (toml::source_index column = 1; column < where.column && at < text_.size(); ++column) {
      const auto lead = static_cast<unsigned char>(text_[at]);
      at += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    return std::min(at, text_.size());
  }
  std::size_t LineStart(toml::source_index line) const {
    return line - 1 < lineStarts_.size() ? lineStarts_[line - 1] : text_.size();
  }
  // Where the line after `line` starts; a last line without an end gets one first.
  std::size_t AfterLine(toml::source_index line) {
    if (line < lineStarts_.size()) return lineStarts_[line];
    if (!text_.empty() && text_.back() != '\n' && !lastLineEnded_) {
      Change(text_.size(), text_.size(), "\n");
      lastLineEnded_ = true;
    }
    return text_.size();
  }

  void Change(std::size_t from, std::size_t to, std::string replacement) {
    changes_.push_back({from, to, std::move(replacement)});
  }

  std::string Result() const {
    // Back to front, so that each change's offsets still hold; of insertions at one place,
    // the one made first ends up first.
    std::vector<const Edit*> order;
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
      order.push_back(&*change);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Edit* a, const Edit* b) { return a->from > b->from; });
    std::string result(text_);
    for (const Edit* change : order) {
      result.replace(change->from, change->to - change->from, change->text);
    }
    return result;
  }

 private:
  struct Edit {
    std::size_t from;
    std::size_t to;
    std::string text;
  };

  std::string_view text_;
  std::vector<std::size_t> lineStarts_;
  std::vector<Edit> changes_;
  bool lastLineEnded_ = false;
};

// Whether the written value reads as the node the old file holds, so that the old text,
// perhaps written otherwise ("1.50"), may stay.
bool ReadsAs(const std::string& value, const toml::node& old) {
  try {
    const toml::table parsed = toml::parse("v = " + value);
    return parsed["v"] == toml::node_view<const toml::node>(old);
  } catch (const toml::parse_error&) {
    return false;
  }
}

std::string EditedText(std::string_view oldText, const std::vector<KeyValue>& values) {
  const toml::table old = toml::parse(oldText);
  TextEditor editor(oldText);
  std::string appended;  // tables the old text lacks, for its end
  std::string_view appendedTable;
  std::string_view table;
  const toml::table* oldTable = nullptr;
  std::size_t insertAt = 0;  // where a new key of the table goes
  for (const auto& [rule, value] : values) {
    if (rule->table != table) {
      table = rule->table;
      oldTable = old.get_as<toml::table>(table);
      insertAt = std::string_view::npos;
      const bool kept = std::any_of(values.begin(), values.end(), [table](const KeyValue& v) {
        return v.rule->table == table && v.text;
      });
      if (oldTable != nullptr && !kept && !oldTable->is_inline()) {
        // A table left with no key would read as an incomplete one: its heading goes too.
        const toml::source_index heading = oldTable->source().begin.line;
        editor.Change(editor.LineStart(heading), editor.AfterLine(heading), "");
      }
      if (oldTable != nullptr) {
        toml::source_index last = oldTable->source().begin.line;
        for (const auto& [key, node] : *oldTable) last = std::max(last, node.source().end.line);
        insertAt = editor.AfterLine(last);
      }
    }
    const toml::node* oldValue = oldTable == nullptr ? nullptr : oldTable->get(rule->key);
    if (oldValue != nullptr) {
      const toml::source_region& where = oldValue->source();
      if (!value) {
        const auto key = oldTable->find(rule->key)->first.source().begin.line;
        editor.Change(editor.LineStart(key), editor.AfterLine(where.end.line), "");
      } else if (!ReadsAs(*value, *oldValue)) {
        editor.Change(editor.Offset(where.begin), editor.Offset(where.end), *value);
      }
    } else if (value) {
      const std::string line = std::string(rule->key) + " = " + *value + '\n';
      if (oldTable != nullptr) {
        editor.Change(insertAt, insertAt, line);
      } else {
        if (appendedTable != table) {
          appendedTable = table;
          appended += "\n[" + std::string(table) + "]\n";
        }
        appended += line;
      }
    }
  }
  if (!appended.empty()) {
    const std::size_t end = editor.AfterLine(std::numeric_limits<toml::source_index>::max());
    editor.Change(end, end, appended);
  }
  return editor.Result();
}

// The same machine, whatever line a class stands on.
bool SameMachine(Machine a, Machine b) {
  for (Machine* machine : {&a, &b}) {
    if (machine->tolerance.metric) machine->tolerance.metric->line = 0;
    if (machine->tolerance.unified) machine->tolerance.unified->line = 0;
  }
  return a == b;
}

}  // namespace

std::string MachineFileText(const Machine& machine, const std::string& path) {
  return FreshText(ValuesOf(machine, path));
}

std::string MachineFileText(const Machine& machine, const std::string& path,
                            std::string_view oldText) {
  const std::vector<KeyValue> values = ValuesOf(machine, path);
  try {
    ParseMachineFile(oldText, path);
    std::string edited = EditedText(oldText, values);
    if (SameMachine(ParseMachineFile(edited, path), machine)) return edited;
  } catch (const MachineFileError&) {
  } catch (const toml::parse_error&) {
  }
  // An old text that is no machine file, or one laid out so that its values cannot be
  // changed line by line (an inline table, dotted keys): written anew.
  return FreshText(values);
}

void WriteMachineFile(const Machine& machine, const std::string& path) {
  std::string oldText;
  try {
    oldText = ReadMachineFileText(path);
  } catch (const MachineFileError&) {
    // No old file to keep the comments of, or none worth it: the write says why if it fails.
  }
  const std::string text =
      oldText.empty() ? MachineFileText(machine, path) : MachineFileText(machine, path, oldText);
  try {
    WriteFileSafely(path, text);
  } catch (const EInOutError& error) {
    throw MachineFileError(path + ": " + error.InWords());
  }
}

}  // namespace kestrova

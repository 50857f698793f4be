#include "gearset/machine_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "calc/geometry_entry.h"
#include "calc/geometry_fields.h"
#include "calc/three_pair_search.h"
#include "gearset/file_layer.h"
#include "gearset/in_out_error.h"

namespace kestrova {
namespace {

constexpr std::size_t kMaxGears = 24;

// The machine file's messages: "FILE:LINE: [TABLE] KEY: WHAT".
class Reporter {
 public:
  explicit Reporter(const std::string& path) : path_(path) {}

  [[noreturn]] void Fail(const toml::source_region& where, const std::string& what) const {
    throw MachineFileError(path_ + ":" + std::to_string(where.begin.line) + ": " + what);
  }
  [[noreturn]] void Fail(std::string_view table, const toml::key& key,
                         const std::string& what) const {
    Fail(key.source(), "[" + std::string(table) + "] " + std::string(key.str()) + ": " + what);
  }

 private:
  const std::string& path_;
};

// Closes the file whatever happens.
class OpenFile {
 public:
  OpenFile(FileLayer& files, int fd) : files_(files), fd_(fd) {}
  ~OpenFile() { files_.Close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  FileLayer& files_;
  int fd_;
};

std::string ReadWhole(const std::string& path) {
  PosixFileLayer files;
  const auto fail = [&path](int err) {
    throw MachineFileError(path + ": " + EInOutError::FromErrno(err).InWords());
  };
  // Opening a FIFO without O_NONBLOCK would wait for a writer that may never come.
  const int fd = files.Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
  if (fd < 0) fail(errno);
  const OpenFile file(files, fd);
  struct stat info;
  if (files.Fstat(fd, &info) != 0) fail(errno);
  if (!S_ISREG(info.st_mode)) fail(EACCES);
  std::string text;
  char block[4096];
  for (;;) {
    const ssize_t got = files.Read(fd, block, sizeof block);
    if (got < 0) fail(errno);
    if (got == 0) return text;
    text.append(block, static_cast<std::size_t>(got));
    if (text.size() > kMachineFileMaxBytes) {
      throw MachineFileError(path + ": larger than " + std::to_string(kMachineFileMaxBytes / 1024) +
                             " KiB, which is no machine file");
    }
  }
}

// Whether toml++ 3.3 mishandles the character: its test for white space, which it makes
// wherever it reads ahead in a key or a value, reaches code it marks unreachable for
// U+00A1 to U+0499, U+2C5E to U+2FFF, U+3001 to U+3057 and U+FB26 to U+FEFE. This is the
// very test it makes, less the step that goes wrong.
bool ParserMishandles(char32_t c) {
  if (c < 0xA1 || c > 0xFEFE || c == 0x3000) return false;
  const std::uint_least64_t block = (c - 0xA0U) / 0x3FAU;
  if (((std::uint_least64_t{1} << block) & 0x7FFFFFFFFFFFF75EULL) != 0) return false;
  return block != 5 && block != 7;
}

// The line of the first character the parser mishandles, 0 when there is none. The parser
// may read ahead anywhere, into comments and texts too, so such a character may stand
// nowhere. Bytes that make no character are left to the parser, which stops at them.
int MishandledLine(std::string_view text) {
  int line = 1;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead == '\n') ++line;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size()) continue;
    char32_t c = lead & (0x7FU >> length);
    bool whole = true;
    for (std::size_t next = 1; next < length; ++next) {
      const auto byte = static_cast<unsigned char>(text[at + next]);
      whole = whole && (byte & 0xC0U) == 0x80U;
      c = (c << 6) | (byte & 0x3FU);
    }
    if (!whole) continue;
    if (ParserMishandles(c)) return line;
    at += length - 1;
  }
  return 0;
}

// The table's keys as the file writes them; a table holds them sorted by name, and the
// first fault a reader meets should be the first one reported.
std::vector<std::pair<const toml::key*, const toml::node*>> InFileOrder(const toml::table& table) {
  std::vector<std::pair<const toml::key*, const toml::node*>> entries;
  for (const auto& [key, value] : table) entries.emplace_back(&key, &value);
  std::sort(entries.begin(), entries.end(), [](const auto& left, const auto& right) {
    const toml::source_position& a = left.first->source().begin;
    const toml::source_position& b = right.first->source().begin;
    return a.line < b.line || (a.line == b.line && a.column < b.column);
  });
  return entries;
}

std::string Text(const Reporter& report, std::string_view table, const toml::key& key,
                 const toml::node& value) {
  const auto text = value.value_exact<std::string>();
  if (!text) {
    report.Fail(table, key, "must be a text in quotes, as typed into the window, e.g. \"8\"");
  }
  return *text;
}

void ReadLathe(const Reporter& report, const toml::table& table, const std::string& path,
               MachineLathe& lathe, MachinePlaces& places) {
  constexpr std::string_view kName = "lathe";
  for (const auto& [keyAt, valueAt] : InFileOrder(table)) {
    const toml::key& key = *keyAt;
    const toml::node& value = *valueAt;
    const std::string_view name = key.str();
    places.latheLines[std::string(name)] = key.source().begin.line;
    if (name == "leadscrew") {
      lathe.leadscrew = Text(report, kName, key, value);
    } else if (name == "kludge") {
      lathe.kludge = Text(report, kName, key, value);
    } else if (name == "max_error") {
      lathe.maxError = Text(report, kName, key, value);
    } else if (name == "metric_leadscrew") {
      lathe.metricLeadscrew = value.value_exact<bool>();
      if (!lathe.metricLeadscrew) report.Fail(kName, key, "must be true or false");
    } else if (name == "gears") {
      const toml::array* list = value.as_array();
      if (list == nullptr) report.Fail(kName, key, "must be a list of teeth, e.g. [20, 40, 60]");
      if (list->size() > kMaxGears) report.Fail(kName, key, "has more than 24 gears");
      std::vector<std::string> gears;
      for (const toml::node& gear : *list) {
        const auto teeth = gear.value_exact<std::int64_t>();
        if (!teeth) report.Fail(kName, key, "must be a list of whole numbers of teeth");
        gears.push_back(std::to_string(*teeth));
      }
      lathe.gears = std::move(gears);
    } else if (name == "gearset") {
      const std::string file = Text(report, kName, key, value);
      if (file.empty()) report.Fail(kName, key, "must name a gearset file");
      lathe.gearsetPath = (std::filesystem::path(path).parent_path() / file).string();
    } else if (name == "pairs") {
      const auto pairs = value.value_exact<std::int64_t>();
      if (!pairs || *pairs < kLeastPairs || *pairs > kMostPairs) {
        report.Fail(kName, key,
                    "must be the most pairs of gears a train may have: 1 (simple trains), 2 or "
                    "3 (with a second middle stud)");
      }
      lathe.pairs = static_cast<int>(*pairs);
    } else {
      report.Fail(kName, key,
                  "unknown key; [lathe] takes leadscrew, metric_leadscrew, kludge, max_error, "
                  "gears, gearset, pairs");
    }
  }
  if (lathe.gears && lathe.gearsetPath) {
    report.Fail(table.source(), "[lathe] gives both gears and gearset; give one");
  }
}

// A length in mm: a number above 0.
double Length(const Reporter& report, const toml::key& key, const toml::node& value) {
  if (!value.is_number()) report.Fail("geometry", key, "must be a number of mm");
  // toml++ gives no double for a whole number a double cannot hold exactly.
  const std::optional<double> exact = value.value<double>();
  if (!exact) report.Fail("geometry", key, "is a whole number beyond 2^53, out of range");
  const double length = *exact;
  if (!std::isfinite(length)) report.Fail("geometry", key, "must be a finite number");
  if (length <= 0) report.Fail("geometry", key, "must be above 0");
  return length;
}

// A whole number of teeth within the field's bounds.
int Teeth(const Reporter& report, const toml::key& key, const toml::node& value,
          const GeometryField& field) {
  const auto teeth = value.value_exact<std::int64_t>();
  const bool zeroAllowed = field.leastTeeth == 0;
  if (!teeth || (zeroAllowed && *teeth < 0)) {
    report.Fail(
        "geometry", key,
        "must be a whole number of " + std::string(field.unit) + (zeroAllowed ? ", or 0" : ""));
  }
  if (*teeth < field.leastTeeth) report.Fail("geometry", key, "must be above 0");
  if (*teeth > kMaxLargestGear) {
    report.Fail("geometry", key, "must be at most " + std::to_string(kMaxLargestGear));
  }
  return static_cast<int>(*teeth);
}

Geometry ReadGeometry(const Reporter& report, const toml::table& table,
                      std::optional<double>& givenPitch) {
  constexpr std::string_view kName = "geometry";
  Geometry geometry;
  std::array<bool, kGeometryFields.size()> given{};
  bool diametralPitch = false;
  const toml::key* smallestGear = nullptr;
  for (const auto& [keyAt, valueAt] : InFileOrder(table)) {
    const toml::key& key = *keyAt;
    const toml::node& value = *valueAt;
    const std::string_view name = key.str();
    const auto field = std::find_if(kGeometryFields.begin(), kGeometryFields.end(),
                                    [name](const GeometryField& f) { return f.key == name; });
    const auto at = static_cast<std::size_t>(field - kGeometryFields.begin());
    if (at == kGeometryModule || name == kDiametralPitchField.key) {
      if (given[kGeometryModule]) {
        report.Fail(kName, key, "give module or diametral_pitch, not both");
      }
      const double size = Length(report, key, value);
      given[kGeometryModule] = true;
      diametralPitch = at != kGeometryModule;
      geometry.module = diametralPitch ? ModuleOfDiametralPitch(size) : size;
      if (!std::isfinite(geometry.module)) {
        report.Fail(kName, key,
                    "is so small that its module, 25.4 / diametral_pitch, is beyond any number");
      }
      if (diametralPitch) givenPitch = size;
    } else if (at == kGeometryReachMin) {
      const toml::array* pair = value.as_array();
      if (pair == nullptr || pair->size() != 2) {
        report.Fail(kName, key, "must be [least, greatest] in mm, e.g. [50, 110]");
      }
      geometry.reachMin = Length(report, key, (*pair)[0]);
      geometry.reachMax = Length(report, key, (*pair)[1]);
      if (geometry.reachMin > geometry.reachMax) {
        report.Fail(kName, key, "the least reach is above the greatest");
      }
      given[kGeometryReachMin] = given[kGeometryReachMax] = true;
    } else if (field != kGeometryFields.end()) {
      if (field->teeth != nullptr) {
        geometry.*field->teeth = Teeth(report, key, value, *field);
      } else {
        geometry.*field->length = Length(report, key, value);
      }
      given[at] = true;
      if (at == kGeometrySmallestGear) smallestGear = &key;
    } else {
      report.Fail(kName, key, "unknown key; [geometry] takes " + GeometryKeyList());
    }
  }
  const std::string missing = MissingGeometryFields(
      [&given](std::size_t field) { return given[field]; },
      [](std::size_t field) {
        const std::string key(kGeometryFields[field].key);
        return field == kGeometryModule ? key + " or " + std::string(kDiametralPitchField.key)
                                        : key;
      });
  if (!missing.empty()) {
    report.Fail(table.source(), "[geometry] is missing " + missing + "; give all or none");
  }
  if (smallestGear != nullptr && geometry.smallestGear > geometry.largestGear) {
    report.Fail(kName, *smallestGear, "must not be above largest_gear");
  }
  return geometry;
}

MachineTolerance ReadTolerance(const Reporter& report, const toml::table& table) {
  constexpr std::string_view kName = "tolerance";
  MachineTolerance tolerance;
  for (const auto& [keyAt, valueAt] : InFileOrder(table)) {
    const toml::key& key = *keyAt;
    const toml::node& value = *valueAt;
    const std::string_view name = key.str();
    if (name == "lead_share") {
      const std::optional<double> percent =
          value.is_number() ? value.value<double>() : std::nullopt;
      if (!percent || !IsLeadSharePercent(*percent)) {
        report.Fail(kName, key, "must be a number of percent above 0 and at most 100, e.g. 50");
      }
      tolerance.leadSharePercent = percent;
      continue;
    }
    if (name != "metric" && name != "unified") {
      report.Fail(kName, key, "unknown key; [tolerance] takes metric, unified and lead_share");
    }
    const auto text = value.value_exact<std::string>();
    if (!text) report.Fail(kName, key, "must be a class in quotes, e.g. \"6g\" or \"2A\"");
    (name == "metric" ? tolerance.metric : tolerance.unified) =
        MachineText{*text, value.source().begin.line};
  }
  return tolerance;
}

// A whole number of teeth or lines, from 1 to the largest gear there is.
std::int32_t DialCount(const Reporter& report, const toml::key& key, const toml::node& value,
                       const std::string& what) {
  const auto count = value.value_exact<std::int64_t>();
  if (!count || *count < 1 || *count > kMaxLargestGear) {
    report.Fail("dial", key, "must be " + what + " from 1 to " + std::to_string(kMaxLargestGear));
  }
  return static_cast<std::int32_t>(*count);
}

ThreadDial ReadDial(const Reporter& report, const toml::table& table) {
  constexpr std::string_view kName = "dial";
  ThreadDial dial;
  const toml::key* linesKey = nullptr;
  for (const auto& [keyAt, valueAt] : InFileOrder(table)) {
    const toml::key& key = *keyAt;
    const toml::node& value = *valueAt;
    const std::string_view name = key.str();
    if (name == "teeth") {
      const std::string what = "a whole number of teeth, or a list of them,";
      if (const toml::array* list = value.as_array()) {
        if (list->empty()) report.Fail(kName, key, "must name at least one dial gear");
        for (const toml::node& gear : *list)
          dial.teeth.push_back(DialCount(report, key, gear, what));
      } else {
        dial.teeth = {DialCount(report, key, value, what)};
      }
    } else if (name == "lines") {
      dial.lines = DialCount(report, key, value, "a whole number of lines");
      linesKey = &key;
    } else {
      report.Fail(kName, key, "unknown key; [dial] takes teeth and lines");
    }
  }
  if (dial.teeth.empty() || linesKey == nullptr) {
    report.Fail(table.source(), "[dial] needs both teeth and lines");
  }
  if (const auto gear = UnevenDialGear(dial)) {
    report.Fail(kName, *linesKey,
                std::to_string(dial.lines) + " lines do not divide the " + std::to_string(*gear) +
                    "-tooth dial gear; its marks would not be equally spaced in pitches");
  }
  return dial;
}

// A lever's ratio: "a/b" or a decimal in quotes, or a whole number, above 0.
ExactRatio LeverRatio(const Reporter& report, const toml::node& value) {
  std::optional<ExactRatio> ratio;
  if (const auto text = value.value_exact<std::string>()) {
    ratio = ExactRatioText(*text);
  } else if (const auto whole = value.value_exact<std::int64_t>(); whole && *whole > 0) {
    ratio = ExactRatio{static_cast<std::uint64_t>(*whole), 1};
  }
  if (!ratio) {
    report.Fail(value.source(),
                "[gearbox] levers: a ratio must be above 0, as \"a/b\" or a decimal in quotes, "
                "e.g. \"9/10\" or \"0.5\"");
  }
  return *ratio;
}

// A lever's list of position names or of ratios.
const toml::array& LeverList(const Reporter& report, const toml::table& lever,
                             std::string_view key) {
  const toml::array* list = lever[key].as_array();
  if (list == nullptr) {
    report.Fail(lever.source(), "[gearbox] levers: each lever needs " + std::string(key) +
                                    " as a list in brackets");
  }
  return *list;
}

Gearbox ReadGearbox(const Reporter& report, const toml::table& table) {
  constexpr std::string_view kName = "gearbox";
  Gearbox box;
  for (const auto& [keyAt, valueAt] : InFileOrder(table)) {
    const toml::key& key = *keyAt;
    if (key.str() != "levers") report.Fail(kName, key, "unknown key; [gearbox] takes levers");
    const toml::array* levers = valueAt->as_array();
    if (levers == nullptr || levers->empty()) {
      report.Fail(kName, key, "must be a list of levers, each { name, positions, ratios }");
    }
    for (const toml::node& node : *levers) {
      const toml::table* lever = node.as_table();
      if (lever == nullptr) {
        report.Fail(kName, key,
                    "each lever must be { name = ..., positions = [...], ratios = [...] }");
      }
      for (const auto& [field, unused] : *lever) {
        if (field != "name" && field != "positions" && field != "ratios") {
          report.Fail(field.source(), "[gearbox] levers: unknown key " + std::string(field.str()) +
                                          "; a lever takes name, positions and ratios");
        }
      }
      GearboxLever read;
      const auto name = (*lever)["name"].value_exact<std::string>();
      if (!name)
        report.Fail(lever->source(), "[gearbox] levers: each lever needs a name in quotes");
      read.name = *name;
      for (const toml::node& position : LeverList(report, *lever, "positions")) {
        const auto text = position.value_exact<std::string>();
        if (!text)
          report.Fail(position.source(), "[gearbox] levers: a position must be a name in quotes");
        read.positions.push_back(*text);
      }
      for (const toml::node& ratio : LeverList(report, *lever, "ratios")) {
        read.ratios.push_back(LeverRatio(report, ratio));
      }
      box.levers.push_back(std::move(read));
      if (const auto fault = GearboxFault(box)) {
        report.Fail(lever->source(), "[gearbox] levers: " + *fault);
      }
    }
  }
  if (box.levers.empty()) report.Fail(table.source(), "[gearbox] needs levers");
  return box;
}

}  // namespace

std::string MachinePlaces::Of(std::string_view key) const {
  const auto found = latheLines.find(key);
  if (found == latheLines.end()) return "";
  return path + ":" + std::to_string(found->second) + ": [lathe] " + std::string(key) + ": ";
}

Machine ParseMachineFile(std::string_view text, const std::string& path) {
  const Reporter report(path);
  if (const int line = MishandledLine(text); line != 0) {
    throw MachineFileError(path + ":" + std::to_string(line) +
                           ": the TOML reader cannot take the characters U+00A1 to U+0499, "
                           "U+2C5E to U+2FFF, U+3001 to U+3057 and U+FB26 to U+FEFE, not even "
                           "in a comment");
  }
  toml::table document;
  try {
    document = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    report.Fail(error.source(), std::string(error.description()));
  }
  Machine machine;
  machine.places.path = path;
  for (const auto& [keyAt, valueAt] : InFileOrder(document)) {
    const toml::key& key = *keyAt;
    const toml::node& value = *valueAt;
    const std::string_view name = key.str();
    const toml::table* table = value.as_table();
    if (name != "lathe" && name != "geometry" && name != "tolerance" && name != "dial" &&
        name != "gearbox") {
      report.Fail(key.source(), "unknown key " + std::string(name) +
                                    "; a machine file has [lathe], [geometry], [tolerance], "
                                    "[dial] and [gearbox]");
    }
    if (table == nullptr) report.Fail(key.source(), std::string(name) + " must be a table");
    if (name == "lathe") {
      ReadLathe(report, *table, path, machine.lathe, machine.places);
    } else if (name == "geometry") {
      machine.geometry = ReadGeometry(report, *table, machine.diametralPitch);
    } else if (name == "dial") {
      machine.dial = ReadDial(report, *table);
    } else if (name == "gearbox") {
      machine.gearbox = ReadGearbox(report, *table);
    } else {
      machine.tolerance = ReadTolerance(report, *table);
    }
  }
  return machine;
}

Machine ReadMachineFile(const std::string& path) {
  return ParseMachineFile(ReadWhole(path), path);
}

std::string ReadMachineFileText(const std::string& path) {
  return ReadWhole(path);
}

}  // namespace kestrova

#include "gearset/machine_file_writer.h"

#include <toml++/toml.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>

#include "calc/geometry_entry.h"
#include "gearset/gearset_text_file.h"
#include "gearset/in_out_error.h"

namespace kestrova {
namespace {

// Texts, truth values and lists of teeth go through toml++'s formatter for its quoting and
// escapes (non-ASCII as \u, which the reader takes whatever the character). Lengths are
// written in their shortest form that reads back the same, where toml++ writes 17 digits.
// The tables are written by hand: a toml::table sorts its keys by name, and the file
// should read in the window's order.
class TomlText {
 public:
  explicit TomlText(const std::string& path) : path_(path) {
    text_ << "# A Kestrova machine file: one lathe, its change gears and where they go.\n";
  }

  void Table(std::string_view name) {
    table_ = name;
    text_ << "\n[" << name << "]\n";
  }
  void Key(std::string_view key, const toml::node& value) {
    text_ << key << " = " << toml::toml_formatter{value, toml::format_flags::none} << '\n';
  }
  void Key(std::string_view key, double length) {
    text_ << key << " = " << Length(key, length) << '\n';
  }
  void Key(std::string_view key, double least, double greatest) {
    if (least > greatest) Fail(key, "the least is above the greatest");
    text_ << key << " = [" << Length(key, least) << ", " << Length(key, greatest) << "]\n";
  }
  [[noreturn]] void Fail(std::string_view key, const std::string& what) const {
    throw MachineFileError(path_ + ": [" + table_ + "] " + std::string(key) + ": " + what);
  }
  std::string Text() const { return text_.str(); }

 private:
  std::string Length(std::string_view key, double length) const {
    if (!std::isfinite(length) || length <= 0) Fail(key, "must be a length above 0");
    return GeometryNumberText(length);
  }

  const std::string& path_;
  std::string table_;
  std::ostringstream text_;
};

// The gearset's name as the reader finds it again from a file in `folder`: relative when
// it lies in that folder or below, so that the two may move together.
std::string GearsetName(const std::string& gearsetPath, const std::filesystem::path& folder) {
  const std::filesystem::path gearset(gearsetPath);
  if (folder.empty() || gearset.is_absolute() != folder.is_absolute()) return gearsetPath;
  const std::filesystem::path relative = gearset.lexically_relative(folder);
  if (relative.empty() || *relative.begin() == "..") return gearsetPath;
  return relative.string();
}

void WriteLathe(TomlText& file, const MachineLathe& lathe, const std::filesystem::path& folder) {
  file.Table("lathe");
  const auto text = [&file](std::string_view key, const std::optional<std::string>& value) {
    if (value) file.Key(key, toml::value<std::string>(*value));
  };
  text("leadscrew", lathe.leadscrew);
  if (lathe.metricLeadscrew)
    file.Key("metric_leadscrew", toml::value<bool>(*lathe.metricLeadscrew));
  text("kludge", lathe.kludge);
  text("max_error", lathe.maxError);
  if (lathe.gears) {
    toml::array gears;
    for (std::size_t slot = 0; slot < lathe.gears->size(); ++slot) {
      const std::string& gear = (*lathe.gears)[slot];
      std::int64_t teeth = 0;
      const auto [end, error] = std::from_chars(gear.data(), gear.data() + gear.size(), teeth);
      if (error != std::errc() || end != gear.data() + gear.size()) {
        file.Fail("gears", "gear " + std::to_string(slot + 1) + " is '" + gear +
                               "', not a whole number of teeth");
      }
      gears.push_back(teeth);
    }
    file.Key("gears", gears);
  }
  if (lathe.gearsetPath) {
    file.Key("gearset", toml::value<std::string>(GearsetName(*lathe.gearsetPath, folder)));
  }
}

void WriteGeometry(TomlText& file, const Geometry& geometry,
                   const std::optional<double>& diametralPitch) {
  file.Table("geometry");
  if (diametralPitch) {
    file.Key("diametral_pitch", *diametralPitch);
  } else {
    file.Key("module", geometry.module);
  }
  file.Key("stud_to_leadscrew", geometry.studToLeadscrew);
  file.Key("reach", geometry.reachMin, geometry.reachMax);
  file.Key("stud_keep_out", geometry.studKeepOut);
  file.Key("leadscrew_keep_out", geometry.leadscrewKeepOut);
  if (geometry.largestGear < 1) file.Fail("largest_gear", "must be above 0");
  file.Key("largest_gear", toml::value<std::int64_t>(geometry.largestGear));
}

void WriteTolerance(TomlText& file, const MachineTolerance& tolerance) {
  file.Table("tolerance");
  if (tolerance.metric) file.Key("metric", toml::value<std::string>(tolerance.metric->text));
  if (tolerance.unified) file.Key("unified", toml::value<std::string>(tolerance.unified->text));
}

void WriteDial(TomlText& file, const ThreadDial& dial) {
  file.Table("dial");
  if (dial.teeth.empty()) file.Fail("teeth", "names no dial gear");
  if (const auto gear = UnevenDialGear(dial)) {
    file.Fail("lines", std::to_string(dial.lines) + " lines do not divide the " +
                           std::to_string(*gear) + "-tooth dial gear");
  }
  if (dial.teeth.size() == 1) {
    file.Key("teeth", toml::value<std::int64_t>(dial.teeth.front()));
  } else {
    toml::array teeth;
    for (const std::int32_t gear : dial.teeth) teeth.push_back(std::int64_t{gear});
    file.Key("teeth", teeth);
  }
  file.Key("lines", toml::value<std::int64_t>(dial.lines));
}

}  // namespace

std::string MachineFileText(const Machine& machine, const std::string& path) {
  TomlText file(path);
  WriteLathe(file, machine.lathe, std::filesystem::path(path).parent_path());
  if (machine.geometry) WriteGeometry(file, *machine.geometry, machine.diametralPitch);
  if (machine.tolerance.metric || machine.tolerance.unified)
    WriteTolerance(file, machine.tolerance);
  if (machine.dial) WriteDial(file, *machine.dial);
  return file.Text();
}

void WriteMachineFile(const Machine& machine, const std::string& path) {
  const std::string text = MachineFileText(machine, path);
  PosixFileLayer files;
  try {
    GearsetTextFile file(files, path);
    file.OpenForWriting();
    file.Write(text);
    file.Close();
  } catch (const EInOutError& error) {
    throw MachineFileError(path + ": " + error.Message());
  }
}

}  // namespace kestrova

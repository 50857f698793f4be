#include "cli/geometry_options.h"

#include <algorithm>
#include <string>

#include "calc/geometry_entry.h"
#include "cli/command_line.h"
#include "cli/option_reader.h"
#include "platform/exception.h"

namespace kestrova {
namespace {

// The shared readers' message, as a malformed command line.
void Check(const std::string& message) {
  if (!message.empty()) throw UsageError{message};
}

void ReadReach(const std::string& text, Geometry& geometry) {
  const std::string usage =
      "--reach takes MIN-MAX in mm, two numbers above 0 with MIN not above MAX, not '" + text + "'";
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) throw UsageError{usage};
  Geometry read;
  if (!ReadGeometryField(kGeometryFields[kGeometryReachMin], "--reach", text.substr(0, dash), read)
           .empty() ||
      !ReadGeometryField(kGeometryFields[kGeometryReachMax], "--reach", text.substr(dash + 1), read)
           .empty() ||
      read.reachMin > read.reachMax) {
    throw UsageError{usage};
  }
  geometry.reachMin = read.reachMin;
  geometry.reachMax = read.reachMax;
}

}  // namespace

bool ReadGeometryOption(OptionReader& options, GeometryOptions& geometry) {
  const std::string& name = options.Name();
  const auto field = std::find_if(kGeometryFields.begin(), kGeometryFields.end(),
                                  [&name](const GeometryField& f) { return f.option == name; });
  const auto at = static_cast<std::size_t>(field - kGeometryFields.begin());
  if (at == kGeometryModule || name == kDiametralPitchField.option) {
    const bool module = at == kGeometryModule;
    if (geometry.given[kGeometryModule] && geometry.diametralPitch.has_value() == module) {
      throw UsageError{"give --module or --diametral-pitch, not both"};
    }
    if (module) {
      Check(ReadGeometryField(*field, name, options.Value(), geometry.values));
    } else {
      double pitch = 0;
      Check(ReadDiametralPitch(name, options.Value(), pitch));
      geometry.diametralPitch = pitch;
      geometry.values.module = ModuleOfDiametralPitch(pitch);
    }
    geometry.given[kGeometryModule] = true;
  } else if (at == kGeometryReachMin) {
    ReadReach(options.Value(), geometry.values);
    geometry.given[kGeometryReachMin] = geometry.given[kGeometryReachMax] = true;
  } else if (field != kGeometryFields.end()) {
    Check(ReadGeometryField(*field, name, options.Value(), geometry.values));
    geometry.given[at] = true;
  } else {
    return false;
  }
  return true;
}

std::optional<Geometry> ApplyGeometryOptions(std::optional<Geometry> fromFile,
                                             const GeometryOptions& options) {
  if (!fromFile) {
    const std::string missing = MissingGeometryFields(
        [&options](std::size_t field) { return options.given[field]; },
        [](std::size_t field) {
          const std::string option(kGeometryFields[field].option);
          return field == kGeometryModule
                     ? option + " or " + std::string(kDiametralPitchField.option)
                     : option;
        });
    if (missing.empty()) {
      fromFile = Geometry{};
    } else if (std::find(options.given.begin(), options.given.end(), true) != options.given.end()) {
      throw Exception("the lathe's geometry is given only in part: " + missing +
                      " missing (or give a machine file with [geometry])");
    } else {
      return std::nullopt;
    }
  }
  Geometry geometry = *fromFile;
  for (std::size_t field = 0; field < kGeometryFields.size(); ++field) {
    if (!options.given[field]) continue;
    const GeometryField& row = kGeometryFields[field];
    if (row.teeth != nullptr) {
      geometry.*row.teeth = options.values.*row.teeth;
    } else {
      geometry.*row.length = options.values.*row.length;
    }
  }
  if (geometry.smallestGear > geometry.largestGear) {
    throw Exception("the smallest gear (" + std::to_string(geometry.smallestGear) +
                    " teeth) is above the largest gear (" + std::to_string(geometry.largestGear) +
                    ")");
  }
  return geometry;
}

}  // namespace kestrova

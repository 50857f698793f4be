#include "cli/geometry_options.h"

#include <string>
#include <tuple>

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

double Length(const std::string& option, const std::string& text) {
  double value = 0;
  Check(ReadGeometryLength(option, text, value));
  return value;
}

std::pair<double, double> Reach(const std::string& text) {
  const std::string usage =
      "--reach takes MIN-MAX in mm, two numbers above 0 with MIN not above MAX, not '" + text + "'";
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) throw UsageError{usage};
  try {
    const double least = Length("--reach", text.substr(0, dash));
    const double greatest = Length("--reach", text.substr(dash + 1));
    if (least > greatest) throw UsageError{usage};
    return {least, greatest};
  } catch (const UsageError&) {
    throw UsageError{usage};
  }
}

}  // namespace

bool ReadGeometryOption(OptionReader& options, GeometryOptions& geometry) {
  const std::string& name = options.Name();
  if (name == "--module" || name == "--diametral-pitch") {
    const bool module = name == "--module";
    if (module ? geometry.diametralPitch.has_value() : geometry.module.has_value()) {
      throw UsageError{"give --module or --diametral-pitch, not both"};
    }
    double value = 0;
    Check(module ? ReadGeometryLength(name, options.Value(), value)
                 : ReadDiametralPitch(name, options.Value(), value));
    (module ? geometry.module : geometry.diametralPitch) = value;
  } else if (name == "--stud-to-leadscrew") {
    geometry.studToLeadscrew = Length(name, options.Value());
  } else if (name == "--reach") {
    geometry.reach = Reach(options.Value());
  } else if (name == "--stud-keep-out") {
    geometry.studKeepOut = Length(name, options.Value());
  } else if (name == "--leadscrew-keep-out") {
    geometry.leadscrewKeepOut = Length(name, options.Value());
  } else if (name == "--largest-gear") {
    int teeth = 0;
    Check(ReadLargestGear(name, options.Value(), teeth));
    geometry.largestGear = teeth;
  } else if (name == "--smallest-gear") {
    int teeth = 0;
    Check(ReadSmallestGear(name, options.Value(), teeth));
    geometry.smallestGear = teeth;
  } else {
    return false;
  }
  return true;
}

std::optional<Geometry> ApplyGeometryOptions(std::optional<Geometry> fromFile,
                                             const GeometryOptions& options) {
  std::optional<double> module = options.module;
  if (options.diametralPitch) module = ModuleOfDiametralPitch(*options.diametralPitch);
  if (!fromFile) {
    std::string missing;
    const auto need = [&missing](bool given, const char* option) {
      if (!given) missing += (missing.empty() ? "" : ", ") + std::string(option);
    };
    need(module.has_value(), "--module or --diametral-pitch");
    need(options.studToLeadscrew.has_value(), "--stud-to-leadscrew");
    need(options.reach.has_value(), "--reach");
    need(options.studKeepOut.has_value(), "--stud-keep-out");
    need(options.leadscrewKeepOut.has_value(), "--leadscrew-keep-out");
    need(options.largestGear.has_value(), "--largest-gear");
    if (missing.empty()) {
      fromFile = Geometry{};
    } else if (module || options.studToLeadscrew || options.reach || options.studKeepOut ||
               options.leadscrewKeepOut || options.largestGear || options.smallestGear) {
      throw Exception("the lathe's geometry is given only in part: " + missing +
                      " missing (or give a machine file with [geometry])");
    } else {
      return std::nullopt;
    }
  }
  Geometry geometry = *fromFile;
  geometry.module = module.value_or(geometry.module);
  geometry.studToLeadscrew = options.studToLeadscrew.value_or(geometry.studToLeadscrew);
  if (options.reach) std::tie(geometry.reachMin, geometry.reachMax) = *options.reach;
  geometry.studKeepOut = options.studKeepOut.value_or(geometry.studKeepOut);
  geometry.leadscrewKeepOut = options.leadscrewKeepOut.value_or(geometry.leadscrewKeepOut);
  geometry.largestGear = options.largestGear.value_or(geometry.largestGear);
  geometry.smallestGear = options.smallestGear.value_or(geometry.smallestGear);
  if (geometry.smallestGear > geometry.largestGear) {
    throw Exception("the smallest gear (" + std::to_string(geometry.smallestGear) +
                    " teeth) is above the largest gear (" + std::to_string(geometry.largestGear) +
                    ")");
  }
  return geometry;
}

}  // namespace kestrova

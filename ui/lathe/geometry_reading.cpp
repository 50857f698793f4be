#include "ui/lathe/geometry_reading.h"

#include <algorithm>

#include "calc/geometry_entry.h"

namespace kestrova::lathe {

namespace {

constexpr double kMmPerInch = 25.4;

// The fields' names in messages, in field order.
constexpr std::array<const char*, kGeometryFieldCount> kNames{
    "Module",        "Stud to leadscrew",  "Least reach",  "Greatest reach",
    "Stud keep-out", "Leadscrew keep-out", "Largest gear", "Smallest gear"};

const char* Name(const GeometryEntries& entries, int field) {
  return field == kSizeField && entries.diametralPitch ? "Diametral pitch"
                                                       : kNames[static_cast<std::size_t>(field)];
}

}  // namespace

GeometryReading ReadGeometryEntries(const GeometryEntries& entries) {
  const auto& texts = entries.texts;
  if (std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); })) {
    return {};
  }
  GeometryReading reading;
  std::string missing;
  int firstMissing = -1;
  for (int field = 0; field < kGeometryFieldCount; ++field) {
    if (field == kSmallestGearField || !texts[static_cast<std::size_t>(field)].empty()) continue;
    missing += (missing.empty() ? "" : ", ") + std::string(Name(entries, field));
    if (firstMissing < 0) firstMissing = field;
  }
  Geometry geometry;
  double size = 0;
  std::array<double*, kGeometryFieldCount> lengths{&size,
                                                   &geometry.studToLeadscrew,
                                                   &geometry.reachMin,
                                                   &geometry.reachMax,
                                                   &geometry.studKeepOut,
                                                   &geometry.leadscrewKeepOut,
                                                   nullptr,
                                                   nullptr};
  for (int field = 0; field < kGeometryFieldCount; ++field) {
    const std::string& text = texts[static_cast<std::size_t>(field)];
    if (text.empty()) continue;
    const char* name = Name(entries, field);
    std::string fault;
    if (field == kLargestGearField) {
      fault = ReadLargestGear(name, text, geometry.largestGear);
    } else if (field == kSmallestGearField) {
      fault = ReadSmallestGear(name, text, geometry.smallestGear);
    } else if (field == kSizeField && entries.diametralPitch) {
      fault = ReadDiametralPitch(name, text, size);
    } else {
      fault = ReadGeometryLength(name, text, *lengths[static_cast<std::size_t>(field)]);
    }
    if (!fault.empty()) return {std::nullopt, std::nullopt, field, fault};
  }
  if (firstMissing >= 0) {
    return {std::nullopt, std::nullopt, firstMissing,
            "The geometry is given only in part: " + missing +
                " missing (fill every geometry field, or empty them all)"};
  }
  if (geometry.reachMin > geometry.reachMax) {
    return {std::nullopt, std::nullopt, kReachMaxField, "Greatest reach is below least reach"};
  }
  if (geometry.smallestGear > geometry.largestGear) {
    return {std::nullopt, std::nullopt, kSmallestGearField, "Smallest gear is above largest gear"};
  }
  geometry.module = entries.diametralPitch ? kMmPerInch / size : size;
  reading.geometry = geometry;
  if (entries.diametralPitch) reading.diametralPitch = size;
  return reading;
}

GeometryEntries GeometryEntriesOf(const std::optional<Geometry>& geometry,
                                  const std::optional<double>& diametralPitch) {
  GeometryEntries entries;
  if (!geometry) return entries;
  entries.diametralPitch = diametralPitch.has_value();
  entries.texts = {GeometryNumberText(diametralPitch.value_or(geometry->module)),
                   GeometryNumberText(geometry->studToLeadscrew),
                   GeometryNumberText(geometry->reachMin),
                   GeometryNumberText(geometry->reachMax),
                   GeometryNumberText(geometry->studKeepOut),
                   GeometryNumberText(geometry->leadscrewKeepOut),
                   std::to_string(geometry->largestGear),
                   geometry->smallestGear > 0 ? std::to_string(geometry->smallestGear) : ""};
  return entries;
}

}  // namespace kestrova::lathe

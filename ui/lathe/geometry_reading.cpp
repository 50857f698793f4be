#include "ui/lathe/geometry_reading.h"

#include <algorithm>

#include "calc/geometry_entry.h"

namespace kestrova::lathe {

namespace {

std::string Name(const GeometryEntries& entries, std::size_t field) {
  return std::string(field == kGeometryModule && entries.diametralPitch
                         ? kDiametralPitchField.label
                         : kGeometryFields[field].label);
}

}  // namespace

GeometryReading ReadGeometryEntries(const GeometryEntries& entries) {
  const auto& texts = entries.texts;
  if (std::all_of(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); })) {
    return {};
  }
  Geometry geometry;
  double pitch = 0;
  for (std::size_t field = 0; field < kGeometryFields.size(); ++field) {
    const std::string& text = texts[field];
    if (text.empty()) continue;
    const std::string name = Name(entries, field);
    const std::string fault = field == kGeometryModule && entries.diametralPitch
                                  ? ReadDiametralPitch(name, text, pitch)
                                  : ReadGeometryField(kGeometryFields[field], name, text, geometry);
    if (!fault.empty()) return {std::nullopt, std::nullopt, static_cast<int>(field), fault};
  }
  const auto given = [&texts](std::size_t field) { return !texts[field].empty(); };
  const std::string missing =
      MissingGeometryFields(given, [&entries](std::size_t field) { return Name(entries, field); });
  if (!missing.empty()) {
    std::size_t first = 0;  // the field the message points at
    while (!kGeometryFields[first].required || given(first)) ++first;
    return {std::nullopt, std::nullopt, static_cast<int>(first),
            "The geometry is given only in part: " + missing +
                " missing (fill every geometry field, or empty them all)"};
  }
  if (geometry.reachMin > geometry.reachMax) {
    return {std::nullopt, std::nullopt, kReachMaxField, "Greatest reach is below least reach"};
  }
  if (geometry.smallestGear > geometry.largestGear) {
    return {std::nullopt, std::nullopt, kSmallestGearField, "Smallest gear is above largest gear"};
  }
  GeometryReading reading;
  if (entries.diametralPitch) {
    geometry.module = ModuleOfDiametralPitch(pitch);
    reading.diametralPitch = pitch;
  }
  reading.geometry = geometry;
  return reading;
}

GeometryEntries GeometryEntriesOf(const std::optional<Geometry>& geometry,
                                  const std::optional<double>& diametralPitch) {
  GeometryEntries entries;
  if (!geometry) return entries;
  entries.diametralPitch = diametralPitch.has_value();
  for (std::size_t field = 0; field < kGeometryFields.size(); ++field) {
    const GeometryField& row = kGeometryFields[field];
    std::string& text = entries.texts[field];
    if (field == kGeometryModule && diametralPitch) {
      text = GeometryNumberText(*diametralPitch);
    } else if (row.teeth != nullptr) {
      const int teeth = (*geometry).*row.teeth;
      // 0 is no limit, shown as an empty field.
      text = teeth > 0 || row.required ? std::to_string(teeth) : "";
    } else {
      text = GeometryNumberText((*geometry).*row.length);
    }
  }
  return entries;
}

}  // namespace kestrova::lathe

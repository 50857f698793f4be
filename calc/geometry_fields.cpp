#include "calc/geometry_fields.h"

#include "calc/geometry_entry.h"

namespace kestrova {

std::string ReadGeometryField(const GeometryField& field, std::string_view name,
                              const std::string& text, Geometry& geometry) {
  if (field.teeth != nullptr) return ReadTeeth(name, text, field.leastTeeth, geometry.*field.teeth);
  return ReadAboveZero(name, text, field.unit, geometry.*field.length);
}

std::string MissingGeometryFields(const std::function<bool(std::size_t)>& given,
                                  const std::function<std::string(std::size_t)>& name) {
  std::string missing;
  for (std::size_t field = 0; field < kGeometryFields.size(); ++field) {
    if (!kGeometryFields[field].required || given(field)) continue;
    // The reach's two fields are one key and one option.
    if (field > 0 && !given(field - 1) && name(field) == name(field - 1)) continue;
    missing += (missing.empty() ? "" : ", ") + name(field);
  }
  return missing;
}

std::string GeometryKeyList() {
  std::string keys;
  for (std::size_t field = 0; field < kGeometryFields.size(); ++field) {
    if (field > 0 && kGeometryFields[field].key == kGeometryFields[field - 1].key) continue;
    keys += (keys.empty() ? "" : ", ") + std::string(kGeometryFields[field].key);
    if (field == kGeometryModule) keys += ", " + std::string(kDiametralPitchField.key);
  }
  return keys;
}

}  // namespace kestrova

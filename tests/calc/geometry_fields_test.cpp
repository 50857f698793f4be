// The table of the geometry's fields: each sets its own member of the geometry, and the
// lists of what is missing name each key once.
#include "calc/geometry_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrova {
namespace {

TEST(GeometryFields, EachFieldSetsAMemberNoOtherSets) {
  for (std::size_t field = 0; field < kGeometryFields.size(); ++field) {
    const GeometryField& row = kGeometryFields[field];
    SCOPED_TRACE(std::string(row.label));
    Geometry geometry;
    ASSERT_EQ(ReadGeometryField(row, row.label, "7", geometry), "");
    Geometry changed;
    ASSERT_NE(geometry, changed);
    // Exactly one member differs from the untouched geometry: the one the row names.
    if (row.teeth != nullptr) {
      changed.*row.teeth = 7;
    } else {
      changed.*row.length = 7;
    }
    EXPECT_EQ(geometry, changed);
    for (std::size_t other = 0; other < field; ++other) {
      EXPECT_FALSE(kGeometryFields[other].length == row.length &&
                   kGeometryFields[other].teeth == row.teeth);
    }
  }
}

TEST(GeometryFields, BoundsAndMessagesFollowTheRow) {
  Geometry geometry;
  EXPECT_EQ(
      ReadGeometryField(kGeometryFields[kGeometrySmallestGear], "--smallest-gear", "0", geometry),
      "");
  EXPECT_EQ(ReadGeometryField(kGeometryFields[kGeometryLargestGear], "Largest gear", "0", geometry),
            "Largest gear takes a whole number of teeth from 1 to 100000, not '0'");
  EXPECT_EQ(
      ReadGeometryField(kGeometryFields[kGeometryStudKeepOut], "--stud-keep-out", "0", geometry),
      "--stud-keep-out takes a number of mm above 0, not '0'");
}

TEST(GeometryFields, MissingNamesASharedKeyOnceAndLeavesOutTheOptional) {
  const auto key = [](std::size_t field) { return std::string(kGeometryFields[field].key); };
  const auto label = [](std::size_t field) { return std::string(kGeometryFields[field].label); };
  const auto none = [](std::size_t /*field*/) { return false; };
  EXPECT_EQ(MissingGeometryFields(none, key),
            "module, stud_to_leadscrew, reach, stud_keep_out, leadscrew_keep_out, largest_gear");
  EXPECT_EQ(
      MissingGeometryFields([](std::size_t field) { return field != kGeometryReachMax; }, label),
      "Greatest reach");
  EXPECT_EQ(GeometryKeyList(),
            "module, diametral_pitch, stud_to_leadscrew, reach, stud_keep_out, "
            "leadscrew_keep_out, largest_gear, smallest_gear");
}

}  // namespace
}  // namespace kestrova

// The [gearbox] table as the machine file shows it.
#include "gearset/gearbox_toml.h"

#include <gtest/gtest.h>

namespace kestrova {
namespace {

ExactRatio R(std::uint64_t numerator, std::uint64_t denominator = 1) {
  return *Multiplied(ExactRatio{}, numerator, denominator);
}

const std::string kHeading =
    "[gearbox]\n"
    "# The box between the banjo's last gear and the leadscrew. Each lever multiplies the box's "
    "ratio;\n"
    "# a ratio is the leadscrew's turns for one turn of the box's input gear, as \"a/b\" or a "
    "decimal.\n";

TEST(GearboxToml, LeversAlignedAndLongOnesSplitBeforeTheirRatios) {
  const Gearbox box{
      {{"range", {"A", "B", "C"}, {R(2), R(1), R(1, 2)}},
       {"tumbler",
        {"1", "2", "3", "4", "5", "6", "7", "8"},
        {R(1), R(9, 10), R(4, 5), R(11, 16), R(2, 3), R(13, 20), R(7, 12), R(1, 2)}}}};
  EXPECT_EQ(GearboxTable(box, {"a note"}),
            kHeading +
                "# a note\n"
                "levers = [\n"
                "  { name = \"range\",   positions = [\"A\", \"B\", \"C\"], ratios = [\"2\", "
                "\"1\", \"1/2\"] },\n"
                "  { name = \"tumbler\", positions = [\"1\", \"2\", \"3\", \"4\", \"5\", \"6\", "
                "\"7\", \"8\"],\n"
                "    ratios = [\"1\", \"9/10\", \"4/5\", \"11/16\", \"2/3\", \"13/20\", \"7/12\", "
                "\"1/2\"] },\n"
                "]\n");
}

TEST(GearboxToml, NamesAreQuotedForToml) {
  const Gearbox box{{{"the \"feed\"\\", {"x"}, {R(3, 2)}}}};
  EXPECT_EQ(GearboxTable(box), kHeading +
                                   "levers = [\n"
                                   "  { name = \"the \\\"feed\\\"\\\\\", positions = [\"x\"], "
                                   "ratios = [\"3/2\"] },\n"
                                   "]\n");
}

}  // namespace
}  // namespace kestrova

// kestrova-calc --infer-gearbox run as a real process: the table on standard output, a
// plate's fault as FILE:LINE on standard error.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/child_process.h"
#include "tests/support/scratch_folder.h"

namespace kestrova {
namespace {

using testing::kPlainLocale;
using testing::RunProcess;

// The README's plate: a 4 TPI leadscrew, a box of two levers, H 3 left off the plate, and
// a metric thread through the 127/120 transposing gears.
const std::string kPlate =
    "thread,train,positions\n"
    "8tpi,\"40,40\",L 1\n"
    "9tpi,\"40,40\",L 2\n"
    "10tpi,\"40,40\",L 3\n"
    "11tpi,\"40,40\",L 4\n"
    "16tpi,\"40,40\",H 1\n"
    "18tpi,\"40,40\",H 2\n"
    "22tpi,\"40,40\",H 4\n"
    "1.5mm,\"40,127,60,40\",L 1\n";

class InferGearbox : public ::testing::Test {
 protected:
  InferGearbox() { std::ofstream(Machine()) << "[lathe]\nleadscrew = \"4\"\n"; }

  std::string Machine() const { return folder_.Path("lathe.toml"); }

  std::string Plate(const std::string& text) const {
    std::string path = folder_.Path("plate.csv");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  testing::ScratchFolder folder_;
};

TEST_F(InferGearbox, PrintsTheTableToPaste) {
  const auto result = RunProcess(KESTROVA_CALC_PATH,
                                 {"--machine", Machine(), "--infer-gearbox", Plate(kPlate),
                                  "--plate-lever", "range=L,H", "--plate-lever=tumbler=1,2,3,4"},
                                 kPlainLocale);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "[gearbox]\n"
            "# The box between the banjo's last gear and the leadscrew. Each lever multiplies "
            "the box's ratio;\n"
            "# a ratio is the leadscrew's turns for one turn of the box's input gear, as \"a/b\" "
            "or a decimal.\n"
            "# Worked out from a plate. A plate shows only products of the levers' ratios,\n"
            "# so the position '1' of 'tumbler' is taken at ratio 1 and 'range' carries the "
            "rest.\n"
            "levers = [\n"
            "  { name = \"range\",   positions = [\"L\", \"H\"], ratios = [\"1/2\", \"1/4\"] },\n"
            "  { name = \"tumbler\", positions = [\"1\", \"2\", \"3\", \"4\"], ratios = [\"1\", "
            "\"8/9\", \"4/5\", \"8/11\"] },\n"
            "]\n"
            "# Settings the plate does not show, cut with the train 40,40 that most of its rows "
            "use:\n"
            "#   H 3: 20 TPI (pitch 1.27 mm)\n");
}

struct Failure {
  std::string name;
  std::string plate;
  std::vector<std::string> more;
  int exitCode;
  std::string err;  // after "kestrova-calc: ", with PLATE for the plate's path
};

TEST_F(InferGearbox, FailuresSayWhere) {
  const std::vector<Failure> failures = {
      {"Contradiction",
       "thread,train,positions\n8tpi,\"40,40\",L 1\n16tpi,\"40,40\",H 1\n9tpi,\"40,40\",L 1\n",
       {},
       1,
       "PLATE:2: contradicts the other rows: they make L 1 with this train cut 9 TPI (pitch "
       "2.8222 mm), not 8 TPI (pitch 3.175 mm)\n"},
      {"PositionOnNoRow",
       kPlate,
       {"--plate-lever", "range=L,H,X", "--plate-lever", "tumbler=1,2,3,4"},
       1,
       "PLATE: the position 'X' of the lever 'range' is on no row of the plate: its ratio "
       "cannot be worked out.\n"},
      {"BadTrain",
       "thread,train,positions\n8tpi,40,L 1\n",
       {},
       1,
       "PLATE:2: the train must be A,B,C,D or A,D, whole numbers of teeth from 2 to 100000, "
       "not '40'\n"},
      {"LeadNotExact",
       kPlate,
       {"--kludge", "1e0"},
       1,
       "the leadscrew '4' and kludge factor '1e0' must be plain decimals such as 8 or 1.5 for "
       "the box to come out exact.\n"},
      {"CheckWithThePlate",
       kPlate,
       {"--check", "40,40"},
       2,
       "--infer-gearbox learns the box from its plate: it takes no --thread, --metric-thread "
       "or --check\n"},
  };
  for (const Failure& f : failures) {
    const std::string plate = Plate(f.plate);
    std::vector<std::string> arguments = {"--machine", Machine(), "--infer-gearbox", plate};
    arguments.insert(arguments.end(), f.more.begin(), f.more.end());
    const auto result = RunProcess(KESTROVA_CALC_PATH, arguments, kPlainLocale);
    EXPECT_EQ(result.exitCode, f.exitCode) << f.name;
    EXPECT_EQ(result.out, "") << f.name;
    std::string err = "kestrova-calc: " + f.err;
    if (const std::size_t at = err.find("PLATE"); at != std::string::npos) {
      err.replace(at, 5, plate);
    }
    if (f.exitCode == 2) {
      EXPECT_TRUE(result.err.starts_with(err)) << f.name << ": " << result.err;
    } else {
      EXPECT_EQ(result.err, err) << f.name;
    }
  }
}

}  // namespace
}  // namespace kestrova

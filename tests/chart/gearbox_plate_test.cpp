// Reading a gearbox's plate as CSV, and the [gearbox] table it gives back.
#include "chart/gearbox_plate.h"

#include <gtest/gtest.h>

#include "chart/csv_record.h"
#include "chart/learned_gearbox.h"

namespace kestrova::chart {
namespace {

// Works from a default ExactRatio, so the expectations are as exact as the figures they are
// compared with. The result is dereferenced at once: pass only numbers that Multiplied can take.
ExactRatio R(std::uint64_t numerator, std::uint64_t denominator = 1) {
  return *Multiplied(ExactRatio{}, numerator, denominator);
}

TEST(CsvRecord, ReadsQuotedAndPlainFields) {
  using Fields = std::vector<std::string>;
  EXPECT_EQ(CsvRecord("13tpi,\"30,60\",B 5"), (Fields{"13tpi", "30,60", "B 5"}));
  // Inside quotes a doubled quote stands for one, and a quote in the middle of a plain field is an
  // ordinary character.
  EXPECT_EQ(CsvRecord("\"a \"\"b\"\"\",,c\"d"), (Fields{"a \"b\"", "", "c\"d"}));
  // Blanks around a quoted field are dropped, but a plain field keeps its own, so ' A 1' still has
  // its leading blank.
  EXPECT_EQ(CsvRecord("8tpi, \"40,40\" , A 1"), (Fields{"8tpi", "40,40", " A 1"}));
  // An empty line is one empty field, not a record without fields.
  EXPECT_EQ(CsvRecord(""), Fields{""});
  EXPECT_EQ(CsvRecord("a,\"b"), std::nullopt);
  EXPECT_EQ(CsvRecord("\"a\"b,c"), std::nullopt);
}

struct ReadCase {
  std::string name;
  std::string thread;
  ExactRatio tpi;
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class PlateThread : public ::testing::TestWithParam<ReadCase> {};

// Train and positions stay fixed so that the thread cell alone decides the result. The comparison
// is exact: 254/15 could not be held in a double.
TEST_P(PlateThread, IsTheLeadExactly) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ReadPlateCells(c.thread, "30,60", "B 5").row.threadTpi, c.tpi);
}

// A metric cell becomes TPI as 25.4 over the lead: M10x1.25 gives 25.4 / 1.25 = 508/25.
INSTANTIATE_TEST_SUITE_P(Table, PlateThread,
                         ::testing::Values(ReadCase{"Tpi", "13tpi", R(13)},
                                           ReadCase{"HalfTpi", "11.5 tpi", R(23, 2)},
                                           // 25.4 / 1.5 = 254/15
                                           ReadCase{"Millimetres", "1.5mm", R(254, 15)},
                                           ReadCase{"Designation", "1/2-13 UNC", R(13)},
                                           ReadCase{"MetricFine", "M10x1.25", R(508, 25)},
                                           // A lead of 8 mm, in 2 starts.
                                           ReadCase{"MultiStart", "Tr16x8(P4)", R(127, 40)}));

TEST(GearboxPlate, ReadsRowsInTheirForms) {
  // One plate mixes the accepted forms: a byte order mark, a header with capitals and blanks, both
  // line endings, an empty line, a train in quotes or spread over plain cells, and a last line
  // without a newline.
  const std::vector<PlateEntry> plate = ReadPlate(
      "\xEF\xBB\xBF"
      "Thread, Train, Positions\r\n"
      "13tpi,\"30,60\",B 5\r\n"
      "\n"
      "1.5mm,40,127,60,50,A  1\n"
      "\"8tpi\",\"30,60\",\"C 8\"");
  ASSERT_EQ(plate.size(), 3U);
  EXPECT_EQ(plate[0].line, 2U);
  EXPECT_EQ(plate[0].teeth, (std::vector<int>{30, 60}));
  EXPECT_EQ(plate[0].row.train, R(1, 2));
  EXPECT_EQ(plate[1].line, 4U);
  // A and B over C and D: 40 x 127 / (60 x 50).
  EXPECT_EQ(plate[1].row.train, R(5080, 3000));
  EXPECT_EQ(plate[1].row.positions, (std::vector<std::string>{"A", "1"}));
  EXPECT_EQ(plate[2].row.threadTpi, R(8));
}

struct PlateFault {
  std::string name;
  std::string text;
  std::size_t line;
  std::string reason;
  friend void PrintTo(const PlateFault& c, std::ostream* os) { *os << c.name; }
};

class GearboxPlateFault : public ::testing::TestWithParam<PlateFault> {};

TEST_P(GearboxPlateFault, NamesTheLine) {
  const PlateFault& c = GetParam();
  try {
    // Both steps run inside the try, so a fault in the text and one found while working out the
    // ratios are checked alike.
    LearnedGearboxTable(ReadPlate(c.text), R(8));
    FAIL() << "read a plate";
  } catch (const PlateError& error) {
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.reason, c.reason);
  }
}

const std::string kHeader = "thread,train,positions\n";

INSTANTIATE_TEST_SUITE_P(
    Table, GearboxPlateFault,
    ::testing::Values(
        PlateFault{"Empty", "", 0,
                   "the plate is empty: it needs the header thread,train,positions"},
        PlateFault{"NoRows", kHeader, 0, "the plate has no rows under its header"},
        PlateFault{"WrongHeader", "thread,positions\n8tpi,B 5\n", 1,
                   "the first line must be the header thread,train,positions, not "
                   "'thread,positions'"},
        PlateFault{"FieldCount", kHeader + "8tpi,\"40,40\"\n", 2,
                   "expected 3 fields, thread,train,positions, and found 2"},
        PlateFault{"OpenQuote", kHeader + "8tpi,\"40,40,A\n", 2,
                   "a quoted field is not closed where it should be"},
        PlateFault{"BadThread", kHeader + "8tpi,\"40,40\",A\n8 turns,\"40,40\",B\n", 3,
                   "cannot read thread '8 turns': write a set name (unc), a designation (M8, "
                   "1/4-20), a pitch with its unit (1.25mm, 11.5tpi) or a range (tpi:8-40)"},
        PlateFault{"SeveralThreads", kHeader + "tpi:8-9,\"40,40\",A\n", 2,
                   "'tpi:8-9' names 2 threads: give one thread a row"},
        PlateFault{"BadTrain", kHeader + "8tpi,\"40,40,40\",A\n", 2,
                   "the train must be A,B,C,D or A,D, whole numbers of teeth from 2 to 100000, "
                   "not '40,40,40'"},
        PlateFault{"NoPositions", kHeader + "8tpi,\"40,40\", \n", 2,
                   "no lever positions: give one per lever, separated by spaces (B 5)"},
        PlateFault{"PositionCounts", kHeader + "8tpi,\"40,40\",A 1\n4tpi,\"40,40\",B\n", 3,
                   "names 1 lever positions, where line 2 names 2"},
        // The inference's faults come back at their row's line.
        PlateFault{"Contradiction",
                   kHeader + "8tpi,\"40,40\",A\n\n16tpi,\"40,40\",B\n9tpi,\"40,40\",A\n", 2,
                   "contradicts the other rows: they make A with this train cut 9 TPI (pitch "
                   "2.8222 mm), not 8 TPI (pitch 3.175 mm)"},
        PlateFault{"Undetermined", kHeader + "8tpi,\"40,40\",A 1\n4tpi,\"40,40\",B 2\n", 0,
                   "the rows leave the ratio of the position 'B' of the lever 'lever1' free: add "
                   "a row that differs from another in that lever alone"}));

// The box's ratio is leadscrew TPI x train / thread TPI: B 1 has 8 x 1 / 16 = 1/2. The last row
// has 8 x 1/2 / 9 = 4/9, which agrees with the 18 TPI row for B 2.
TEST(LearnedGearbox, TableWithTheSettingsThePlateLeavesOut) {
  // An 8 TPI leadscrew, a range of two and a tumbler of three; B 3 is not on the plate.
  const std::vector<PlateEntry> plate = ReadPlate(kHeader +
                                                  "8tpi,\"40,40\",A 1\n"
                                                  "9tpi,\"40,40\",A 2\n"
                                                  "10tpi,\"40,40\",A 3\n"
                                                  "16tpi,\"40,40\",B 1\n"
                                                  "18tpi,\"40,40\",B 2\n"
                                                  "9tpi,\"40,80\",B 2\n");
  // The levers passed in give the names and positions, including pairings that no row shows. B 3
  // has the ratio 1/2 x 4/5 = 2/5 and so cuts 8 / (2/5) = 20 TPI.
  EXPECT_EQ(LearnedGearboxTable(plate, R(8),
                                {{"range", {"A", "B"}, {}}, {"tumbler", {"1", "2", "3"}, {}}}),
            "[gearbox]\n"
            "# The box between the banjo's last gear and the leadscrew. Each lever multiplies "
            "the box's ratio;\n"
            "# a ratio is the leadscrew's turns for one turn of the box's input gear, as \"a/b\" "
            "or a decimal.\n"
            "# Worked out from a plate. A plate shows only products of the levers' ratios,\n"
            "# so the position '1' of 'tumbler' is taken at ratio 1 and 'range' carries the "
            "rest.\n"
            "levers = [\n"
            "  { name = \"range\",   positions = [\"A\", \"B\"], ratios = [\"1\", \"1/2\"] },\n"
            "  { name = \"tumbler\", positions = [\"1\", \"2\", \"3\"], ratios = [\"1\", "
            "\"8/9\", \"4/5\"] },\n"
            "]\n"
            "# Settings the plate does not show, cut with the train 40,40 that most of its rows "
            "use:\n"
            "#   B 3: 20 TPI (pitch 1.27 mm)\n");
}

}  // namespace
}  // namespace kestrova::chart

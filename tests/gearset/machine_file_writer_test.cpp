/*
 * Tests the writing of a Machine to its TOML file, both as text from MachineFileText and on disk
 * through WriteMachineFile. Round trips write a machine to a scratch folder, read it with
 * ReadMachineFile and compare the two, while other tests compare the text byte for byte. Old text,
 * passed as an argument or already in the file, is edited where possible, so the tests control
 * what stands at the path before each write. The last tests check the error messages, and that a
 * refused machine leaves the old file alone.
 */
#include "gearset/machine_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace kestrova {
namespace {

// A missing file and an empty one both give "", because streaming no characters leaves the text
// empty.
std::string Contents(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// The message WriteMachineFile gives, or "" when it writes the file.
std::string Fault(const Machine& machine, const std::string& path) {
  // Only MachineFileError is turned into text; another kind of exception goes on to GoogleTest and
  // fails the test there.
  try {
    WriteMachineFile(machine, path);
  } catch (const MachineFileError& error) {
    return error.Message();
  }
  return "";
}

// smallestGear is not set here and keeps its default, which is why the expected texts below have
// no line for it.
const Geometry kBanjo{.module = 1.5,
                      .studToLeadscrew = 110,
                      .reachMin = 50,
                      .reachMax = 130.25,
                      .studKeepOut = 12,
                      .leadscrewKeepOut = 14,
                      .largestGear = 127};

struct RoundTrip {
  const char* name;
  Machine machine;
};

TEST(MachineFileWriter, ReadsBackTheSameMachine) {
  const testing::ScratchFolder folder;
  const std::string path = folder.Path("lathe.toml");
  Geometry byPitch = kBanjo;
  // The module that goes with diametral pitch 16: 25.4 / 16 = 1.5875. It must agree with the 16
  // passed beside this geometry below, as the two describe the same gears.
  byPitch.module = 25.4 / 16;
  Geometry awkward = kBanjo;
  awkward.module = 0.1 + 0.2;  // no short decimal reads back as it
  // Equal ends are the edge of what is accepted, since only a least reach above the greatest is
  // refused. The tiny value also tests how very small numbers are written.
  awkward.reachMin = awkward.reachMax = 1e-7;
  Geometry boredFrom18 = kBanjo;
  boredFrom18.smallestGear = 18;
  // The last three members start out empty; the dial and gearbox cases fill theirs in afterwards.
  const auto machine = [](MachineLathe lathe, std::optional<Geometry> geometry = std::nullopt,
                          std::optional<double> diametralPitch = std::nullopt,
                          MachineTolerance tolerance = {}) {
    return Machine{std::move(lathe), geometry, diametralPitch, std::move(tolerance), {}, {}, {}};
  };
  // Wraps the list so that gears({}) is a list that is given but empty, which must read back
  // differently from {}, no list at all.
  const auto gears = [](std::vector<std::string> teeth) { return std::optional(std::move(teeth)); };
  // The lathe's values go by position: leadscrew, metric leadscrew, kludge, max error, gears,
  // gearset path, pairs. An empty {} stands for a key that is not given.
  const std::vector<RoundTrip> cases = {
      {"nothing given", {}},
      {"lathe, no geometry", machine({"8", false, "1", "1", gears({"20", "0", "127"}), {}})},
      {"module", machine({"1.5", true, "2", "0.5", gears({"20", "40"}), {}}, kBanjo)},
      {"diametral pitch", machine({"8", {}, {}, {}, {}, {}}, byPitch, 16)},
      {"smallest gear", machine({"8", {}, {}, {}, {}, {}}, boredFrom18)},
      {"gearset beside the file",
       machine({{}, {}, {}, {}, {}, folder.Path("kestrova.txt")}, awkward)},
      {"gearset in a folder below", machine({{}, {}, {}, {}, {}, folder.Path("gears/old.txt")})},
      {"gearset elsewhere", machine({{}, {}, {}, {}, {}, "/usr/share/lathes/gears.txt"})},
      {"one pair", machine({"8", {}, {}, {}, {}, {}, 1})},
      {"three pairs", machine({{}, {}, {}, {}, gears({"20", "127"}), {}, 3}, kBanjo)},
      // A class's line is the one it is written on: the table's first after [lathe]'s key.
      {"tolerance classes", machine({"8", {}, {}, {}, {}, {}}, std::nullopt, std::nullopt,
                                    {MachineText{"6H", 7}, MachineText{"3A", 8}, 40})},
      {"lead share alone", machine({"8", {}, {}, {}, {}, {}}, std::nullopt, std::nullopt,
                                   {std::nullopt, std::nullopt, 37.5})},
      {"one dial gear",
       [] {
         Machine withDial;
         // A dial with one gear can stand in a file as a bare number, as in teeth = 16 further
         // down, so one gear and several are separate cases.
         withDial.dial = ThreadDial{{16}, 8};
         return withDial;
       }()},
      {"several dial gears",
       [&] {
         Machine withDial = machine({"8", {}, {}, {}, {}, {}}, kBanjo);
         withDial.dial = ThreadDial{{14, 15, 16}, 1};
         return withDial;
       }()},
      {"gearbox",
       [] {
         Machine withBox;
         // Positions and ratios match up by index: A goes with {2, 1}, B with {1, 1} and C with
         // {1, 2}. The quotes in the second name must be escaped to survive the trip.
         withBox.gearbox = {{{"range", {"A", "B", "C"}, {{2, 1}, {1, 1}, {1, 2}}},
                             {"tumbler \"T\"", {"1", "2"}, {{1, 1}, {9, 10}}}}};
         return withBox;
       }()},
      {"texts to escape", machine({"2,5", {}, "\"1\"\\ \t", "é ÿ 、 ok", gears({}), {}})},
  };
  for (const RoundTrip& trip : cases) {
    SCOPED_TRACE(trip.name);
    // Without this the write would find the previous case's file and edit it instead of starting
    // afresh. Removing a file that is not there, as in the first round, is no error.
    std::filesystem::remove(path);
    ASSERT_EQ(Fault(trip.machine, path), "");
    EXPECT_EQ(ReadMachineFile(path), trip.machine) << Contents(path);
  }
}

TEST(MachineFileWriter, WritesTheTablesInTheWindowsOrder) {
  const Machine machine{{"8", false, "1", "1", std::vector<std::string>{"20", "127"}, {}},
                        kBanjo,
                        {},
                        {MachineText{"6g", 0}, std::nullopt, 50},
                        {},
                        {},
                        {}};
  // Values not given leave no line and empty tables no header. Spacing counts too: gears has
  // blanks inside its brackets and reach has none.
  EXPECT_EQ(MachineFileText(machine, "lathe.toml"),
            "# A Kestrova machine file: one lathe, its change gears and where they go.\n"
            "\n[lathe]\n"
            "leadscrew = \"8\"\n"
            "metric_leadscrew = false\n"
            "kludge = \"1\"\n"
            "max_error = \"1\"\n"
            "gears = [ 20, 127 ]\n"
            "\n[geometry]\n"
            "module = 1.5\n"
            "stud_to_leadscrew = 110\n"
            "reach = [50, 130.25]\n"
            "stud_keep_out = 12\n"
            "leadscrew_keep_out = 14\n"
            "largest_gear = 127\n"
            "\n[tolerance]\n"
            "metric = \"6g\"\n"
            "lead_share = 50\n");
}

// The same machine with its classes' lines left out of the comparison: an edit moves them.
Machine WithoutLines(Machine machine) {
  // The loop goes over pointers because a braced list of the optionals themselves would hold
  // copies, and zeroing those would leave the machine unchanged.
  for (auto* tolerance : {&machine.tolerance.metric, &machine.tolerance.unified}) {
    // A class that is not given stays so, and the comparison still notices when one is lost or
    // gained.
    if (*tolerance) (*tolerance)->line = 0;
  }
  return machine;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  // ADD_FAILURE rather than ASSERT, which cannot be used in a function that returns a value. The
  // text then goes back unchanged.
  if (at == std::string::npos) ADD_FAILURE() << "no '" << from << "' in the fixture";
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct EditCase {
  const char* name;
  // A std::function because one case captures the scratch folder; the lambdas for expected capture
  // nothing, so a plain pointer does for them.
  std::function<void(Machine&)> change;
  // The expected text from the example's, or nullptr where only what is kept is checked.
  std::string (*expected)(const std::string& example);
};

// Saving over a machine file someone wrote keeps its comments, order and way of writing,
// and changes only what the machine changes.
TEST(MachineFileWriter, KeepsTheCommentsOfTheFileItReplaces) {
  // The cases lean on this file's content: it needs a [geometry] table, the exact snippets passed
  // to Replaced, no [dial] table and a newline at its end. Changing the example may mean changing
  // them.
  const std::string example = Contents(KESTROVA_EXAMPLE_MACHINE_FILE);
  const testing::ScratchFolder folder;
  const std::string path = folder.Path("lathe.toml");
  const std::vector<EditCase> cases = {
      {"nothing changed", [](Machine&) {}, [](const std::string& text) { return text; }},
      {"a text changed", [](Machine& m) { m.lathe.leadscrew = "10"; },
       [](const std::string& text) {
         return Replaced(text, "leadscrew = \"8\"", "leadscrew = \"10\"");
       }},
      {"a length changed", [](Machine& m) { m.geometry->reachMax = 131.5; },
       [](const std::string& text) { return Replaced(text, "[50, 130]", "[50, 131.5]"); }},
      {"a key added",
       [&folder](Machine& m) {
         // The gear list gives way to a gearset file, so this edit takes one key out as well as
         // adding one.
         m.lathe.gears.reset();
         m.lathe.gearsetPath = folder.Path("kestrova.txt");
       },
       nullptr},
      {"module for diametral pitch",
       [](Machine& m) {
         m.diametralPitch = 16;
         m.geometry->module = 25.4 / 16;
       },
       nullptr},
      {"a table taken out", [](Machine& m) { m.tolerance = {}; }, nullptr},
      {"a dial added",
       [](Machine& m) {
         m.dial = ThreadDial{{14, 16}, 2};
       },
       [](const std::string& text) { return text + "\n[dial]\nteeth = [ 14, 16 ]\nlines = 2\n"; }},
      {"a table and a key taken out",
       [](Machine& m) {
         m.geometry.reset();
         m.lathe.metricLeadscrew.reset();
       },
       nullptr},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the untouched example. The temporary stream closes at the end of the
    // statement, so the text is on disk before it is read.
    std::ofstream(path) << example;
    Machine machine = ReadMachineFile(path);
    c.change(machine);
    ASSERT_EQ(Fault(machine, path), "");
    const std::string written = Contents(path);
    EXPECT_EQ(WithoutLines(ReadMachineFile(path)), WithoutLines(machine)) << written;
    if (c.expected != nullptr) {
      EXPECT_EQ(written, c.expected(example));
    } else {
      // Every comment line of the example is still there, in its order.
      std::istringstream lines(example);
      std::size_t from = 0;
      for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with('#')) continue;
        // The search starts where the last comment was found, so a comment moved ahead of an
        // earlier one counts as lost.
        from = written.find(line, from);
        ASSERT_NE(from, std::string::npos) << "lost: " << line << "\n" << written;
      }
    }
  }
}

// Keys new to the old text go at the end of their table, tables new to it at its end.
TEST(MachineFileWriter, AddsWhatTheOldTextLacksAtTheEndOfItsTable) {
  Machine machine;
  machine.lathe.leadscrew = "8";
  machine.lathe.kludge = "2";
  machine.geometry = kBanjo;
  machine.tolerance.metric = MachineText{"6g", 0};
  // The old text has no newline at its end, so one must be added before the new tables. The new
  // kludge line belongs right after the last key of [lathe], before the blank line and the closing
  // comment.
  const std::string old = "# mine\n[lathe]\nleadscrew = \"8\"  # tpi\n\n# the end";
  EXPECT_EQ(MachineFileText(machine, "m.toml", old),
            "# mine\n[lathe]\nleadscrew = \"8\"  # tpi\nkludge = \"2\"\n\n# the end\n"
            "\n[geometry]\n"
            "module = 1.5\n"
            "stud_to_leadscrew = 110\n"
            "reach = [50, 130.25]\n"
            "stud_keep_out = 12\n"
            "leadscrew_keep_out = 14\n"
            "largest_gear = 127\n"
            "\n[tolerance]\n"
            "metric = \"6g\"\n");
}

// The dial's keys are edited where they stand, a single gear becoming a list.
TEST(MachineFileWriter, EditsTheDialWhereItStands) {
  const std::string old = "[dial]  # on the apron\nteeth = 16  # the gear\nlines = 8\n";
  // In the first case the teeth are unchanged, so the bare 16 stays as written and only lines is
  // edited.
  const std::vector<std::pair<ThreadDial, std::string>> cases = {
      {ThreadDial{{16}, 4}, "[dial]  # on the apron\nteeth = 16  # the gear\nlines = 4\n"},
      {ThreadDial{{15, 16}, 1},
       "[dial]  # on the apron\nteeth = [ 15, 16 ]  # the gear\nlines = 1\n"},
  };
  for (const auto& [dial, expected] : cases) {
    Machine machine;
    machine.dial = dial;
    EXPECT_EQ(MachineFileText(machine, "m.toml", old), expected);
  }
}

// Where the old text is no machine file, or its layout would not take the edit, the
// machine is written anew rather than wrongly.
TEST(MachineFileWriter, WritesAnewOverWhatItCannotEdit) {
  Machine machine;
  machine.lathe.leadscrew = "8";
  machine.lathe.kludge = "2";
  const std::string fresh = MachineFileText(machine, "m.toml");
  // The first text is not TOML and the second gives leadscrew as a number instead of quoted text.
  // The last two are valid TOML, but have no [lathe] header under which kludge could be added.
  for (const char* old :
       {"not = toml = at all", "[lathe]\nleadscrew = 8\n",
        "lathe = { leadscrew = \"4\" }  # inline\n", "lathe.leadscrew = \"4\"  # dotted\n"}) {
    SCOPED_TRACE(old);
    const std::string text = MachineFileText(machine, "m.toml", old);
    // Equality with the fresh text also means that the old comments, such as # inline, are gone.
    EXPECT_EQ(text, fresh);
  }
}

TEST(MachineFileWriter, RefusesWhatNoFileKeepsAndLeavesTheOldFile) {
  const testing::ScratchFolder folder;
  const std::string path = folder.Path("lathe.toml");
  std::ofstream(path) << "# the old file\n";
  Machine badGear;
  badGear.lathe.gears = std::vector<std::string>{"20", " 40"};
  Machine negative;
  negative.geometry = kBanjo;
  negative.geometry->studKeepOut = -1;
  Machine reversed;
  reversed.geometry = kBanjo;
  reversed.geometry->reachMin = 200;
  Machine unevenDial;
  // 8 divides 16 but leaves 7 over from 15, so the message must name the second gear.
  unevenDial.dial = ThreadDial{{16, 15}, 8};
  Machine fourPairs;
  fourPairs.lathe.pairs = 4;
  const std::vector<std::pair<Machine, std::string>> cases = {
      {unevenDial, path + ": [dial] lines: 8 lines do not divide the 15-tooth dial gear"},
      {badGear, path + ": [lathe] gears: gear 2 is ' 40', not a whole number of teeth"},
      {negative, path + ": [geometry] stud_keep_out: must be a length above 0"},
      {reversed, path + ": [geometry] reach: the least is above the greatest"},
      {fourPairs, path + ": [lathe] pairs: must be 1, 2 or 3"},
  };
  for (const auto& [machine, message] : cases) {
    EXPECT_EQ(Fault(machine, path), message);
    // The file is not written again between cases, so each refusal must leave it whole for the
    // next one.
    EXPECT_EQ(Contents(path), "# the old file\n");
  }
  EXPECT_EQ(std::filesystem::directory_iterator(folder.Path(""))->path(), path)
      << "a new file was left behind";
}

TEST(MachineFileWriter, AFailedSaveNamesTheFile) {
  const testing::ScratchFolder folder;
  const std::string missing = folder.Path("none/lathe.toml");
  // An empty Machine holds nothing to refuse, so the error can only come from the save itself,
  // here because the folder none does not exist.
  EXPECT_EQ(Fault(Machine{}, missing), missing + ": Invalid filename");
  // A folder standing at the file's own name makes the save fail in another way, with its own
  // message.
  std::filesystem::create_directory(folder.Path("folder.toml"));
  EXPECT_EQ(Fault(Machine{}, folder.Path("folder.toml")),
            folder.Path("folder.toml") + ": File access denied");
}

}  // namespace
}  // namespace kestrova

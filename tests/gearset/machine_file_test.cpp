#include "gearset/machine_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gearset/machine_setup.h"
#include "tests/support/scratch_folder.h"

namespace kestrova {
namespace {

// The message ParseMachineFile gives for the text, or "" when it reads it.
std::string Fault(const std::string& text) {
  try {
    ParseMachineFile(text, "lathe.toml");
  } catch (const MachineFileError& error) {
    return error.Message();
  }
  return "";
}

constexpr const char* kGeometry =
    "[geometry]\n"
    "module = 1.5\n"
    "stud_to_leadscrew = 110\n"
    "reach = [50, 130]\n"
    "stud_keep_out = 12\n"
    "leadscrew_keep_out = 14\n"
    "largest_gear = 127\n";

// The complete geometry with the line that starts with `key` replaced (or dropped when
// `line` is empty).
std::string GeometryWith(const std::string& key, const std::string& line) {
  std::string text = kGeometry;
  const std::size_t start = text.find("\n" + key) + 1;
  const std::size_t end = text.find('\n', start) + 1;
  return text.replace(start, end - start, line.empty() ? "" : line + "\n");
}

// A box of one lever with `count` positions, all of ratio 1.
std::string ManyPositions(int count) {
  std::string positions;
  std::string ratios;
  for (int n = 0; n < count; ++n) {
    positions += (n > 0 ? ", \"" : "\"") + std::to_string(n) + "\"";
    ratios += n > 0 ? ", 1" : "1";
  }
  return "[gearbox]\nlevers = [{ name = \"r\", positions = [" + positions + "], ratios = [" +
         ratios + "] }]\n";
}

struct FaultCase {
  std::string text;
  std::string message;
};

TEST(MachineFile, EachFaultNamesFileLineAndKey) {
  const std::string lathe = "[lathe]\n";
  const std::string pairsRule =
      "must be the most pairs of gears a train may have: 1 (simple trains), 2 or 3 (with a "
      "second middle stud)";
  const std::vector<FaultCase> cases = {
      {lathe + "leadscrew = 8\n",
       "lathe.toml:2: [lathe] leadscrew: must be a text in quotes, as typed into the window, "
       "e.g. \"8\""},
      {lathe + "leadscrw = \"8\"\n",
       "lathe.toml:2: [lathe] leadscrw: unknown key; [lathe] takes leadscrew, "
       "metric_leadscrew, kludge, max_error, gears, gearset, pairs"},
      {"\n[lath]\n",
       "lathe.toml:2: unknown key lath; a machine file has [lathe], [geometry], [tolerance], "
       "[dial] and [gearbox]"},
      {"[dial]\nteeth = [14, 15, 16]\nlines = 2\n",
       "lathe.toml:3: [dial] lines: 2 lines do not divide the 15-tooth dial gear; its marks "
       "would not be equally spaced in pitches"},
      {"[dial]\nteeth = 16\n", "lathe.toml:1: [dial] needs both teeth and lines"},
      {"[dial]\nlines = 8\n", "lathe.toml:1: [dial] needs both teeth and lines"},
      {"[dial]\nteeth = []\nlines = 8\n",
       "lathe.toml:2: [dial] teeth: must name at least one dial gear"},
      {"[dial]\nteeth = [16, 0]\nlines = 8\n",
       "lathe.toml:2: [dial] teeth: must be a whole number of teeth, or a list of them, from 1 "
       "to 100000"},
      {"[dial]\nteeth = 16\nlines = 8.0\n",
       "lathe.toml:3: [dial] lines: must be a whole number of lines from 1 to 100000"},
      {"[gearbox]\nlevers = [\n  { name = \"range\", positions = [\"A\", \"B\"], ratios = [\"2\"] "
       "},\n]\n",
       "lathe.toml:3: [gearbox] levers: the lever \"range\" has 2 positions and 1 ratios"},
      {"[gearbox]\nlevers = [{ name = \"r\", positions = [\"A\"], ratios = [\"0\"] }]\n",
       "lathe.toml:2: [gearbox] levers: a ratio must be above 0, as \"a/b\" or a decimal in "
       "quotes, e.g. \"9/10\" or \"0.5\""},
      {"[gearbox]\nlevers = [{ name = \"r\", positions = [\"A\"], ratios = [-2] }]\n",
       "lathe.toml:2: [gearbox] levers: a ratio must be above 0, as \"a/b\" or a decimal in "
       "quotes, e.g. \"9/10\" or \"0.5\""},
      {"[gearbox]\nlevers = [{ name = \"r\", positions = [\"A\", \"A\"], ratios = [1, 2] }]\n",
       "lathe.toml:2: [gearbox] levers: the lever \"r\" has the position \"A\" twice"},
      {"[gearbox]\nlevers = [{ name = \"r\", positions = [\"A\"], ratios = [1] },\n"
       "  { name = \"r\", positions = [\"B\"], ratios = [2] }]\n",
       "lathe.toml:3: [gearbox] levers: the lever \"r\" is named twice"},
      {ManyPositions(65), "lathe.toml:2: [gearbox] levers: has more than 64 positions in all"},
      {"[gearbox]\nlevers = [{ name = \"r\", positions = [\"A\"], ratio = [1] }]\n",
       "lathe.toml:2: [gearbox] levers: unknown key ratio; a lever takes name, positions and "
       "ratios"},
      {"[gearbox]\nlevers = [{ name = \"r\", positions = [\"A\"], ratios = "
       "[\"1/18446744073709551615\"] },\n"
       "  { name = \"s\", positions = [\"B\"], ratios = [\"1/3\"] }]\n",
       "lathe.toml:3: [gearbox] levers: the setting A B has a ratio too large to hold"},
      {"[gearbox]\n", "lathe.toml:1: [gearbox] needs levers"},
      {"[dial]\nteeth = 16\nmarks = 8\n",
       "lathe.toml:3: [dial] marks: unknown key; [dial] takes teeth and lines"},
      {"[tolerance]\nmetric = 6\n",
       "lathe.toml:2: [tolerance] metric: must be a class in quotes, e.g. \"6g\" or \"2A\""},
      {"[tolerance]\nunified = \"2A\"\ninch = \"2A\"\n",
       "lathe.toml:3: [tolerance] inch: unknown key; [tolerance] takes metric, unified and "
       "lead_share"},
      {"[tolerance]\nlead_share = 0\n",
       "lathe.toml:2: [tolerance] lead_share: must be a number of percent above 0 and at most "
       "100, e.g. 50"},
      {"[tolerance]\nlead_share = 100.5\n",
       "lathe.toml:2: [tolerance] lead_share: must be a number of percent above 0 and at most "
       "100, e.g. 50"},
      {"[tolerance]\nlead_share = \"50\"\n",
       "lathe.toml:2: [tolerance] lead_share: must be a number of percent above 0 and at most "
       "100, e.g. 50"},
      {"[tolerance]\nlead_share = nan\n",
       "lathe.toml:2: [tolerance] lead_share: must be a number of percent above 0 and at most "
       "100, e.g. 50"},
      {"lathe = 3\n", "lathe.toml:1: lathe must be a table"},
      {lathe + "metric_leadscrew = \"yes\"\n",
       "lathe.toml:2: [lathe] metric_leadscrew: must be true or false"},
      {lathe + "gears = \"20,30\"\n",
       "lathe.toml:2: [lathe] gears: must be a list of teeth, e.g. [20, 40, 60]"},
      {lathe + "gears = [20, 30.5]\n",
       "lathe.toml:2: [lathe] gears: must be a list of whole numbers of teeth"},
      {lathe + "gears = [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]\n",
       "lathe.toml:2: [lathe] gears: has more than 24 gears"},
      {lathe + "gears = [20]\ngearset = \"k.txt\"\n",
       "lathe.toml:1: [lathe] gives both gears and gearset; give one"},
      {lathe + "gearset = \"\"\n", "lathe.toml:2: [lathe] gearset: must name a gearset file"},
      {lathe + "pairs = 0\n", "lathe.toml:2: [lathe] pairs: " + pairsRule},
      {lathe + "pairs = 4\n", "lathe.toml:2: [lathe] pairs: " + pairsRule},
      {lathe + "\npairs = 3.0\n", "lathe.toml:3: [lathe] pairs: " + pairsRule},
      {lathe + "pairs = \"3\"\n", "lathe.toml:2: [lathe] pairs: " + pairsRule},
      {GeometryWith("reach", ""), "lathe.toml:1: [geometry] is missing reach; give all or none"},
      {"[geometry]\nmodule = 1\n",
       "lathe.toml:1: [geometry] is missing stud_to_leadscrew, reach, stud_keep_out, "
       "leadscrew_keep_out, largest_gear; give all or none"},
      {"[geometry]\nlargest_gear = 80\n",
       "lathe.toml:1: [geometry] is missing module or diametral_pitch, stud_to_leadscrew, reach, "
       "stud_keep_out, leadscrew_keep_out; give all or none"},
      {GeometryWith("module", "module = 1.5\ndiametral_pitch = 16"),
       "lathe.toml:3: [geometry] diametral_pitch: give module or diametral_pitch, not both"},
      {GeometryWith("module", "module = 0"), "lathe.toml:2: [geometry] module: must be above 0"},
      {GeometryWith("module", "module = \"1.5\""),
       "lathe.toml:2: [geometry] module: must be a number of mm"},
      {GeometryWith("module", "module = inf"),
       "lathe.toml:2: [geometry] module: must be a finite number"},
      // toml++ gives no double for a whole number a double cannot hold.
      {GeometryWith("module", "module = 9007199254740993"),
       "lathe.toml:2: [geometry] module: is a whole number beyond 2^53, out of range"},
      {GeometryWith("module", "diametral_pitch = 5e-324"),
       "lathe.toml:2: [geometry] diametral_pitch: is so small that its module, 25.4 / "
       "diametral_pitch, is beyond any number"},
      {GeometryWith("stud_to", "stud_to_leadscrew = -110"),
       "lathe.toml:3: [geometry] stud_to_leadscrew: must be above 0"},
      {GeometryWith("stud_keep", "stud_keep_out = 0"),
       "lathe.toml:5: [geometry] stud_keep_out: must be above 0"},
      {GeometryWith("reach", "reach = [130, 50]"),
       "lathe.toml:4: [geometry] reach: the least reach is above the greatest"},
      {GeometryWith("reach", "reach = [50]"),
       "lathe.toml:4: [geometry] reach: must be [least, greatest] in mm, e.g. [50, 110]"},
      {GeometryWith("reach", "reach = [50, \"x\"]"),
       "lathe.toml:4: [geometry] reach: must be a number of mm"},
      {GeometryWith("largest", "largest_gear = 127.0"),
       "lathe.toml:7: [geometry] largest_gear: must be a whole number of teeth"},
      {GeometryWith("largest", "largest_gear = 0"),
       "lathe.toml:7: [geometry] largest_gear: must be above 0"},
      {GeometryWith("largest", "largest_gear = 100001"),
       "lathe.toml:7: [geometry] largest_gear: must be at most 100000"},
      {GeometryWith("largest", "largest = 127"),
       "lathe.toml:7: [geometry] largest: unknown key; [geometry] takes module, diametral_pitch, "
       "stud_to_leadscrew, reach, stud_keep_out, leadscrew_keep_out, largest_gear, "
       "smallest_gear"},
      {std::string(kGeometry) + "smallest_gear = -1\n",
       "lathe.toml:8: [geometry] smallest_gear: must be a whole number of teeth, or 0"},
      {std::string(kGeometry) + "smallest_gear = 18.0\n",
       "lathe.toml:8: [geometry] smallest_gear: must be a whole number of teeth, or 0"},
      {"[geometry]\nsmallest_gear = 128\n" + std::string(kGeometry).substr(11),
       "lathe.toml:2: [geometry] smallest_gear: must not be above largest_gear"},
      {"[geometry]\nsmallest_gear = 18\n",
       "lathe.toml:1: [geometry] is missing module or diametral_pitch, stud_to_leadscrew, reach, "
       "stud_keep_out, leadscrew_keep_out, largest_gear; give all or none"},
  };
  for (const FaultCase& each : cases) EXPECT_EQ(Fault(each.text), each.message) << each.text;
}

// The TOML reader mishandles some characters wherever they stand; others it takes.
TEST(MachineFile, CharactersTheReaderMishandlesAreRefused) {
  const Machine machine = ParseMachineFile(
      "# 変速 (U+5909), ‰ (U+2030)\n[lathe]\ngearset = \"歯車.txt\"\n", "lathe.toml");
  EXPECT_EQ(machine.lathe.gearsetPath, "歯車.txt");
  const std::string refused =
      ": the TOML reader cannot take the characters U+00A1 to U+0499, U+2C5E to U+2FFF, "
      "U+3001 to U+3057 and U+FB26 to U+FEFE, not even in a comment";
  for (const auto& [text, line] : std::vector<std::pair<std::string, int>>{
           {"# Wechselräder\n", 1},
           {"[lathe]\nleadscrew = \"8\" ¡\n", 2},         // U+00A1, the first
           {"lathe\xD2\x99 = 2\n", 1},                    // U+0499, the last of the first
           {"[lathe]\n\n# \xE2\xB1\x9E\n", 3},            // U+2C5E
           {"# 、\n", 1},                                 // U+3001
           {"[lathe]\nkludge = '\xEF\xBB\xBE'\n", 2}}) {  // U+FEFE
    EXPECT_EQ(Fault(text), "lathe.toml:" + std::to_string(line) + refused) << text;
  }
  for (const std::string text : {"# \xD2\x9A\n", "# \xE3\x81\x98\n", "# \xEF\xBB\xBF\n",
                                 "# \xE3\x80\x80\n", "# \xC2\xA0\n"}) {
    EXPECT_EQ(Fault(text), "") << text;  // U+049A, U+3058, U+FEFF, U+3000, U+00A0
  }
}

TEST(MachineFile, SyntaxErrorNamesFileAndLine) {
  const std::string fault = Fault("[lathe]\nleadscrew = \"8\n");
  EXPECT_EQ(fault.rfind("lathe.toml:2: ", 0), 0u) << fault;
}

TEST(MachineFile, ReadsEveryValue) {
  const Machine machine = ParseMachineFile(
      "[lathe]\nleadscrew = \"2,5\"\nmetric_leadscrew = true\nkludge = \"\"\n"
      "max_error = \"0.5\"\ngears = [20, 0, 127]\n"
      "[geometry]\ndiametral_pitch = 16\nstud_to_leadscrew = 95.5\nreach = [40, 40]\n"
      "stud_keep_out = 10\nleadscrew_keep_out = 11\nlargest_gear = 100\nsmallest_gear = 100\n",
      "lathe.toml");
  const MachineLathe lathe{"2,5", true, "", "0.5", std::vector<std::string>{"20", "0", "127"}, {}};
  EXPECT_EQ(machine.lathe, lathe);
  EXPECT_EQ(machine.geometry, (Geometry{25.4 / 16, 95.5, 40, 40, 10, 11, 100, 100}));
  EXPECT_EQ(machine.diametralPitch, 16.0);
  EXPECT_EQ(ParseMachineFile("", "lathe.toml"), Machine{});
  // Only the programs that judge by them know the classes: the file keeps the text and its
  // line for their message.
  const MachineTolerance tolerance =
      ParseMachineFile("[tolerance]\nunified = \"3B\"\n\nmetric = \"6k\"\n", "lathe.toml")
          .tolerance;
  EXPECT_EQ(tolerance.metric, (MachineText{"6k", 4}));
  EXPECT_EQ(tolerance.unified, (MachineText{"3B", 2}));
  EXPECT_EQ(ParseMachineFile("[dial]\nlines = 8\nteeth = 16\n", "lathe.toml").dial,
            (ThreadDial{{16}, 8}));
  EXPECT_EQ(ParseMachineFile("[dial]\nteeth = [14, 16]\nlines = 2\n", "lathe.toml").dial,
            (ThreadDial{{14, 16}, 2}));
  // Ratios as fractions, decimals or whole numbers, each kept exactly in lowest terms.
  EXPECT_EQ(ParseMachineFile("[gearbox]\nlevers = [{ name = \"t\", positions = [\"1\", \"2\", "
                             "\"3\"], ratios = [\"18/20\", \"0.5\", 3] }]\n",
                             "lathe.toml")
                .gearbox,
            (Gearbox{{{"t", {"1", "2", "3"}, {{9, 10}, {1, 2}, {3, 1}}}}}));
  EXPECT_TRUE(ParseMachineFile(ManyPositions(64), "lathe.toml").gearbox.levers.size() == 1);
  EXPECT_FALSE(tolerance.leadSharePercent);
  // The lead share is a number, whole or not, at most 100.
  for (const auto& [text, percent] :
       {std::pair{"lead_share = 100", 100.0}, std::pair{"lead_share = 37.5", 37.5}}) {
    EXPECT_EQ(ParseMachineFile("[tolerance]\n" + std::string(text) + "\n", "lathe.toml")
                  .tolerance.leadSharePercent,
              percent);
  }
}

TEST(MachineFile, PairsReachTheSetUpAndTwoWhereAbsent) {
  for (const int pairs : {1, 2, 3}) {
    const Machine machine =
        ParseMachineFile("[lathe]\npairs = " + std::to_string(pairs) + "\n", "lathe.toml");
    EXPECT_EQ(machine.lathe.pairs, pairs);
    EXPECT_EQ(SetUpMachine(machine).Pairs(), pairs);
  }
  const LatheSetUp absent = SetUpMachine(ParseMachineFile("[lathe]\n", "lathe.toml"));
  EXPECT_FALSE(absent.pairs);
  EXPECT_EQ(absent.Pairs(), 2);
}

TEST(MachineFile, GearsetIsFoundBesideTheMachineFile) {
  const auto gearset = [](const std::string& path, const std::string& name) {
    return ParseMachineFile("[lathe]\ngearset = \"" + name + "\"\n", path).lathe.gearsetPath;
  };
  EXPECT_EQ(gearset("/etc/lathes/myford.toml", "gears.txt"), "/etc/lathes/gears.txt");
  EXPECT_EQ(gearset("myford.toml", "gears.txt"), "gears.txt");
  EXPECT_EQ(gearset("lathes/myford.toml", "/home/gears.txt"), "/home/gears.txt");
}

TEST(MachineFile, ExampleLoads) {
  const Machine machine = ReadMachineFile(KESTROVA_EXAMPLE_MACHINE_FILE);
  ASSERT_TRUE(machine.geometry.has_value());
  EXPECT_EQ(machine.geometry->module, 1.5);
  EXPECT_EQ(machine.lathe.leadscrew, "8");
  ASSERT_TRUE(machine.lathe.gears.has_value());
  EXPECT_EQ(machine.lathe.gears->back(), "127");
}

// Nothing but a regular file is read, and nothing is waited for.
TEST(MachineFile, ReadsOnlyARegularFileOfSensibleSize) {
  const testing::ScratchFolder folder;
  const std::string fifo = folder.Path("fifo.toml");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto fault = [](const std::string& path) {
    try {
      ReadMachineFile(path);
    } catch (const MachineFileError& error) {
      return error.Message();
    }
    return std::string();
  };
  EXPECT_EQ(fault(fifo), fifo + ": File access denied");
  EXPECT_EQ(fault(folder.Path("")), folder.Path("") + ": File access denied");
  EXPECT_EQ(fault(folder.Path("none.toml")), folder.Path("none.toml") + ": File not found");
  const std::string large = folder.Path("large.toml");
  std::ofstream(large) << "# " << std::string(kMachineFileMaxBytes, 'x') << "\n";
  EXPECT_EQ(fault(large), large + ": larger than 64 KiB, which is no machine file");
}

// An entry or gearset of the file that the calculation could not take is reported at the
// key that gave it, in the window's order of entries.
TEST(MachineSetUp, EachFaultNamesFileLineAndKey) {
  const testing::ScratchFolder folder;
  const std::string machine = folder.Path("lathe.toml");
  const std::string gearset = folder.Path("kestrova.txt");
  mkfifo(folder.Path("fifo.txt").c_str(), 0600);
  std::filesystem::create_directory(folder.Path("folder.txt"));
  std::filesystem::create_symlink("loop.txt", folder.Path("loop.txt"));
  std::ofstream(folder.Path("text.txt")) << "20\r\nvm\n\r\n";
  const auto fault = [&machine](const std::string& text) {
    std::ofstream(machine) << "[lathe]\n" << text;
    try {
      CheckMachineEntries(SetUpMachine(ReadMachineFile(machine)), '.');
    } catch (const MachineFileError& error) {
      return error.Message();
    }
    return std::string("no fault");
  };
  const std::string at = machine + ":2: [lathe] ";
  const std::vector<FaultCase> cases = {
      {"gearset = \"none.txt\"\n", at + "gearset: " + folder.Path("none.txt") + ": File not found"},
      {"gearset = \"fifo.txt\"\n",
       at + "gearset: " + folder.Path("fifo.txt") + ": File access denied"},
      {"gearset = \"folder.txt\"\n",
       at + "gearset: " + folder.Path("folder.txt") + ": File access denied"},
      {"gearset = \"loop.txt\"\n", at + "gearset: " + folder.Path("loop.txt") +
                                       ": I/O error 40: too many levels of symbolic links"},
      {"gearset = \"text.txt\"\n", at + "gearset: " + folder.Path("text.txt") +
                                       ": gear 2: 'vm\n' is not a valid integer value"},
      {"gears = [20, 2147483648]\n",
       at + "gears: gear 2: '2147483648' is not a valid integer value"},
      {"kludge = \"0\"\n", at + "kludge: must not be 0"},
      {"leadscrew = \"1e-400\"\n", at + "leadscrew: must not be 0"},
      {"leadscrew = \"8,\"\n", at + "leadscrew: '8,' is not a valid floating point value"},
      {"max_error = \"x\"\n", at + "max_error: 'x' is not a valid floating point value"},
      // The first entry in the window's order is the one reported.
      {"max_error = \"x\"\nkludge = \"0\"\n", machine + ":3: [lathe] kludge: must not be 0"},
      {"leadscrew = \"8\"\nkludge = \"0.5\"\ngears = [20, 40]\n", "no fault"},
  };
  for (const FaultCase& each : cases) EXPECT_EQ(fault(each.text), each.message) << each.text;
}

}  // namespace
}  // namespace kestrova

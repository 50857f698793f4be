#include "gearset/machine_file_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace kestrova {
namespace {

std::string Contents(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// The message WriteMachineFile gives, or "" when it writes the file.
std::string Fault(const Machine& machine, const std::string& path) {
  try {
    WriteMachineFile(machine, path);
  } catch (const MachineFileError& error) {
    return error.Message();
  }
  return "";
}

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
  byPitch.module = 25.4 / 16;
  Geometry awkward = kBanjo;
  awkward.module = 0.1 + 0.2;  // no short decimal reads back as it
  awkward.reachMin = awkward.reachMax = 1e-7;
  const auto machine = [](MachineLathe lathe, std::optional<Geometry> geometry = std::nullopt,
                          std::optional<double> diametralPitch = std::nullopt,
                          MachineTolerance tolerance = {}) {
    return Machine{std::move(lathe), geometry, diametralPitch, std::move(tolerance)};
  };
  const auto gears = [](std::vector<std::string> teeth) { return std::optional(std::move(teeth)); };
  const std::vector<RoundTrip> cases = {
      {"nothing given", {}},
      {"lathe, no geometry", machine({"8", false, "1", "1", gears({"20", "0", "127"}), {}})},
      {"module", machine({"1.5", true, "2", "0.5", gears({"20", "40"}), {}}, kBanjo)},
      {"diametral pitch", machine({"8", {}, {}, {}, {}, {}}, byPitch, 16)},
      {"gearset beside the file",
       machine({{}, {}, {}, {}, {}, folder.Path("kestrova.txt")}, awkward)},
      {"gearset in a folder below", machine({{}, {}, {}, {}, {}, folder.Path("gears/old.txt")})},
      {"gearset elsewhere", machine({{}, {}, {}, {}, {}, "/usr/share/lathes/gears.txt"})},
      // A class's line is the one it is written on: the table's first after [lathe]'s key.
      {"tolerance classes", machine({"8", {}, {}, {}, {}, {}}, std::nullopt, std::nullopt,
                                    {MachineText{"6H", 7}, MachineText{"3A", 8}})},
      {"one dial gear",
       [] {
         Machine withDial;
         withDial.dial = ThreadDial{{16}, 8};
         return withDial;
       }()},
      {"several dial gears",
       [&] {
         Machine withDial = machine({"8", {}, {}, {}, {}, {}}, kBanjo);
         withDial.dial = ThreadDial{{14, 15, 16}, 1};
         return withDial;
       }()},
      {"texts to escape", machine({"2,5", {}, "\"1\"\\ \t", "é ÿ 、 ok", gears({}), {}})},
  };
  for (const RoundTrip& trip : cases) {
    SCOPED_TRACE(trip.name);
    ASSERT_EQ(Fault(trip.machine, path), "");
    EXPECT_EQ(ReadMachineFile(path), trip.machine) << Contents(path);
  }
}

TEST(MachineFileWriter, WritesTheTablesInTheWindowsOrder) {
  const Machine machine{{"8", false, "1", "1", std::vector<std::string>{"20", "127"}, {}},
                        kBanjo,
                        {},
                        {MachineText{"6g", 0}, std::nullopt}};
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
            "metric = \"6g\"\n");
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
  unevenDial.dial = ThreadDial{{16, 15}, 8};
  const std::vector<std::pair<Machine, std::string>> cases = {
      {unevenDial, path + ": [dial] lines: 8 lines do not divide the 15-tooth dial gear"},
      {badGear, path + ": [lathe] gears: gear 2 is ' 40', not a whole number of teeth"},
      {negative, path + ": [geometry] stud_keep_out: must be a length above 0"},
      {reversed, path + ": [geometry] reach: the least is above the greatest"},
  };
  for (const auto& [machine, message] : cases) {
    EXPECT_EQ(Fault(machine, path), message);
    EXPECT_EQ(Contents(path), "# the old file\n");
  }
  EXPECT_EQ(std::filesystem::directory_iterator(folder.Path(""))->path(), path)
      << "a new file was left behind";
}

TEST(MachineFileWriter, AFailedSaveNamesTheFile) {
  const testing::ScratchFolder folder;
  const std::string missing = folder.Path("none/lathe.toml");
  EXPECT_EQ(Fault(Machine{}, missing), missing + ": Invalid filename");
  std::filesystem::create_directory(folder.Path("folder.toml"));
  EXPECT_EQ(Fault(Machine{}, folder.Path("folder.toml")),
            folder.Path("folder.toml") + ": File access denied");
}

}  // namespace
}  // namespace kestrova

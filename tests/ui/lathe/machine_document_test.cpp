// The machine file's parts the window has no entries for: kept from the file opened and
// written again on save, and the gearset file it named named again only while the gear
// entries still hold that file's texts.
#include "ui/lathe/machine_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kestrova::lathe {
namespace {

class MachineDocumentTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("machine_document_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream gearset(folder_ / "gears.txt");
    for (std::size_t slot = 0; slot < gears_.size(); ++slot) {
      gears_[slot] = slot < 3 ? std::to_string(20 + 4 * slot) : "";
      gearset << gears_[slot] << "\r\n";
    }
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // A machine file's set-up that named the gearset file by a path relative to the
  // working folder, as SetUpMachine gives it.
  LatheSetUp SetUpNamingGearset() const {
    LatheSetUp setUp;
    setUp.gearsetPath =
        std::filesystem::relative(folder_ / "gears.txt", std::filesystem::current_path()).string();
    setUp.tolerance.metric = MachineText{"4g", 1};
    setUp.dial = ThreadDial{{16}, 4};
    setUp.pairs = 3;
    return setUp;
  }

  std::filesystem::path folder_;
  std::array<std::string, kGearCount> gears_;
};

TEST_F(MachineDocumentTest, KeepsWhatTheFileGaveForTheSave) {
  MachineDocument document;
  const LatheSetUp setUp = SetUpNamingGearset();
  document.Take(setUp, {});
  ASSERT_TRUE(document.Dial().has_value());
  const Machine saved = document.Completed({}, gears_);
  EXPECT_EQ(saved.tolerance.metric->text, "4g");
  EXPECT_EQ(saved.dial, setUp.dial);
  EXPECT_EQ(saved.lathe.pairs, 3);
}

TEST_F(MachineDocumentTest, NamesTheGearsetOnlyWhileTheEntriesHoldIt) {
  const struct {
    const char* name;
    bool edited;
    bool forgotten;
    bool named;
  } cases[] = {
      {"entries as the file", false, false, true},
      {"an entry edited", true, false, false},
      {"another gearset opened", false, true, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    MachineDocument document;
    document.Take(SetUpNamingGearset(), {});
    std::array<std::string, kGearCount> entries = gears_;
    if (test.edited) entries[0] = "21";
    if (test.forgotten) document.ForgetGearset();
    Machine machine;
    machine.lathe.gears = std::vector<std::string>{"20", "24", "28"};
    const Machine saved = document.Completed(machine, entries);
    EXPECT_EQ(saved.lathe.gearsetPath.has_value(), test.named);
    EXPECT_EQ(saved.lathe.gears.has_value(), !test.named);
    if (test.named) {
      EXPECT_EQ(*saved.lathe.gearsetPath, (folder_ / "gears.txt").string());
    }
  }
}

TEST_F(MachineDocumentTest, TheGearsetIsFoundFromTheFolderAtOpening) {
  MachineDocument document;
  document.Take(SetUpNamingGearset(), {});
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  const Machine saved = document.Completed({}, gears_);
  std::filesystem::current_path(before);
  ASSERT_TRUE(saved.lathe.gearsetPath.has_value());
  EXPECT_EQ(*saved.lathe.gearsetPath, (folder_ / "gears.txt").string());
}

}  // namespace
}  // namespace kestrova::lathe

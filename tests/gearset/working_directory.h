#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "gearset/gearset_file.h"

namespace kestrova {

// Runs each test in a fresh, empty working directory of its own, since the gearset file
// always lives in the working directory.
class InWorkingDirectory : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::filesystem::path previous_;
  std::filesystem::path directory_;
};

// The window's initial entries, and the exact file Save makes of them.
extern const GearsetTexts kInitialEntries;
extern const std::string_view kInitialFile;

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// Names in the folder, sorted.
std::vector<std::string> DirectoryNames(const std::filesystem::path& folder = ".");

// What the working directory holds: the name, type, permission bits and bytes of every
// entry, and the same one level of folders below.
std::string Snapshot(const std::filesystem::path& folder = ".");

// The permission bits of the file at `path`, set-id and sticky bits included.
mode_t ModeOf(const std::filesystem::path& path);

// Loads `path` and returns the texts handed over, in order; checks that they come for
// slots 1, 2, 3 and so on. Stops at the first error, which it keeps in `error`.
struct Loaded {
  std::vector<std::string> texts;
  std::string error;  // empty when the load succeeded
  int errorCode = 0;
};
Loaded LoadAll(FileLayer& files, std::string_view path = GearsetFile);
Loaded LoadAll(std::string_view path = GearsetFile);

// `leading` followed by empty texts up to 24.
std::vector<std::string> Padded(std::vector<std::string> leading);

}  // namespace kestrova

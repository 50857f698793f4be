#include "tests/gearset/working_directory.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "gearset/file_layer.h"

namespace kestrova {

const GearsetTexts kInitialEntries = {"32", "36", "44", "48", "50", "60", "80", "80",
                                      "32", "0",  "0",  "0",  "0",  "0",  "0",  "0",
                                      "0",  "0",  "0",  "0",  "0",  "0",  "0",  "0"};

const std::string_view kInitialFile =
    "32\r\n36\r\n44\r\n48\r\n50\r\n60\r\n80\r\n80\r\n32\r\n"
    "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
    " \r\n"
    "Saved gearset for Kestrova program,\r\n"
    "First line is gear 1, last line is gear 24\r\n";

void InWorkingDirectory::SetUp() {
  previous_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "gearset-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  std::filesystem::current_path(directory_);
}

void InWorkingDirectory::TearDown() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(directory_);
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

std::vector<std::string> DirectoryNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info;
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::string Snapshot(const std::filesystem::path& folder) {
  std::string snapshot;
  for (const std::string& name : DirectoryNames(folder)) {
    const auto path = folder / name;
    snapshot += name;
    if (std::filesystem::is_symlink(path)) {
      snapshot += " -> " + std::filesystem::read_symlink(path).string();
    } else if (std::filesystem::is_regular_file(path)) {
      snapshot += " " + std::to_string(ModeOf(path)) + ": " + ReadBytes(path);
    } else if (std::filesystem::is_directory(path) && folder == ".") {
      snapshot += " { " + Snapshot(path) + "}";
    }
    snapshot += "\n";
  }
  return snapshot;
}

Loaded LoadAll(FileLayer& files, std::string_view path) {
  Loaded loaded;
  try {
    LoadGearset(
        [&](int slot, std::string text) {
          EXPECT_EQ(slot, std::ssize(loaded.texts) + 1);
          loaded.texts.push_back(std::move(text));
        },
        path, files);
  } catch (const EInOutError& e) {
    loaded.error = e.Message();
    loaded.errorCode = e.ErrorCode();
  }
  return loaded;
}

Loaded LoadAll(std::string_view path) {
  PosixFileLayer files;
  return LoadAll(files, path);
}

std::vector<std::string> Padded(std::vector<std::string> leading) {
  leading.resize(kGearsetEntries);
  return leading;
}

}  // namespace kestrova

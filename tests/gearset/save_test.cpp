#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/gearset/working_directory.h"

namespace kestrova {
namespace {

using SaveTest = InWorkingDirectory;

std::string SavedError(const GearsetTexts& texts) {
  try {
    SaveGearset(texts);
  } catch (const EInOutError& e) {
    return std::to_string(e.ErrorCode()) + " " + e.Message();
  }
  return "";
}

// The file Save makes of these lines: each ended by CR LF, then the three closing lines.
std::string FileOf(const GearsetTexts& lines) {
  std::string file;
  for (const std::string& line : lines) file += line + "\r\n";
  return file += kInitialFile.substr(kInitialFile.find(" \r\n"));
}

mode_t ModeOf(const char* path) {
  struct stat info;
  EXPECT_EQ(stat(path, &info), 0);
  return info.st_mode & 07777;
}

TEST_F(SaveTest, InitialEntriesMakeThe165ByteFile) {
  SaveGearset(kInitialEntries);
  EXPECT_EQ(kInitialFile.size(), 165u);
  EXPECT_EQ(ReadBytes("kestrova.txt"), kInitialFile);
  EXPECT_EQ(LoadAll().texts,
            std::vector<std::string>(kInitialEntries.begin(), kInitialEntries.end()));
}

// A box's text as it goes to disk and as it comes back. Each case is put in g1 and in
// g24, the other boxes keeping the initial entries.
struct BoxCase {
  const char* name;
  std::string box;
  std::string line;  // bytes of the line in the file
  std::string loaded;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveBoxTest : public InWorkingDirectory, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(SaveBoxTest, GoesToDiskUnchangedAndComesBackCut) {
  const BoxCase& c = GetParam();
  GearsetTexts texts = kInitialEntries;
  texts.front() = texts.back() = c.box;
  SaveGearset(texts);

  GearsetTexts lines = kInitialEntries;
  lines.front() = lines.back() = c.line;
  EXPECT_EQ(ReadBytes("kestrova.txt"), FileOf(lines));

  std::vector<std::string> expected(kInitialEntries.begin(), kInitialEntries.end());
  expected.front() = expected.back() = c.loaded;
  EXPECT_EQ(LoadAll().texts, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SaveBoxTest,
    ::testing::Values(BoxCase{"Empty", "", "", ""}, BoxCase{"Spaces", " 32 ", " 32 ", " 32 "},
                      BoxCase{"SignsAndLetters", "-4x,5", "-4x,5", "-4x,5"},
                      BoxCase{"TenDigits", "1234567890", "1234567890", "1234567890"},
                      BoxCase{"FourteenDigits", "12345678901234", "12345678901234", "1234567890"},
                      BoxCase{"Latin1", "\u00e9\u00ff", "\xe9\xff", "\u00e9\u00ff"},
                      BoxCase{"OutsideLatin1", "\u20ac5", "?5", "?5"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveTest, AllBoxesEmptyRoundTrip) {
  SaveGearset(GearsetTexts{});
  EXPECT_EQ(ReadBytes("kestrova.txt"), FileOf(GearsetTexts{}));
  EXPECT_EQ(LoadAll().texts, Padded({}));
}

TEST_F(SaveTest, OverALongerFileLeavesNoneOfItsBytes) {
  WriteBytes("kestrova.txt", std::string(10000, 'X'));
  SaveGearset(kInitialEntries);
  EXPECT_EQ(ReadBytes("kestrova.txt"), kInitialFile);
}

TEST_F(SaveTest, KeepsTheOldFilesPermissionBits) {
  WriteBytes("kestrova.txt", "old");
  ASSERT_EQ(chmod("kestrova.txt", 0604), 0);
  SaveGearset(kInitialEntries);
  EXPECT_EQ(ModeOf("kestrova.txt"), 0604u);
}

TEST_F(SaveTest, NewFileGetsTheUsualModeLessTheUmask) {
  const mode_t mask = umask(027);
  SaveGearset(kInitialEntries);
  umask(mask);
  EXPECT_EQ(ModeOf("kestrova.txt"), 0640u);
}

// Tests run as root, who may write any file: the refusal must come from the missing
// write bits themselves.
TEST_F(SaveTest, FileWithoutWriteBitsIsRefusedAndKept) {
  WriteBytes("kestrova.txt", "40\r\n");
  ASSERT_EQ(chmod("kestrova.txt", 0444), 0);
  EXPECT_EQ(SavedError(kInitialEntries), "5 File access denied");
  EXPECT_EQ(ReadBytes("kestrova.txt"), "40\r\n");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"kestrova.txt"});
}

TEST_F(SaveTest, DirectoryOfThatNameIsRefused) {
  std::filesystem::create_directory("kestrova.txt");
  EXPECT_EQ(SavedError(kInitialEntries), "5 File access denied");
  EXPECT_TRUE(std::filesystem::is_directory("kestrova.txt"));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"kestrova.txt"});
}

TEST_F(SaveTest, RemovedWorkingDirectoryIsAnInvalidFilename) {
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove("../gone");
  EXPECT_EQ(SavedError(kInitialEntries), "3 Invalid filename");
}

}  // namespace
}  // namespace kestrova

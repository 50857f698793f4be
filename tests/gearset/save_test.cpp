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
                      // Only Load can put a line feed into a box: to a file, it is an
                      // ordinary character.
                      BoxCase{"LineFeed", "4\n5", "4\n5", "4\n5"}),
    [](const auto& info) { return info.param.name; });

// A box whose text the file cannot give back as it is: a character outside Latin-1 would
// come back as another one, a CR would end the line early and a byte 26 the whole data,
// emptying every later box; a text longer than a box holds would make a file too long to
// load. Save names the box and keeps the old file.
struct UnkeptCase {
  const char* name;
  std::string box;
  const char* error = "84 Gear 3 holds a character the gearset file cannot keep";
};

void PrintTo(const UnkeptCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveUnkeptTextTest : public InWorkingDirectory,
                           public ::testing::WithParamInterface<UnkeptCase> {};

TEST_P(SaveUnkeptTextTest, IsRefusedNamingTheBox) {
  WriteBytes("kestrova.txt", "old");
  GearsetTexts texts = kInitialEntries;
  texts[2] = GetParam().box;
  EXPECT_EQ(SavedError(texts), GetParam().error);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"kestrova.txt"});
  EXPECT_EQ(ReadBytes("kestrova.txt"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, SaveUnkeptTextTest,
    ::testing::Values(UnkeptCase{"CtrlZ", "44\x1a"}, UnkeptCase{"CarriageReturn", "44\r55"},
                      UnkeptCase{"EuroSign", "\u20ac5"}, UnkeptCase{"LineSeparator", "4\u20285"},
                      UnkeptCase{"FullwidthDigit", "\uff14"}, UnkeptCase{"BrokenUtf8", "4\xc3"}),
    [](const auto& info) { return info.param.name; });

// Characters, not UTF-8 bytes, count against what a box holds.
TEST_F(SaveTest, LongestTextsABoxHoldsRoundTrip) {
  std::string longest;
  for (int n = 0; n < kGearsetLongestText; ++n) longest += "\u00e9";
  GearsetTexts texts;
  texts.fill(longest);
  SaveGearset(texts);
  EXPECT_EQ(LoadAll().texts, std::vector<std::string>(kGearsetEntries, longest.substr(0, 20)));
}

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

// Only the read and write bits of the old file carry over.
struct ModeCase {
  const char* name;
  mode_t old;
  mode_t kept;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveModeTest : public InWorkingDirectory, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SaveModeTest, KeepsOnlyTheOldReadAndWriteBits) {
  const ModeCase& c = GetParam();
  WriteBytes("kestrova.txt", "old");
  ASSERT_EQ(chmod("kestrova.txt", c.old), 0);
  SaveGearset(kInitialEntries);
  EXPECT_EQ(ModeOf("kestrova.txt"), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveModeTest,
                         ::testing::Values(ModeCase{"ReadWrite", 0604, 0604},
                                           ModeCase{"Executable", 0775, 0664},
                                           ModeCase{"SetUserId", 04755, 0644},
                                           ModeCase{"SetGroupId", 02664, 0664},
                                           ModeCase{"Sticky", 01666, 0666}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SaveTest, NewFileGetsTheUsualModeLessTheUmask) {
  const mode_t mask = umask(027);
  SaveGearset(kInitialEntries);
  umask(mask);
  EXPECT_EQ(ModeOf("kestrova.txt"), 0640u);
}

// A link to a regular file stays; the file it leads to is replaced, by a new file made
// beside that file, with that file's read and write bits.
TEST_F(SaveTest, ThroughLinksReplacesTheFileTheyLeadTo) {
  std::filesystem::create_directories("lathe/gears");
  WriteBytes("lathe/gears/real.txt", "old");
  ASSERT_EQ(chmod("lathe/gears/real.txt", 04640), 0);
  std::filesystem::create_symlink("gears/real.txt", "lathe/current.txt");
  std::filesystem::create_symlink("lathe/current.txt", "kestrova.txt");
  SaveGearset(kInitialEntries);
  EXPECT_EQ(ReadBytes("lathe/gears/real.txt"), kInitialFile);
  EXPECT_EQ(ModeOf("lathe/gears/real.txt"), 0640u);
  EXPECT_EQ(std::filesystem::read_symlink("kestrova.txt"), "lathe/current.txt");
  EXPECT_EQ(std::filesystem::read_symlink("lathe/current.txt"), "gears/real.txt");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"kestrova.txt", "lathe"}));
  EXPECT_EQ(DirectoryNames("lathe/gears"), std::vector<std::string>{"real.txt"});
}

// Save refused: nothing in the folder changes, and no new file is left behind.
struct RefusedCase {
  const char* name;
  void (*makeIt)();
  const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveRefusedTest : public InWorkingDirectory,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SaveRefusedTest, ChangesNothing) {
  const RefusedCase& c = GetParam();
  c.makeIt();
  const std::string before = Snapshot();
  EXPECT_EQ(SavedError(kInitialEntries), c.error);
  EXPECT_EQ(Snapshot(), before);
}

void ReadOnlyFile(const char* path) {
  WriteBytes(path, "40\r\n");
  ASSERT_EQ(chmod(path, 0444), 0);
}

void LinkTo(const char* target) {
  std::filesystem::create_symlink(target, "kestrova.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveRefusedTest,
    ::testing::Values(
        // Tests run as root, who may write any file: the refusal must come from the missing
        // write bits themselves.
        RefusedCase{"NoWriteBits", [] { ReadOnlyFile("kestrova.txt"); }, "5 File access denied"},
        RefusedCase{"LinkToFileWithoutWriteBits",
                    [] {
                      ReadOnlyFile("real.txt");
                      LinkTo("real.txt");
                    },
                    "5 File access denied"},
        RefusedCase{"Directory", [] { std::filesystem::create_directory("kestrova.txt"); },
                    "5 File access denied"},
        RefusedCase{"Fifo", [] { ASSERT_EQ(mkfifo("kestrova.txt", 0666), 0); },
                    "5 File access denied"},
        RefusedCase{"LinkToDevice", [] { LinkTo("/dev/zero"); }, "5 File access denied"},
        RefusedCase{"LinkToDirectory",
                    [] {
                      std::filesystem::create_directory("lathe");
                      LinkTo("lathe");
                    },
                    "5 File access denied"},
        RefusedCase{"LinkToNothing", [] { LinkTo("none.txt"); }, "5 File access denied"},
        // The file exists, but no file can be made beside it.
        RefusedCase{"LinkToProcFile", [] { LinkTo("/proc/self/comm"); }, "5 File access denied"},
        RefusedCase{"LinkToItself", [] { LinkTo("kestrova.txt"); }, "40 I/O error 40"},
        RefusedCase{"RemovedWorkingDirectory",
                    [] {
                      std::filesystem::create_directory("gone");
                      std::filesystem::current_path("gone");
                      std::filesystem::remove("../gone");
                    },
                    "3 Invalid filename"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova

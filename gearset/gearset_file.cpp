#include "gearset/gearset_file.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "gearset/file_layer.h"
#include "gearset/gearset_text_file.h"
#include "gearset/latin1.h"

namespace kestrova {
namespace {

// Written after the 24 texts for a human reader; Load never gets this far.
constexpr std::array<std::string_view, 3> GearsetTrailer = {
    " ",
    "Saved gearset for Kestrova program,",
    "First line is gear 1, last line is gear 24",
};

// Of each line only this many characters reach the box.
constexpr std::size_t kGearsetLineLength = 10;

// The first 24 lines of the longest file Save writes, line ends included: the most Load
// reads before it has all it wants. A longer file was not written by Save and is refused.
constexpr std::size_t kLongestLoad =
    std::size_t{kGearsetEntries} * std::size_t{kGearsetLongestText + 2};

// The line Save writes for the text of box `slot`. A text the file would not give back as it
// is, so that it or a later box would load as something else, is refused before the file
// is touched.
std::string GearsetLineOf(int slot, std::string_view text) {
  std::optional<std::string> line = Latin1FromUtf8(text);
  if (!line || !std::all_of(line->begin(), line->end(), [](char c) {
        return GearsetLineCanHold(static_cast<unsigned char>(c));
      })) {
    throw EInOutError(
        EILSEQ, "Gear " + std::to_string(slot) + " holds a character the gearset file cannot keep");
  }
  return *std::move(line);
}

}  // namespace

bool GearsetLineCanHold(char32_t c) {
  return c <= 0xFF && c != '\r' && c != GearsetTextFile::kEndOfData;
}

void SaveGearset(const GearsetTexts& entryTexts) {
  PosixFileLayer files;
  SaveGearset(entryTexts, files);
}

void LoadGearset(const SetGearsetEntry& setEntry, std::string_view path) {
  PosixFileLayer files;
  LoadGearset(setEntry, path, files);
}

void SaveGearset(const GearsetTexts& entryTexts, FileLayer& files) {
  GearsetTexts lines;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    lines[k] = GearsetLineOf(static_cast<int>(k) + 1, entryTexts[k]);
  }
  GearsetTextFile file(files, std::string(GearsetFile));
  file.OpenForWriting();
  for (const std::string& line : lines) file.WriteLine(line);
  for (const std::string_view line : GearsetTrailer) file.WriteLine(line);
  file.Close();
}

void LoadGearset(const SetGearsetEntry& setEntry, std::string_view path, FileLayer& files) {
  GearsetTextFile file(files, std::string(path));
  file.OpenForReading(kLongestLoad);
  for (int slot = 1; slot <= kGearsetEntries; ++slot) {
    const std::string GearsetLine = file.ReadLineText(kGearsetLineLength);
    file.SkipLine();
    setEntry(slot, Utf8FromLatin1(GearsetLine));
  }
  file.Close();
}

}  // namespace kestrova

#include "gearset/gearset_file.h"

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

}  // namespace

void SaveGearset(const GearsetTexts& entryTexts) {
  PosixFileLayer files;
  SaveGearset(entryTexts, files);
}

void LoadGearset(const SetGearsetEntry& setEntry, std::string_view path) {
  PosixFileLayer files;
  LoadGearset(setEntry, path, files);
}

void SaveGearset(const GearsetTexts& entryTexts, FileLayer& files) {
  GearsetTextFile file(files, std::string(GearsetFile));
  file.OpenForWriting();
  for (const std::string& text : entryTexts) file.WriteLine(Latin1FromUtf8(text));
  for (const std::string_view line : GearsetTrailer) file.WriteLine(line);
  file.Close();
}

void LoadGearset(const SetGearsetEntry& setEntry, std::string_view path, FileLayer& files) {
  GearsetTextFile file(files, std::string(path));
  file.OpenForReading();
  for (int slot = 1; slot <= kGearsetEntries; ++slot) {
    const std::string GearsetLine = file.ReadLineText(kGearsetLineLength);
    file.SkipLine();
    setEntry(slot, Utf8FromLatin1(GearsetLine));
  }
  file.Close();
}

}  // namespace kestrova

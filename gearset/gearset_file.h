#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "gearset/in_out_error.h"

namespace kestrova {

class FileLayer;

// The gearset file keeps the texts of the 24 teeth entry boxes (g1 to g24), so that a
// lathe's change gears need not be typed again. It is a plain-text file of one byte per
// character (Latin-1), every line ended by CR LF: the 24 texts as they are, then a line
// of one space and two lines for a human reader.
//
// The name has no folder part: the file lives in the process's working directory.
inline constexpr std::string_view GearsetFile = "kestrova.txt";

inline constexpr int kGearsetEntries = 24;

// The longest text a gear box holds, in characters. No file Save writes has longer lines,
// so Load reads no more than 24 of them.
inline constexpr int kGearsetLongestText = 32767;

// The texts of g1 to g24 in order, UTF-8.
using GearsetTexts = std::array<std::string, kGearsetEntries>;

// Receives one loaded text: slot 1 to 24 for g1 to g24, and the text in UTF-8.
using SetGearsetEntry = std::function<void(int slot, std::string text)>;

// Whether a box's text may hold `c` and still load back as it was saved: a Latin-1
// character that ends neither the line (CR) nor the data (byte 26).
bool GearsetLineCanHold(char32_t c);

// Writes the texts to GearsetFile, unchanged. A text holding a character that the file
// cannot give back (see GearsetLineCanHold) is refused before the file is touched, naming
// its box ("Gear 3 holds a character the gearset file cannot keep"). The old file is replaced only
// once the new one is complete on disk: when Save fails, the old file stays exactly as it was. The
// one exception is a folder that admits no new file: a file the user may write is then written in
// place. A file the user may not write, one without any write permission bit, and anything but a
// regular file or a link to one are refused ("File access denied"). Throws EInOutError.
void SaveGearset(const GearsetTexts& entryTexts);

// Reads the first 24 lines of the file at `path` and hands each to `setEntry`, slot 1 to
// 24 in order. Anything but a regular file or a link to one is refused ("File access
// denied"). Of each line only its first 10 characters are taken, with nothing trimmed;
// lines the file does not reach, or that come after a byte 26 (Ctrl-Z), are empty texts.
// Throws EInOutError: when the file cannot be opened, before any setEntry call; when a
// read fails at line k, after setEntry has had lines 1 to k-1.
void LoadGearset(const SetGearsetEntry& setEntry, std::string_view path = GearsetFile);

// The same, through the given file layer; tests use it to make single steps fail.
void SaveGearset(const GearsetTexts& entryTexts, FileLayer& files);
void LoadGearset(const SetGearsetEntry& setEntry, std::string_view path, FileLayer& files);

}  // namespace kestrova

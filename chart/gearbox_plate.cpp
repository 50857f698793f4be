#include "chart/gearbox_plate.h"

#include <sstream>

#include "calc/train_teeth.h"
#include "chart/csv_record.h"
#include "chart/thread_list.h"

namespace kestrova::chart {
namespace {

constexpr std::string_view kHeader = "thread,train,positions";

// Strips spaces and tabs only, and gives a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The lead the thread's text names, in threads per inch, exactly.
ExactRatio ThreadTpi(std::string_view text) {
  std::vector<WantedThread> threads;
  try {
    threads = ParseThreadList(text);
  } catch (const ThreadListError& error) {
    throw PlateError{0, error.reason};
  }
  const WantedThread& first = threads.front();
  // One text may list several threads; they pass only if unit, pitch and starts all agree, as
  // repeats of one thread do.
  for (const WantedThread& thread : threads) {
    if (thread.unit != first.unit || thread.pitch != first.pitch || thread.starts != first.starts) {
      throw PlateError{0, "'" + std::string(text) + "' names " + std::to_string(threads.size()) +
                              " threads: give one thread a row"};
    }
  }
  // The list gives the pitch as a plain decimal text, which reads exactly.
  const auto pitch = ExactDecimal(first.pitch);
  // Threads per mm times mm per inch: 1.5mm gives 1/1.5 x 127/5 = 254/15, about 16.93 per inch.
  const auto perInch = !pitch ? std::nullopt
                       : first.unit == PitchUnit::kThreadsPerInch
                           ? pitch
                           // 25.4 mm to the inch, exactly 127/5.
                           : Multiplied(Inverse(*pitch), 127, 5);
  // The starts divide: 8 threads per inch with 2 starts has a lead of 4 per inch. A pitch that
  // gave no value leaves the lead without one too.
  const auto lead =
      perInch ? Multiplied(*perInch, 1, static_cast<std::uint64_t>(first.starts)) : std::nullopt;
  if (!lead) throw PlateError{0, "the thread '" + std::string(text) + "' is too fine to work with"};
  return *lead;
}

}  // namespace

PlateEntry ReadPlateCells(std::string_view thread, std::string_view train,
                          std::string_view positions) {
  PlateEntry entry;
  entry.row.threadTpi = ThreadTpi(Trimmed(thread));
  const auto teeth = ReadTrainTeeth(Trimmed(train));
  if (!teeth) {
    throw PlateError{0, "the train must be A,B,C,D or A,D, whole numbers of teeth from 2 to " +
                            std::to_string(kMostTrainTeeth) + ", not '" + std::string(train) + "'"};
  }
  entry.teeth = *teeth;
  entry.row.train = TrainRatio(*teeth);
  // Splits at any run of white space, so "B 5" gives two positions, B and 5.
  std::istringstream words{std::string(positions)};
  std::string word;
  while (words >> word) entry.row.positions.push_back(word);
  if (entry.row.positions.empty()) {
    throw PlateError{0, "no lever positions: give one per lever, separated by spaces (B 5)"};
  }
  return entry;
}

std::vector<PlateEntry> ReadPlate(std::string_view text) {
  // A UTF-8 byte order mark would otherwise become part of the first header field and fail the
  // comparison.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<PlateEntry> entries;
  bool header = false;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    ++lineNumber;
    // A last line without a line feed ends at the text's end; start then passes the size and the
    // loop stops.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Skipped after counting, so the numbers in errors match the text's own lines.
    if (Trimmed(line).empty()) continue;
    const auto record = CsvRecord(line);
    if (!record) throw PlateError{lineNumber, "a quoted field is not closed where it should be"};
    std::vector<std::string> fields = *record;
    if (!header) {
      std::string found;
      for (const std::string& field : fields) {
        found += (found.empty() ? "" : ",") + std::string(Trimmed(field));
      }
      if (!SameIgnoringCase(found, kHeader)) {
        throw PlateError{lineNumber, "the first line must be the header " + std::string(kHeader) +
                                         ", not '" + std::string(line) + "'"};
      }
      header = true;
      continue;
    }
    // An unquoted train's commas split it into two or four fields.
    if (fields.size() == 4 || fields.size() == 6) {
      std::string train = fields[1];
      // 13tpi,40,60,30,80,B 5 has six fields; the middle four become 40,60,30,80 again.
      for (std::size_t n = 2; n + 1 < fields.size(); ++n) train += "," + fields[n];
      fields = {fields.front(), train, fields.back()};
    }
    if (fields.size() != 3) {
      throw PlateError{lineNumber, "expected 3 fields, thread,train,positions, and found " +
                                       std::to_string(fields.size())};
    }
    if (entries.size() == kMostPlateRows) {
      throw PlateError{lineNumber,
                       "a plate has at most " + std::to_string(kMostPlateRows) + " rows"};
    }
    try {
      entries.push_back(ReadPlateCells(fields[0], fields[1], fields[2]));
    } catch (PlateError& error) {
      // Caught by reference, so the bare throw passes on the same error with its line filled in.
      error.line = lineNumber;
      throw;
    }
    PlateEntry& entry = entries.back();
    entry.line = lineNumber;
    const std::size_t levers = entries.front().row.positions.size();
    if (entry.row.positions.size() != levers) {
      throw PlateError{lineNumber, "names " + std::to_string(entry.row.positions.size()) +
                                       " lever positions, where line " +
                                       std::to_string(entries.front().line) + " names " +
                                       std::to_string(levers)};
    }
  }
  if (!header)
    throw PlateError{0, "the plate is empty: it needs the header " + std::string(kHeader)};
  if (entries.empty()) throw PlateError{0, "the plate has no rows under its header"};
  return entries;
}

}  // namespace kestrova::chart

#include "cli/infer_gearbox.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "calc/gearbox_inference.h"
#include "chart/learned_gearbox.h"
#include "cli/lathe_setup.h"
#include "platform/decimal_separator.h"
#include "platform/exception.h"

namespace kestrova {
namespace {

// Far beyond the longest plate, short of what a mistaken file would fill memory with.
constexpr std::size_t kMostPlateBytes = std::size_t{1024} * 1024;

std::string PlateText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Exception(path + ": " + std::strerror(errno));
  std::string text;
  char block[4096];
  while (file.read(block, sizeof block) || file.gcount() > 0) {
    text.append(block, static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMostPlateBytes) {
      throw Exception(path + ": larger than " + std::to_string(kMostPlateBytes / 1024 / 1024) +
                      " MiB, which is no plate");
    }
  }
  if (file.bad()) throw Exception(path + ": " + std::strerror(errno));
  return text;
}

}  // namespace

std::string InferGearboxTable(const LatheOptions& lathe, const std::string& platePath,
                              const std::vector<GearboxLever>& levers) {
  const LatheSetUp setUp = SetUpLathe(lathe);
  // Refuses a leadscrew or kludge factor of 0 or beyond any chart, with where it was given.
  ReadFigureLathe(setUp, SystemDecimalSeparator());
  const EntryTexts& entries = setUp.entries;
  const auto lead = ExactLeadTpi(entries.leadscrew, entries.metricLeadscrew, entries.kludge);
  if (!lead) {
    throw Exception("the leadscrew '" + entries.leadscrew + "' and kludge factor '" +
                    entries.kludge +
                    "' must be plain decimals such as 8 or 1.5 for the box to come out exact");
  }
  try {
    return chart::LearnedGearboxTable(chart::ReadPlate(PlateText(platePath)), *lead, levers);
  } catch (const chart::PlateError& error) {
    throw Exception(platePath + ":" + (error.line == 0 ? "" : std::to_string(error.line) + ":") +
                    " " + error.reason);
  }
}

}  // namespace kestrova

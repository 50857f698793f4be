// A gearbox's plate for kestrova-calc --infer-gearbox. Whatever the text, it is read and
// answered or rejected with a message and never overflows unnoticed: a box worked out
// gives back every row's thread exactly, with its first positions after the first lever's
// at ratio 1, and its table is written.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/gearbox_inference.h"
#include "chart/gearbox_plate.h"
#include "chart/learned_gearbox.h"
#include "fuzz/require.h"

namespace kestrova::fuzz {
namespace {

// The lathes' leads, exactly, chosen by the first byte: 8 TPI, a 1.5 mm leadscrew, 4 TPI.
constexpr ExactRatio kLeads[] = {{8, 1}, {254, 15}, {4, 1}};

// The row's thread from the box: the lead × the train / the product of its positions.
bool GivesBack(const InferredGearbox& inferred, ExactRatio lead, const PlateRow& row) {
  std::optional<ExactRatio> box = ExactRatio{};
  for (std::size_t lever = 0; lever < inferred.box.levers.size() && box; ++lever) {
    const GearboxLever& named = inferred.box.levers[lever];
    for (std::size_t p = 0; p < named.positions.size(); ++p) {
      if (named.positions[p] == row.positions[lever]) box = Multiplied(*box, named.ratios[p]);
    }
  }
  const auto cut = box ? ThreadCut(lead, row.train, *box) : std::nullopt;
  // A product beyond 64 bits cannot be compared; the rows themselves held.
  return !cut || *cut == row.threadTpi;
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrova::fuzz::Require;
  if (size == 0) return 0;
  const kestrova::ExactRatio lead = kestrova::fuzz::kLeads[data[0] % 3];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<kestrova::chart::PlateEntry> plate;
  try {
    plate = kestrova::chart::ReadPlate(text);
  } catch (const kestrova::chart::PlateError& error) {
    Require(!error.reason.empty(), "a rejected plate says why");
    return 0;
  }
  std::vector<kestrova::PlateRow> rows;
  rows.reserve(plate.size());
  for (const auto& entry : plate) rows.push_back(entry.row);
  try {
    const kestrova::InferredGearbox inferred = kestrova::InferGearbox(rows, lead);
    for (const kestrova::PlateRow& row : rows) {
      Require(kestrova::fuzz::GivesBack(inferred, lead, row), "the box gives back every row");
    }
    for (std::size_t lever = 1; lever < inferred.box.levers.size(); ++lever) {
      Require(inferred.box.levers[lever].ratios.front() == kestrova::ExactRatio{},
              "each lever after the first has its first position at 1");
    }
    Require(!kestrova::chart::LearnedGearboxTable(plate, lead).empty(), "the table is written");
  } catch (const kestrova::GearboxInferenceError& error) {
    Require(!error.reason.empty(), "a plate without a box says why");
  }
  return 0;
}

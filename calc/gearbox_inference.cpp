#include "calc/gearbox_inference.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <set>

namespace kestrova {
namespace {

using Values = std::vector<std::vector<std::optional<ExactRatio>>>;

// Each row's positions as indexes, and the box's ratio it shows.
struct Equations {
  std::vector<std::vector<std::size_t>> positions;
  std::vector<ExactRatio> box;
};

struct Solution {
  Values values;
  std::optional<std::size_t> conflict;  // the first row the solved ratios do not meet
  std::optional<std::size_t> overflow;  // a row whose figures could not be held
};

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// Numbers in numeric order ("2" before "10") and before other names, those in byte order.
bool PositionLess(const std::string& left, const std::string& right) {
  const bool leftNumber = AllDigits(left);
  const bool rightNumber = AllDigits(right);
  if (leftNumber != rightNumber) return leftNumber;
  if (!leftNumber) return left < right;
  const auto significant = [](const std::string& text) {
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    return std::string_view(text).substr(first);
  };
  const std::string_view l = significant(left);
  const std::string_view r = significant(right);
  if (l.size() != r.size()) return l.size() < r.size();
  return l != r ? l < r : left < right;
}

std::vector<GearboxLever> LeversOfRows(const std::vector<PlateRow>& rows) {
  std::vector<GearboxLever> levers(rows.empty() ? 0 : rows.front().positions.size());
  for (std::size_t lever = 0; lever < levers.size(); ++lever) {
    levers[lever].name = "lever" + std::to_string(lever + 1);
    std::vector<std::string>& positions = levers[lever].positions;
    for (const PlateRow& row : rows) {
      if (lever < row.positions.size()) positions.push_back(row.positions[lever]);
    }
    std::sort(positions.begin(), positions.end(), PositionLess);
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  }
  return levers;
}

std::string PositionNamed(const GearboxLever& lever, std::size_t position) {
  return "the position '" + lever.positions[position] + "' of the lever '" + lever.name + "'";
}

Equations Indexed(const std::vector<PlateRow>& rows, ExactRatio leadTpi,
                  const std::vector<GearboxLever>& levers) {
  Equations equations;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const PlateRow& row = rows[r];
    if (row.positions.size() != levers.size()) {
      throw GearboxInferenceError{
          r, "names " + std::to_string(row.positions.size()) + " positions; the box has " +
                 std::to_string(levers.size()) + (levers.size() == 1 ? " lever" : " levers")};
    }
    std::vector<std::size_t> indexes;
    for (std::size_t lever = 0; lever < levers.size(); ++lever) {
      const std::vector<std::string>& names = levers[lever].positions;
      const auto found = std::find(names.begin(), names.end(), row.positions[lever]);
      if (found == names.end()) {
        throw GearboxInferenceError{r, "'" + row.positions[lever] +
                                           "' is no position of the lever '" + levers[lever].name +
                                           "'"};
      }
      indexes.push_back(static_cast<std::size_t>(found - names.begin()));
    }
    // The box turns the leadscrew lead × train / thread times for one turn of its input.
    const auto box = Multiplied(leadTpi, row.train);
    const auto shown = box ? Multiplied(*box, Inverse(row.threadTpi)) : std::nullopt;
    if (!shown) throw GearboxInferenceError{r, "its figures are too large to work with exactly"};
    equations.positions.push_back(std::move(indexes));
    equations.box.push_back(*shown);
  }
  return equations;
}

// The product of the row's known ratios; with `unknown` set, of all but that lever's.
// None when it cannot be held.
std::optional<ExactRatio> KnownProduct(const Values& values, const std::vector<std::size_t>& row,
                                       std::optional<std::size_t> unknown = std::nullopt) {
  std::optional<ExactRatio> product = ExactRatio{};
  for (std::size_t lever = 0; lever < row.size() && product; ++lever) {
    if (lever == unknown) continue;
    product = Multiplied(*product, *values[lever][row[lever]]);
  }
  return product;
}

// Propagates from the ratios fixed at 1: a row with one unknown position left fixes it.
// `skipped` leaves one row out.
Solution Solve(const Equations& equations, const std::vector<GearboxLever>& levers,
               const std::vector<std::size_t>& fixedAtOne,
               std::optional<std::size_t> skipped = std::nullopt) {
  Solution solution;
  std::vector<std::vector<std::vector<std::size_t>>> rowsAt(levers.size());
  for (std::size_t lever = 0; lever < levers.size(); ++lever) {
    solution.values.emplace_back(levers[lever].positions.size());
    rowsAt[lever].resize(levers[lever].positions.size());
  }
  for (std::size_t lever = 1; lever < levers.size(); ++lever) {
    solution.values[lever][fixedAtOne[lever - 1]] = ExactRatio{};
  }
  const std::size_t rowCount = equations.positions.size();
  std::vector<std::size_t> unknowns(rowCount, 0);
  std::deque<std::size_t> ready;
  for (std::size_t r = 0; r < rowCount; ++r) {
    if (r == skipped) continue;
    for (std::size_t lever = 0; lever < levers.size(); ++lever) {
      const std::size_t position = equations.positions[r][lever];
      rowsAt[lever][position].push_back(r);
      if (!solution.values[lever][position]) ++unknowns[r];
    }
    if (unknowns[r] == 1) ready.push_back(r);
  }
  while (!ready.empty()) {
    const std::size_t r = ready.front();
    ready.pop_front();
    if (unknowns[r] != 1) continue;
    const std::vector<std::size_t>& row = equations.positions[r];
    std::size_t lever = 0;
    while (solution.values[lever][row[lever]]) ++lever;
    const auto others = KnownProduct(solution.values, row, lever);
    const auto value = others ? Multiplied(equations.box[r], Inverse(*others)) : std::nullopt;
    if (!value) {
      solution.overflow = r;
      return solution;
    }
    solution.values[lever][row[lever]] = *value;
    for (const std::size_t other : rowsAt[lever][row[lever]]) {
      if (--unknowns[other] == 1) ready.push_back(other);
    }
  }
  for (std::size_t r = 0; r < rowCount; ++r) {
    if (r == skipped || unknowns[r] != 0) continue;
    const auto product = KnownProduct(solution.values, equations.positions[r]);
    if (!product) {
      solution.overflow = r;
      return solution;
    }
    if (*product != equations.box[r] && !solution.conflict) solution.conflict = r;
  }
  return solution;
}

std::size_t Unknowns(const Values& values) {
  std::size_t unknowns = 0;
  for (const auto& lever : values) {
    unknowns += static_cast<std::size_t>(std::count(lever.begin(), lever.end(), std::nullopt));
  }
  return unknowns;
}

// The solved box with each lever's first position after the first lever's at ratio 1, the
// first lever carrying what they gave up: the products are the same.
InferredGearbox Scaled(std::vector<GearboxLever> levers, const Values& values) {
  for (std::size_t lever = 0; lever < levers.size(); ++lever) {
    for (const auto& value : values[lever]) levers[lever].ratios.push_back(*value);
  }
  for (std::size_t lever = 1; lever < levers.size(); ++lever) {
    const ExactRatio first = levers[lever].ratios.front();
    std::optional<ExactRatio> scaled = ExactRatio{};
    for (ExactRatio& ratio : levers[lever].ratios) {
      scaled = scaled ? Multiplied(ratio, Inverse(first)) : std::nullopt;
      ratio = scaled.value_or(ratio);
    }
    for (ExactRatio& ratio : levers.front().ratios) {
      scaled = scaled ? Multiplied(ratio, first) : std::nullopt;
      ratio = scaled.value_or(ratio);
    }
    if (!scaled) {
      throw GearboxInferenceError{std::nullopt,
                                  "the box's ratios are too large to work with exactly"};
    }
  }
  const std::size_t fixed = levers.size() - 1;
  InferredGearbox inferred{Gearbox{std::move(levers)}, std::vector<std::size_t>(fixed, 0)};
  if (const auto fault = GearboxFault(inferred.box)) {
    throw GearboxInferenceError{std::nullopt, "the box the plate shows cannot be used: " + *fault};
  }
  return inferred;
}

std::string PositionsOf(const std::vector<GearboxLever>& levers,
                        const std::vector<std::size_t>& row) {
  std::string text;
  for (std::size_t lever = 0; lever < row.size(); ++lever) {
    text += (text.empty() ? "" : " ") + levers[lever].positions[row[lever]];
  }
  return text;
}

// The row the others contradict, with the thread they make it cut.
[[noreturn]] void RejectConflict(const std::vector<PlateRow>& rows, ExactRatio leadTpi,
                                 const Equations& equations,
                                 const std::vector<GearboxLever>& levers,
                                 const std::vector<std::size_t>& fixedAtOne,
                                 const Solution& whole) {
  // The one row without which the others agree and fix every position is the odd one.
  std::size_t culprit = *whole.conflict;
  Values values = whole.values;
  std::string others = "the rows before it";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    Solution without = Solve(equations, levers, fixedAtOne, r);
    if (without.conflict || without.overflow || Unknowns(without.values) != 0) continue;
    culprit = r;
    values = std::move(without.values);
    others = "the other rows";
    break;
  }
  const std::vector<std::size_t>& row = equations.positions[culprit];
  const auto box = KnownProduct(values, row);
  const auto cut = box ? ThreadCut(leadTpi, rows[culprit].train, *box) : std::nullopt;
  if (!cut) throw GearboxInferenceError{culprit, "its figures are too large to work with exactly"};
  throw GearboxInferenceError{culprit, "contradicts " + others + ": they make " +
                                           PositionsOf(levers, row) + " with this train cut " +
                                           ThreadCutText(*cut) + ", not " +
                                           ThreadCutText(rows[culprit].threadTpi)};
}

}  // namespace

InferredGearbox InferGearbox(const std::vector<PlateRow>& rows, ExactRatio leadTpi,
                             std::vector<GearboxLever> levers) {
  if (rows.empty()) throw GearboxInferenceError{std::nullopt, "the plate has no rows"};
  if (levers.empty()) levers = LeversOfRows(rows);
  if (levers.empty()) throw GearboxInferenceError{0, "names no lever positions"};
  for (GearboxLever& lever : levers) lever.ratios.clear();
  const Equations equations = Indexed(rows, leadTpi, levers);
  for (std::size_t lever = 0; lever < levers.size(); ++lever) {
    std::vector<bool> shown(levers[lever].positions.size(), false);
    for (const auto& row : equations.positions) shown[row[lever]] = true;
    const auto missing = std::find(shown.begin(), shown.end(), false);
    if (missing != shown.end()) {
      throw GearboxInferenceError{
          std::nullopt,
          PositionNamed(levers[lever], static_cast<std::size_t>(missing - shown.begin())) +
              " is on no row of the plate: its ratio cannot be worked out"};
    }
  }
  // Propagation from a lever's first position may stall where it would not from another
  // (a plate of the settings around one row), so each row's positions are tried in turn;
  // the answer is then scaled to the first positions, the ones a reader looks for.
  std::vector<std::vector<std::size_t>> gauges{std::vector<std::size_t>(levers.size() - 1, 0)};
  std::set<std::vector<std::size_t>> tried(gauges.begin(), gauges.end());
  for (const std::vector<std::size_t>& row : equations.positions) {
    std::vector<std::size_t> gauge(row.begin() + 1, row.end());
    if (tried.insert(gauge).second) gauges.push_back(std::move(gauge));
  }
  std::optional<Solution> nearest;
  std::size_t nearestUnknowns = 0;
  for (const std::vector<std::size_t>& gauge : gauges) {
    Solution solution = Solve(equations, levers, gauge);
    if (solution.overflow) {
      throw GearboxInferenceError{solution.overflow,
                                  "the ratios it gives are too large to work with exactly"};
    }
    if (solution.conflict) RejectConflict(rows, leadTpi, equations, levers, gauge, solution);
    const std::size_t unknowns = Unknowns(solution.values);
    if (unknowns == 0) return Scaled(std::move(levers), solution.values);
    if (!nearest || unknowns < nearestUnknowns) {
      nearestUnknowns = unknowns;
      nearest = std::move(solution);
    }
  }
  for (std::size_t lever = 0; lever < levers.size(); ++lever) {
    for (std::size_t position = 0; position < levers[lever].positions.size(); ++position) {
      if (!nearest->values[lever][position]) {
        throw GearboxInferenceError{
            std::nullopt, "the rows leave the ratio of " + PositionNamed(levers[lever], position) +
                              " free: add a row that differs from another in that lever alone"};
      }
    }
  }
  throw GearboxInferenceError{std::nullopt, "the rows leave a ratio free"};
}

std::optional<ExactRatio> ExactLeadTpi(std::string_view leadscrew, bool metricLeadscrew,
                                       std::string_view kludge) {
  auto lead = ExactDecimal(leadscrew);
  const auto factor = ExactDecimal(kludge);
  if (!lead || !factor) return std::nullopt;
  // 25.4 mm to the inch, exactly 127/5.
  if (metricLeadscrew) lead = Multiplied(Inverse(*lead), 127, 5);
  return lead ? Multiplied(*lead, *factor) : std::nullopt;
}

std::optional<ExactRatio> ThreadCut(ExactRatio leadTpi, ExactRatio train, ExactRatio box) {
  const auto driven = Multiplied(leadTpi, train);
  if (!driven) return std::nullopt;
  return Multiplied(*driven, Inverse(box));
}

std::string ThreadCutText(ExactRatio tpi) {
  // 25.4 mm to the inch, exactly 127/5.
  const auto pitch = Multiplied(Inverse(tpi), 127, 5);
  return DecimalText(tpi, 4) + " TPI" +
         (pitch ? " (pitch " + DecimalText(*pitch, 4) + " mm)" : std::string());
}

}  // namespace kestrova

#include "ui/lathe/chart_columns.h"

#include <array>
#include <cmath>

#include "calc/fit.h"
#include "chart/chart_columns.h"
#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/dial_column.h"
#include "chart/lever_column.h"
#include "chart/line_fit.h"
#include "chart/train_changes.h"

namespace kestrova::lathe {

namespace {

using chart::ChartDocument;

const GearTrain* TrainOf(const TrainCell& cell) {
  return cell.train ? &cell.line.trains[*cell.train] : nullptr;
}

bool IsSetUp(const TrainCell& cell) {
  return cell.train == std::size_t{0};
}

bool Always(const ChartDocument& /*document*/) {
  return true;
}

bool WithGeometry(const ChartDocument& document) {
  return document.geometry.has_value();
}

bool WithDial(const ChartDocument& document) {
  return document.dial.has_value();
}

// An alternative stands under its row's thread: its rank says which it is.
std::string ThreadText(const TrainCell& cell) {
  if (cell.train.value_or(0) > 0) return "#" + std::to_string(*cell.train + 1);
  return chart::RowLabel(cell.line.row, cell.document.decimalSeparator);
}

double ThreadKey(const TrainCell& cell) {
  return chart::RowPitchMillimetres(cell.line.row);
}

// The names stand on the row's set-up only, as in the text chart.
std::string NamesText(const TrainCell& cell) {
  return cell.train.value_or(0) == 0 ? chart::JoinedNames(cell.line.row, ", ") : "";
}

// stud · middle stud · leadscrew; the middle stud as in/out for a compound train, and a
// three-pair train's second middle stud after the first.
std::string SetUpText(const TrainCell& cell) {
  if (!cell.train) return chart::kNoTrainText;
  const ShaftSetup& setup = cell.line.setups[*cell.train];
  const auto stud = [](int in, int out) {
    return chart::TeethText(in) + "/" + chart::TeethText(out);
  };
  const std::string middle = setup.ThreePairs() ? stud(setup.middleIn, setup.middleOut) + " · " +
                                                      stud(setup.middle2In, setup.middle2Out)
                             : setup.Compound() ? stud(setup.middleIn, setup.middleOut)
                             : setup.idler == 0 ? "idler"
                                                : "idler " + std::to_string(setup.idler);
  const std::string levers = chart::LeversText(cell.document, cell.line, *cell.train);
  return chart::TeethText(setup.stud) + " · " + middle + " · " + chart::TeethText(setup.leadscrew) +
         (levers.empty() ? "" : " · " + levers);
}

std::string SetUpTip(const TrainCell& cell) {
  const GearTrain* train = TrainOf(cell);
  if (train == nullptr) return "The lathe has fewer than two usable gears.";
  return chart::KindName(*train) + " train: A " + chart::TeethText(train->drivenA) + ", B " +
         chart::TeethText(train->drivenB) + ", C " + chart::TeethText(train->driverC) + ", D " +
         chart::TeethText(train->driverD) + "; cuts " +
         chart::CutText(cell.line.row, *train, cell.document.decimalSeparator);
}

std::string ErrorCellText(const TrainCell& cell) {
  const GearTrain* train = TrainOf(cell);
  if (train == nullptr) return chart::kOutOfReachText;
  const std::string error = chart::ErrorText(*train, cell.document.decimalSeparator);
  return cell.line.within[*cell.train] ? error
                                       : error + " (" + std::string(chart::kOutOfReachText) + ")";
}

double ErrorKey(const TrainCell& cell) {
  const GearTrain* train = TrainOf(cell);
  return train == nullptr ? HUGE_VAL : std::fabs(train->errorPercent);
}

std::string LeadErrorCellText(const TrainCell& cell) {
  if (!cell.train) return "";
  return chart::LeadErrorText(cell.line.row, cell.line.trainTolerances[*cell.train],
                              cell.document.decimalSeparator);
}

double LeadErrorKey(const TrainCell& cell) {
  return cell.train ? std::fabs(cell.line.trainTolerances[*cell.train].relativePitchError)
                    : HUGE_VAL;
}

// ✓ with the share where the lead error keeps the class; otherwise the longest thread
// within it, with the share, as the text chart writes it.
std::string EngagementCellText(const TrainCell& cell) {
  if (!cell.train) return "";
  const chart::TrainTolerance& tolerance = cell.line.trainTolerances[*cell.train];
  const chart::NameFigure& figure = tolerance.strictest;
  if (tolerance.judged && figure.engagementOk.value_or(false) && figure.sharePercent) {
    return *figure.sharePercent == 0 ? "✓" : "✓ " + chart::ShareText(*figure.sharePercent);
  }
  return chart::EngagementText(cell.line.row, tolerance, cell.document.decimalSeparator);
}

std::string EngagementTip(const TrainCell& cell) {
  if (!cell.train) return "";
  return chart::EngagementText(cell.line.row, cell.line.trainTolerances[*cell.train],
                               cell.document.decimalSeparator);
}

std::string DialText(const TrainCell& cell) {
  return cell.train ? chart::DialColumnText(cell.document, cell.line, *cell.train) : "";
}

std::string ChangesText(const TrainCell& cell) {
  return cell.train ? chart::ShortChangesText(cell.document, cell.line, *cell.train) : "";
}

std::string ChangesTip(const TrainCell& cell) {
  return cell.train ? chart::ChangesText(cell.document, cell.line, *cell.train) : "";
}

double ChangesKey(const TrainCell& cell) {
  return cell.train ? chart::PlaceCount(cell.line.changes[*cell.train]) : 0;
}

bool NoTrainFits(const TrainCell& cell) {
  return cell.line.noTrainFits && IsSetUp(cell);
}

std::string FitsText(const TrainCell& cell) {
  if (!cell.train || cell.line.fits.empty()) return "";
  const std::string code = chart::LineFitCode(cell.line, *cell.train);
  return NoTrainFits(cell) ? "no fit: " + code : code;
}

std::string FitsTip(const TrainCell& cell) {
  if (!cell.train || cell.line.fits.empty()) return "";
  std::string rule = chart::LineFitText(cell.line, *cell.train);
  if (NoTrainFits(cell))
    return "No train fits this lathe; the one shown breaks the fewest rules: " + rule;
  return rule;
}

// A pitch shared by many threads names them all; the column shows the first few.
constexpr int kNamesCharacters = 18;

constexpr std::array<ChartColumn, 9> kColumns{{
    {"Thread", "The thread's pitch or TPI, as asked for; under it its alternatives by rank", true,
     false, Always, ThreadText, nullptr, ThreadKey},
    {"Threads", "The threads of this pitch", true, false, Always, NamesText, NamesText, nullptr,
     kNamesCharacters},
    {"Set-up",
     "The gears on the stud · the middle stud (in/out) · a second middle stud where three "
     "pairs need one · the leadscrew, then the gearbox's "
     "lever positions where the lathe has one",
     true, false, Always, SetUpText, SetUpTip, nullptr},
    {"Error %", "How far the pitch cut is from the pitch wanted, in percent", true, true, Always,
     ErrorCellText, nullptr, ErrorKey},
    {"Lead error", "How much longer (+) or shorter the thread comes out than wanted", true, true,
     Always, LeadErrorCellText, nullptr, LeadErrorKey},
    {"Engagement",
     "✓ with the share of the tolerance the lead error takes over the normal length; "
     "otherwise the longest thread that stays within the tolerance",
     true, false, Always, EngagementCellText, EngagementTip, nullptr},
    {"Dial", "When to close the half-nut again between passes", true, false, WithDial, DialText,
     nullptr, nullptr},
    {"Changes", "The gears taken off or put on since the row above, and the levers moved", true,
     false, Always, ChangesText, ChangesTip, ChangesKey},
    {"Fits", "Whether the set-up goes on the lathe, or the rule it breaks", true, false,
     WithGeometry, FitsText, FitsTip, nullptr},
}};

}  // namespace

std::span<const ChartColumn> ChartColumns() {
  return kColumns;
}

bool TrainIsMarked(const TrainCell& cell) {
  return !cell.train || !cell.line.within[*cell.train] || NoTrainFits(cell);
}

}  // namespace kestrova::lathe

/*
 * Builds the text report on one gear train given as a list of tooth counts. CheckTrain takes the
 * train's shape from the length of that list, works out the TPI it cuts, and lets the helpers
 * append the nearest threads and, when there is a geometry, the fit on the lathe to one growing
 * string. The other entry points make the separate thread dial and multi-start lines and turn
 * lever positions into a gearbox ratio. The helpers index the list directly, so its length must
 * already be right: two, four or, where three pairs are handled, six.
 */
#include "cli/train_check.h"

#include <algorithm>

#include "calc/best_trains.h"
#include "calc/extended_arithmetic.h"
#include "calc/fit.h"
#include "calc/number_text.h"
#include "calc/shaft_setup.h"
#include "calc/train_arithmetic.h"
#include "calc/train_teeth.h"
#include "calc/two_stud_fit.h"
#include "chart/chart_rows.h"
#include "chart/chart_texts.h"
#include "chart/multi_start.h"
#include "chart/thread_list.h"
#include "platform/exception.h"

namespace kestrova {
namespace {

// A length to the hundredth of a mm, without trailing zeros.
std::string Millimetres(double length, char decimalSeparator) {
  std::string text = FixedPlacesText(length, 2);
  // Zeros are cut only behind a decimal point, so 12.50 becomes 12.5 and 12.00 becomes 12, while a
  // whole 100 would keep its zeros. Text with an exponent stays as it is, since its last zeros
  // belong to the exponent.
  if (text.find('.') != std::string::npos && text.find('E') == std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // The separator goes in last because the trimming above looks for '.'.
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text + " mm";
}

// Two counts are A and D, with B and C left at 0; otherwise the first four are read as A, B, C, D.
// The error is 0 because there is no wanted thread to compare with.
GearTrain TrainOf(const std::vector<int>& teeth, double leadTpi) {
  if (teeth.size() == 2) {
    return {
        TrainKind::kSimple, teeth[0], 0, 0, teeth[1], SimpleTpi(leadTpi, teeth[0], teeth[1]), 0};
  }
  return {TrainKind::kCompound,
          teeth[0],
          teeth[1],
          teeth[2],
          teeth[3],
          CompoundTpi(leadTpi, teeth[0], teeth[1], teeth[2], teeth[3]),
          0};
}

// True when every gear of the train is on hand, a gear used once only.
bool OnHand(const std::vector<int>& teeth, const GearTeeth& onHand) {
  // Works on a copy in which each match is struck out with 0, so a train with two 20s needs two
  // 20s on hand.
  std::vector<std::int32_t> left(onHand.begin(), onHand.end());
  for (const int gear : teeth) {
    const auto found = std::find(left.begin(), left.end(), gear);
    if (found == left.end()) return false;
    *found = 0;
  }
  return true;
}

// Measures the cut TPI against each merged catalogue row, then reports the rows with the smallest
// errors.
void AddNearestThreads(std::string& report, double tpi, char decimalSeparator,
                       const chart::ToleranceSettings& tolerance) {
  // Sorting moves these small pairs while the rows stay in place, so the index still finds its row
  // afterwards.
  struct Near {
    double error;
    std::size_t row;
  };
  const std::vector<chart::ChartRow> rows = chart::MergeRows(chart::AllBuiltInThreads());
  std::vector<Near> nearest;
  nearest.reserve(rows.size());
  for (std::size_t row = 0; row < rows.size(); ++row) {
    nearest.push_back({ThreadErrorPercent(rows[row].wantedTpi, tpi), row});
  }
  // Keeps the sort's middle iterator within the list when there are fewer rows than
  // kCheckedThreads.
  const std::size_t shown = std::min(kCheckedThreads, nearest.size());
  std::partial_sort(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(shown),
                    nearest.end(), [](const Near& left, const Near& right) {
                      // Equal errors fall back to catalogue order; partial_sort is not stable and
                      // would otherwise leave their order open.
                      return left.error < right.error ||
                             (left.error == right.error && left.row < right.row);
                    });
  report += "Nearest catalogue threads (error in %; lead error; longest engagement within " +
            chart::ToleranceClassName(tolerance.metric) + " or " +
            chart::ToleranceClassName(tolerance.unified) +
            ", the share of it the lead error takes over the normal one, ✓ when at most " +
            chart::LeadShareText(tolerance, decimalSeparator) + "):\n";
  for (std::size_t n = 0; n < shown; ++n) {
    const chart::ChartRow& row = rows[nearest[n].row];
    const chart::TrainTolerance judged =
        chart::JudgeTrain(row.wantedTpi, tpi, chart::RowTolerances(row, tolerance));
    // An empty text means there is no engagement to show, and the whole column is then left out of
    // the line.
    const std::string engagement = chart::EngagementText(row, judged, decimalSeparator);
    report += "  " + chart::RowLabel(row, decimalSeparator) + "  error " +
              ValueText5(nearest[n].error, decimalSeparator) + "  lead " +
              chart::LeadErrorText(row, judged, decimalSeparator) +
              (engagement.empty() ? "" : "  engagement " + engagement) + "  " +
              chart::JoinedNames(row, ", ") + "\n";
  }
}

std::string SetupText(const ShaftSetup& setup) {
  const auto teeth = [](int count) { return std::to_string(count); };
  if (setup.Compound()) {
    return "stud " + teeth(setup.stud) + ", middle stud " + teeth(setup.middleIn) +
           " (meshing the stud gear) and " + teeth(setup.middleOut) + ", leadscrew " +
           teeth(setup.leadscrew);
  }
  // An idler of 0 means that the setup has none, so the line goes straight from stud to leadscrew.
  return "stud " + teeth(setup.stud) +
         (setup.idler == 0 ? std::string() : ", idler " + teeth(setup.idler)) + ", leadscrew " +
         teeth(setup.leadscrew);
}

// A simple train gets the one setup FitTrain returns, which also receives the gears on hand; a
// compound train gets a line for each of its arrangements, whether it fits or not.
void AddFits(std::string& report, const GearTrain& train, const GearTeeth& onHand,
             const Geometry& geometry, char decimalSeparator) {
  report += "On the lathe (module " + GeneralText(geometry.module, decimalSeparator) + " mm):\n";
  const auto add = [&](const ShaftSetup& setup, const FitCheck& check) {
    report += "  " + SetupText(setup);
    // With kNoIdler the centre distances are left out, and just the setup and the verdict are
    // printed.
    if (check.rule != FitRule::kNoIdler) {
      report += ": stud to middle " + Millimetres(check.studToMiddle, decimalSeparator) +
                ", middle to leadscrew " + Millimetres(check.middleToLeadscrew, decimalSeparator);
    }
    report += ": " + FitText(check) + "\n";
  };
  if (train.kind == TrainKind::kSimple) {
    const Fitting fitting = FitTrain(train, onHand, geometry);
    add(fitting.setup, fitting.check);
    return;
  }
  for (const ShaftSetup& setup : Arrangements(train)) add(setup, CheckFit(setup, geometry));
}

// The list runs A, B, E, C, D, F, but the struct keeps E and F at its end, hence the crossed
// indexes: 20 40 127 25 30 80 gives E = 127, C = 25 and F = 80.
GearTrain ThreePairTrainOf(const std::vector<int>& teeth, double leadTpi) {
  return {.kind = TrainKind::kThreePair,
          .drivenA = teeth[0],
          .drivenB = teeth[1],
          .driverC = teeth[3],
          .driverD = teeth[4],
          .tpi = ThreePairTpi(leadTpi, teeth[0], teeth[1], teeth[2], teeth[3], teeth[4], teeth[5]),
          .errorPercent = 0,
          .drivenE = teeth[2],
          .driverF = teeth[5]};
}

std::string PointText(Point point, char decimalSeparator) {
  const auto coordinate = [decimalSeparator](double value) {
    std::string text = Millimetres(value, decimalSeparator);
    text.resize(text.size() - 3);  // without " mm"
    // A tiny negative coordinate can round to zero and keep its sign, which is dropped here.
    return text == "-0" ? std::string("0") : text;
  };
  return "(" + coordinate(point.x) + ", " + coordinate(point.y) + ") mm";
}

// The one arrangement FitThreePairTrain chooses: where it fits, the angle and where both
// middle studs stand; else the rule the arrangement that got furthest breaks.
void AddTwoStudFit(std::string& report, const GearTrain& train, const Geometry& geometry,
                   char decimalSeparator) {
  const TwoStudFit fit = FitThreePairTrain(train, geometry);
  const TwoStudSetup& setup = fit.setup;
  const auto teeth = [](int count) { return std::to_string(count); };
  // Coordinates have the leadscrew as origin and the stud on the y axis at the stud-to-leadscrew
  // distance; the middle studs' places below are printed in the same system.
  report += "On the lathe with two middle studs (module " +
            GeneralText(geometry.module, decimalSeparator) + " mm; the leadscrew at " +
            PointText({}, decimalSeparator) + ", the stud at " +
            PointText({0, geometry.studToLeadscrew}, decimalSeparator) + "):\n";
  report += "  stud " + teeth(setup.stud) + ", first middle stud " + teeth(setup.middleIn) +
            " (meshing the stud gear) and " + teeth(setup.middleOut) +
            " behind, second middle stud " + teeth(setup.middle2In) + " behind and " +
            teeth(setup.middle2Out) + ", leadscrew " + teeth(setup.leadscrew) +
            ": stud to first middle " + Millimetres(fit.studToMiddle, decimalSeparator) +
            ", first to second middle " + Millimetres(fit.middleToMiddle2, decimalSeparator) +
            ", second middle to leadscrew " +
            Millimetres(fit.middle2ToLeadscrew, decimalSeparator) + ": " +
            TwoStudFitText(fit.check) + "\n";
  // The distances and the broken rule are already in the report; the angle and stud places are
  // given just for a train that fits.
  if (!fit.check.Fits()) return;
  std::string angle = FixedPlacesText(fit.angleDegrees, 1);
  std::replace(angle.begin(), angle.end(), '.', decimalSeparator);
  report += "  second middle stud at " + angle + "° about the leadscrew, at " +
            PointText(fit.middle2, decimalSeparator) + "; first middle stud at " +
            PointText(fit.middle, decimalSeparator) + "\n";
}

}  // namespace

std::string CheckTrain(const Lathe& lathe, const std::optional<Geometry>& geometry,
                       const std::vector<int>& teeth, char decimalSeparator,
                       const chart::ToleranceSettings& tolerance) {
  const bool threePairs = teeth.size() == 6;
  // Only the train matching the list is built and the other stays empty: ThreePairTrainOf reads
  // six counts, and TrainOf would take six for a compound train of the first four.
  const GearTrain sixGears = threePairs ? ThreePairTrainOf(teeth, lathe.leadTpi) : GearTrain{};
  const GearTrain train = threePairs ? GearTrain{} : TrainOf(teeth, lathe.leadTpi);
  const double tpi = threePairs ? sixGears.tpi : train.tpi;
  std::string report = "Train";
  for (const int gear : teeth) report += " " + std::to_string(gear);
  report += threePairs                         ? " (three pairs: A B E C D F)"
            : train.kind == TrainKind::kSimple ? " (simple: A D)"
                                               : " (compound: A B C D)";
  // Missing gears add a remark and do not stop the check.
  if (!OnHand(teeth, lathe.teeth)) report += ", not all of them among the gears on hand";
  // The pitch is 25.4 mm divided by the TPI, so 8 TPI gives 3.175 mm.
  report += "\nCuts " + ValueText5(tpi, decimalSeparator) + " TPI, pitch " +
            ValueText5(Divide(kMillimetresPerInch, tpi), decimalSeparator) + " mm\n";
  AddNearestThreads(report, tpi, decimalSeparator, tolerance);
  if (geometry && threePairs) AddTwoStudFit(report, sixGears, *geometry, decimalSeparator);
  if (geometry && !threePairs) AddFits(report, train, lathe.teeth, *geometry, decimalSeparator);
  return report;
}

std::string DialCheckLine(const ThreadDial& dial, const std::string& kludgeText,
                          const std::vector<int>& teeth, ExactRatio boxRatio) {
  std::string gears;
  for (const std::int32_t gear : dial.teeth) {
    gears += (gears.empty() ? "" : ", ") + std::to_string(gear) + "T";
  }
  // Six counts are judged through their ratio alone. For the others the leadscrew TPI is passed as
  // 0, so the tpi of that train says nothing about the thread cut.
  const std::string verdict = teeth.size() == 6
                                  ? DialRatioText(dial, kludgeText, TrainRatio(teeth), boxRatio)
                                  : DialText(dial, kludgeText, TrainOf(teeth, 0), boxRatio);
  return "Thread dial " + gears + ", " + std::to_string(dial.lines) + " lines: " + verdict + "\n";
}

ExactRatio CheckedBoxRatio(const Gearbox& box, const std::optional<std::string>& levers) {
  if (box.levers.empty()) {
    if (levers)
      throw Exception("--levers: the lathe has no gearbox; its machine file has no [gearbox]");
    // With neither a gearbox nor lever positions, the default ratio stands.
    return {};
  }
  // Collected before the checks because both messages below quote it: a lever A with positions 1
  // and 2 reads "A (1 2)".
  std::string named;
  for (const GearboxLever& lever : box.levers) {
    named += (named.empty() ? "" : ", ") + lever.name + " (";
    for (std::size_t p = 0; p < lever.positions.size(); ++p) {
      named += (p > 0 ? " " : "") + lever.positions[p];
    }
    named += ")";
  }
  if (!levers) {
    throw Exception(
        "the lathe has a gearbox: give its lever positions with --levers, one of each: " + named);
  }
  const auto positions = ReadPositions(box, *levers);
  if (!positions) {
    throw Exception("--levers \"" + *levers +
                    "\": give one position of each lever, in order: " + named);
  }
  return SettingRatio(box, *positions);
}

}  // namespace kestrova

namespace kestrova {

// Takes two or four counts, as TrainOf does, and a starts count of at least 1, since the lead is
// divided by it.
std::string StartsCheckLine(const Lathe& lathe, const std::string& kludgeText,
                            const std::vector<int>& teeth, int starts, char decimalSeparator) {
  const GearTrain train = TrainOf(teeth, lathe.leadTpi);
  // The lead is rounded to a double before the pitch is taken from it. At 8 TPI the lead is 3.175
  // mm, and two starts give a pitch of 1.5875 mm.
  const double lead = StoreDouble(Divide(kMillimetresPerInch, train.tpi));
  const double pitch = StoreDouble(static_cast<long double>(lead) / starts);
  chart::ChartRow row;
  // The row's pitch is written with '.' whatever separator the report uses; IndexingText gets that
  // separator as its own argument.
  row.pitch = ValueText5(pitch, '.');
  row.starts = starts;
  // The train as written puts D on the stud; a set-up that mounts C there turns C instead.
  std::string indexing = chart::IndexingText(row, train.driverD, kludgeText, decimalSeparator);
  // Only an indexing text that turns the stud has the gear's size added, as in "stud 25 teeth of
  // the 50-tooth stud gear".
  if (indexing.starts_with("stud")) {
    indexing += " of the " + std::to_string(train.driverD) + "-tooth stud gear";
  }
  return std::to_string(starts) + " starts: pitch " + ValueText5(pitch, decimalSeparator) +
         " mm of the lead " + ValueText5(lead, decimalSeparator) + " mm; next start: " + indexing +
         "\n";
}

}  // namespace kestrova

/*
 * Builds the one table of chart columns that serves the text and markdown tables, the CSV and the
 * JSON. Each entry holds a header, a place, field names and writers, and a writer reads a
 * ColumnCell, which picks one train of one line by index. Small readers turn that index into the
 * train, its set-up, its tolerance or its fit; templates produce the gear and length entries;
 * MakeColumns lists them in CSV order. Callers filter with ColumnShown for text or FieldColumns
 * for data, then call the writers. Text and CSV writers cope with a trainless line, while JSON
 * writers such as the gears' need a train.
 */
#include "chart/chart_columns.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "chart/chart_rows.h"
#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/dial_column.h"
#include "chart/fixed_number.h"
#include "chart/lever_column.h"
#include "chart/line_fit.h"
#include "chart/multi_start.h"
#include "chart/thread_tolerance.h"
#include "chart/train_changes.h"

namespace kestrova::chart {

namespace {

using nlohmann::ordered_json;
using Fields = std::vector<std::string>;

// For text people read. The CSV and JSON writers pass '.' instead, so their figures do not change
// with the document's setting.
char Separator(const ColumnCell& cell) {
  return cell.document.decimalSeparator;
}

// The index is not checked here: test HasTrain() first, since a line without trains still gives a
// cell with train 0.
const GearTrain& Train(const ColumnCell& cell) {
  return cell.line.trains[cell.train];
}

// Set-ups run parallel to the trains, so one index serves both, and the same precondition holds as
// for Train.
const ShaftSetup& Setup(const ColumnCell& cell) {
  return cell.line.setups[cell.train];
}

// A three-pair set-up's fit on the two middle studs, where the chart was built with geometry.
const TwoStudFit* TwoStuds(const ColumnCell& cell) {
  // The vector may be shorter than the trains, or empty, so the bound is tested before the
  // element. The pointer returned points into the chart line and is good only while that line
  // lives.
  const auto& twoStuds = cell.line.twoStuds;
  return cell.train < twoStuds.size() && twoStuds[cell.train] ? &*twoStuds[cell.train] : nullptr;
}

// Parallel to the trains as well, and unchecked: the caller must know that the cell has a train.
const TrainTolerance& Tolerance(const ColumnCell& cell) {
  return cell.line.trainTolerances[cell.train];
}

// The centre distances and the fit, where the chart was built with geometry; for a
// three-pair set-up, TwoStuds instead.
const FitCheck* Fit(const ColumnCell& cell) {
  // The bound covers both a chart built without geometry and a line without trains. A set-up with
  // a two-stud fit gives nullptr although it has an entry in `fits`, so its lengths are not read
  // from the single-stud figures.
  if (cell.train >= cell.line.fits.size() || TwoStuds(cell) != nullptr) return nullptr;
  return &cell.line.fits[cell.train];
}

// Whether the chart was built with geometry and the cell has a train.
bool Fitted(const ColumnCell& cell) {
  // Unlike Fit, this stays true for a three-pair set-up, so the Fits column can give a verdict on
  // either kind.
  return cell.train < cell.line.fits.size();
}

bool Inch(const ColumnCell& cell) {
  return cell.line.row.unit == PitchUnit::kThreadsPerInch;
}

// Every truth value of the CSV export, in the one vocabulary of "fits".
std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

// Zero teeth stands for an empty place. Each format writes that its own way: an empty field here,
// null in JsonTeeth and "-" in TeethText.
std::string CsvTeeth(std::int32_t teeth) {
  return teeth == 0 ? "" : std::to_string(teeth);
}

ordered_json JsonTeeth(std::int32_t teeth) {
  return teeth == 0 ? ordered_json(nullptr) : ordered_json(teeth);
}

// Two decimals: a hundredth of a millimetre is finer than any banjo is set.
std::string Millimetres(double length, char decimalSeparator) {
  // The number is formatted with a point first and the point then swapped: 31.5 becomes "31.50",
  // and with a comma as separator "31,50".
  std::string shown = FixedNumber(length, 2);
  std::replace(shown.begin(), shown.end(), '.', decimalSeparator);
  return shown;
}

// A simple train's idler stands where the compound's middle-in gear would.
std::string MiddleInText(const ShaftSetup& setup) {
  // A set-up that is not compound has no middle-in gear to show, so the idler takes the cell:
  // "idler 60" for 60 teeth, or plain "idler" where the count is 0.
  if (setup.Compound()) return TeethText(setup.middleIn);
  return setup.idler == 0 ? "idler" : "idler " + std::to_string(setup.idler);
}

// A length within tolerance: mm, "unlimited" for an exact train.
ordered_json LongestJson(const NameFigure& figure) {
  // An unset length reads as "unlimited", so a caller must first rule out a train that was not
  // judged at all, as EngagementJson does for the strictest name.
  return figure.longestMm ? ordered_json(*figure.longestMm) : ordered_json("unlimited");
}

// Null keeps "no verdict" apart from a verdict of false.
ordered_json OkJson(const NameFigure& figure) {
  return figure.engagementOk ? ordered_json(*figure.engagementOk) : ordered_json(nullptr);
}

ordered_json ShareJson(const NameFigure& figure) {
  return figure.sharePercent ? ordered_json(*figure.sharePercent) : ordered_json(nullptr);
}

// lead_error_um_per_25mm, and on inch rows the error per inch in µm and in thou.
Fields LeadErrorFields(const ColumnCell& cell) {
  // Three empty strings, one for each of the column's fields. A shorter list would shift every
  // later value of the CSV record under the wrong header.
  if (!cell.HasTrain()) return Fields(3);
  const double error = Tolerance(cell).relativePitchError;
  const bool inch = Inch(cell);
  return {ExactNumber(LeadErrorMicrometresPer25Mm(error)),
          inch ? ExactNumber(LeadErrorMicrometresPerInch(error)) : "",
          inch ? ExactNumber(LeadErrorThouPerInch(error)) : ""};
}

// Metric rows leave the two per-inch keys out altogether, where the CSV keeps their fields and
// leaves them empty. Tolerance is read without a check, so the cell must have a train.
void LeadErrorJson(ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
  const double error = Tolerance(cell).relativePitchError;
  train["lead_error_um_per_25mm"] = LeadErrorMicrometresPer25Mm(error);
  if (Inch(cell)) {
    train["lead_error_um_per_inch"] = LeadErrorMicrometresPerInch(error);
    train["lead_error_thou_per_inch"] = LeadErrorThouPerInch(error);
  }
}

// longest_engagement_mm, longest_engagement_in (inch rows), normal_engagement_ok,
// td2_share_percent, strictest_name: the judged name these figures are of.
Fields EngagementFields(const ColumnCell& cell) {
  // The order matters: Tolerance indexes by train, so HasTrain() has to be tested first. A train
  // that was not judged gets five empty values rather than "unlimited", which would claim that it
  // is exact.
  if (!cell.HasTrain() || !Tolerance(cell).judged) return Fields(5);
  const TrainTolerance& tolerance = Tolerance(cell);
  const NameFigure& figure = tolerance.strictest;
  const bool inch = Inch(cell);
  // An exact train's thread may be of any length.
  const std::string longestMm = figure.longestMm ? ExactNumber(*figure.longestMm) : "unlimited";
  // An inch is 25.4 mm, so 12.7 mm gives 0.5. The text is worked out for every judged train but
  // used on inch rows alone; a metric row leaves the field empty even where the length is
  // unlimited.
  const std::string longestIn =
      figure.longestMm ? ExactNumber(*figure.longestMm / 25.4) : "unlimited";
  Fields fields{longestMm, inch ? longestIn : ""};
  // Three outcomes: empty where there is no verdict, otherwise "yes" or "no".
  fields.push_back(!figure.engagementOk ? "" : YesNo(*figure.engagementOk));
  fields.push_back(figure.sharePercent ? ExactNumber(*figure.sharePercent) : "");
  fields.push_back(tolerance.strictestName);
  return fields;
}

// The strictest name's figures, and those of each name a tolerance judges.
void EngagementJson(ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
  // JSON gives lengths in mm alone; the inch figure is a CSV field without a key here. Where
  // nothing was judged, the longest engagement and the strictest name are null, not "unlimited".
  const TrainTolerance& tolerance = Tolerance(cell);
  train["longest_engagement_mm"] =
      tolerance.judged ? LongestJson(tolerance.strictest) : ordered_json(nullptr);
  train["normal_engagement_ok"] = OkJson(tolerance.strictest);
  train["td2_share_percent"] = ShareJson(tolerance.strictest);
  train["strictest_name"] =
      tolerance.judged ? ordered_json(tolerance.strictestName) : ordered_json(nullptr);
  ordered_json names = ordered_json::array();
  // The train's `names` figures are matched to the line's tolerances by position, so the two lists
  // must keep the same order and `names` must be at least as long. A line without tolerances gives
  // an empty array, not null.
  for (std::size_t k = 0; k < cell.line.tolerances.size(); ++k) {
    const NamedTolerance& named = cell.line.tolerances[k];
    names.push_back({{"name", named.name},
                     {"class", ToleranceClassName(named.toleranceClass)},
                     {"pitch_diameter_tolerance_mm", named.pitchDiameterToleranceMm},
                     {"engagement_mm", named.engagementMm ? ordered_json(*named.engagementMm)
                                                          : ordered_json(nullptr)},
                     {"longest_engagement_mm", LongestJson(tolerance.names[k])},
                     {"normal_engagement_ok", OkJson(tolerance.names[k])},
                     {"td2_share_percent", ShareJson(tolerance.names[k])}});
  }
  train["tolerances"] = std::move(names);
}

// The places changed, then the levers moved, by name.
void ChangesJson(ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
  ordered_json changes = PlaceNameList(cell.line.changes[cell.train]);
  // Levers join the same array as the places, so a reader of the JSON sees one list and tells them
  // apart by name.
  for (const std::string& name : MovedLeverNames(cell.document, cell.line, cell.train)) {
    changes.push_back(name);
  }
  train["changes"] = std::move(changes);
}

// The separator is a parameter because the text column passes the document's and the data fields
// pass '.'. The stud gear's teeth come from the set-up, not from the train's letters.
std::string IndexingWith(const ColumnCell& cell, char decimalSeparator) {
  return IndexingText(cell.line.row, Setup(cell).stud, cell.document.kludgeText, decimalSeparator);
}

// A gear's teeth, by the train's letter (A to D) or its place on the shafts.
template <auto Gear>
std::int32_t GearTeeth(const ColumnCell& cell) {
  // The type of the member pointer picks the source while compiling. It has to be `if constexpr`:
  // the branch not taken would apply a pointer to one class's member to an object of the other,
  // which does not compile.
  if constexpr (std::is_same_v<decltype(Gear), std::int32_t GearTrain::*>) {
    return Train(cell).*Gear;
  } else {
    return Setup(cell).*Gear;
  }
}

// The gear is a template argument, not a captured value, because ChartColumn holds plain function
// pointers and a lambda converts to one only when it captures nothing.
template <auto Gear>
ChartColumn GearColumn(const char* header, int place, const char* field,
                       ShownWith shownWith = ShownWith::kAlways) {
  return {header,
          true,
          place,
          shownWith,
          "teeth",
          {field},
          [](const ColumnCell& cell) {
            return cell.HasTrain() ? TeethText(GearTeeth<Gear>(cell)) : std::string();
          },
          [](const ColumnCell& cell) {
            return Fields{cell.HasTrain() ? CsvTeeth(GearTeeth<Gear>(cell)) : ""};
          },
          [](ordered_json& train, const ColumnCell& cell, const ChartColumn& column) {
            // The key is not known to the lambda, so it is read from the column passed in. The
            // caller must hand over the very column whose writer it calls.
            train[column.fields.front()] = JsonTeeth(GearTeeth<Gear>(cell));
          }};
}

// The set-up's lengths in mm on the lathe, where the chart was built with geometry: the
// centre distances, and a three-pair set-up's middle studs where it fits, the leadscrew at
// the origin and the stud at (0, stud_to_leadscrew).
using Length = std::optional<double> (*)(const ColumnCell&);

// Both kinds of set-up have this distance, so the two-stud fit is tried first and the ordinary one
// second. Without geometry neither is there and the result is empty.
std::optional<double> StudToMiddle(const ColumnCell& cell) {
  if (const TwoStudFit* twoStuds = TwoStuds(cell)) return twoStuds->studToMiddle;
  const FitCheck* fit = Fit(cell);
  return fit ? std::optional(fit->studToMiddle) : std::nullopt;
}

// Empty for a three-pair set-up, because Fit returns nullptr there; its distance to the leadscrew
// is given from the second middle stud, as middle2_to_leadscrew_mm.
std::optional<double> MiddleToLeadscrew(const ColumnCell& cell) {
  const FitCheck* fit = Fit(cell);
  return fit ? std::optional(fit->middleToLeadscrew) : std::nullopt;
}

// Given whether or not the set-up passes its check, unlike the stud centres below.
template <double TwoStudFit::*Distance>
std::optional<double> TwoStudDistance(const ColumnCell& cell) {
  const TwoStudFit* twoStuds = TwoStuds(cell);
  return twoStuds ? std::optional(twoStuds->*Distance) : std::nullopt;
}

// A centre is given only where the check passes; otherwise its fields stay empty even though the
// distances are shown. The two member pointers pick the stud and then the axis, so one function
// serves four fields.
template <Point TwoStudFit::*Centre, double Point::*Axis>
std::optional<double> MiddleStudCentre(const ColumnCell& cell) {
  const TwoStudFit* twoStuds = TwoStuds(cell);
  if (twoStuds == nullptr || !twoStuds->check.Fits()) return std::nullopt;
  return twoStuds->*Centre.*Axis;
}

// The length function is a template argument for the same reason as the gear in GearColumn. Text
// rounds to two decimals, while CSV and JSON carry the number itself, so data should not be
// rebuilt from the text.
template <Length Of>
ChartColumn LengthColumn(const char* header, int place, ShownWith shownWith, const char* field) {
  return {header,
          true,
          place,
          shownWith,
          "mm",
          {field},
          [](const ColumnCell& cell) {
            const std::optional<double> length = Of(cell);
            return length ? Millimetres(*length, Separator(cell)) : "";
          },
          [](const ColumnCell& cell) {
            const std::optional<double> length = Of(cell);
            return Fields{length ? ExactNumber(*length) : ""};
          },
          [](ordered_json& train, const ColumnCell& cell, const ChartColumn& column) {
            const std::optional<double> length = Of(cell);
            train[column.fields.front()] = length ? ordered_json(*length) : nullptr;
          }};
}

// Position in this list sets the order of the CSV fields, while the place number sets the order of
// the text columns. So "Threads" comes second in the CSV but, at 99, last in the text, and B
// stands before E because both have 3 and B is listed first. When adding an entry, keep its CSV
// writer's values equal in number and order to its field names.
std::vector<ChartColumn> MakeColumns() {
  std::vector<ChartColumn> columns{
      {"Thread",
       false,
       0,
       ShownWith::kAlways,
       "mm, TPI",
       {"pitch_mm", "tpi"},
       [](const ColumnCell& cell) {
         return cell.FirstLine() ? RowLabel(cell.line.row, Separator(cell)) : "";
       },
       [](const ColumnCell& cell) {
         const ChartRow& row = cell.line.row;
         // Both figures are written whichever unit the row was entered in, and on every line of
         // the row, so each CSV record can be read alone. The text label appears on the first line
         // only.
         return Fields{ExactNumber(RowPitchMillimetres(row)),
                       ExactNumber(WantedTpi(row.unit, row.entered))};
       },
       nullptr},
      {"Threads",
       false,
       99,
       ShownWith::kAlways,
       "",
       {"names"},
       [](const ColumnCell& cell) {
         return cell.FirstLine() ? JoinedNames(cell.line.row, ", ") : "";
       },
       [](const ColumnCell& cell) { return Fields{JoinedNames(cell.line.row, "; ")}; },
       nullptr},
      {"#",
       true,
       1,
       ShownWith::kAlways,
       "",
       {"rank"},
       [](const ColumnCell& cell) { return cell.HasTrain() ? std::to_string(cell.train + 1) : ""; },
       [](const ColumnCell& cell) {
         // The index counts from 0 and the rank from 1, so the first train, index 0, has rank 1.
         return Fields{cell.HasTrain() ? std::to_string(cell.train + 1) : ""};
       },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         train["rank"] = cell.train + 1;
       }},
      {nullptr,
       false,
       0,
       ShownWith::kAlways,
       "",
       {"kind"},
       nullptr,
       [](const ColumnCell& cell) { return Fields{cell.HasTrain() ? KindName(Train(cell)) : ""}; },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         train["kind"] = KindName(Train(cell));
       }},
      GearColumn<&GearTrain::drivenA>("A", 2, "driven_a"),
      GearColumn<&GearTrain::drivenB>("B", 3, "driven_b"),
      GearColumn<&GearTrain::drivenE>("E", 3, "driven_e", ShownWith::kThreePairs),
      GearColumn<&GearTrain::driverC>("C", 4, "driver_c"),
      GearColumn<&GearTrain::driverD>("D", 5, "driver_d"),
      GearColumn<&GearTrain::driverF>("F", 5, "driver_f", ShownWith::kThreePairs),
      {"Cuts",
       false,
       13,
       ShownWith::kAlways,
       "TPI, mm",
       {"cut_tpi", "cut_pitch_mm"},
       [](const ColumnCell& cell) {
         // A line without trains says so in this column; the other numeric columns stay blank
         // there.
         return cell.HasTrain() ? CutText(cell.line.row, Train(cell), Separator(cell))
                                : kNoTrainText;
       },
       [](const ColumnCell& cell) {
         if (!cell.HasTrain()) return Fields(2);
         // Both fields come from the one stored TPI, so they cannot disagree: 20 threads per inch
         // is a pitch of 1.27 mm.
         return Fields{ExactNumber(Train(cell).tpi),
                       ExactNumber(PitchMillimetres(Train(cell).tpi))};
       },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         train["cut_tpi"] = Train(cell).tpi;
         train["cut_pitch_mm"] = PitchMillimetres(Train(cell).tpi);
       }},
      {"Error %",
       false,
       14,
       ShownWith::kAlways,
       "%",
       {"error_percent", "error_text"},
       [](const ColumnCell& cell) {
         return cell.HasTrain() ? ErrorText(Train(cell), Separator(cell)) : "";
       },
       [](const ColumnCell& cell) {
         if (!cell.HasTrain()) return Fields(2);
         // The wording is that of the text column, but with a point whatever the document's
         // separator.
         return Fields{ExactNumber(Train(cell).errorPercent), ErrorText(Train(cell), '.')};
       },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         train["error_percent"] = Train(cell).errorPercent;
         train["error_text"] = ErrorText(Train(cell), '.');
       }},
      {"Reach",
       false,
       17,
       ShownWith::kAlways,
       "",
       {"within"},
       ReachColumnText,
       [](const ColumnCell& cell) {
         // A line without a train counts as not within, so this field is "no" there rather than
         // empty. HasTrain() also guards the index.
         return Fields{YesNo(cell.HasTrain() && cell.line.within[cell.train])};
       },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         // The cast makes this a JSON boolean whatever the element type of `within`.
         train["within"] = static_cast<bool>(cell.line.within[cell.train]);
       }},
      {"Changes",
       false,
       18,
       ShownWith::kAlways,
       "",
       {"changes"},
       [](const ColumnCell& cell) {
         return cell.HasTrain() ? ChangesText(cell.document, cell.line, cell.train) : "";
       },
       [](const ColumnCell& cell) {
         return Fields{cell.HasTrain() ? ChangesText(cell.document, cell.line, cell.train) : ""};
       },
       ChangesJson},
      GearColumn<&ShaftSetup::stud>("Stud", 6, "stud"),
      {"Middle in",
       true,
       7,
       ShownWith::kAlways,
       "teeth",
       {"middle_in"},
       [](const ColumnCell& cell) {
         return cell.HasTrain() ? MiddleInText(Setup(cell)) : std::string();
       },
       [](const ColumnCell& cell) {
         // Data keep the gear and the idler in separate fields, whereas the text column merges
         // them through MiddleInText.
         return Fields{cell.HasTrain() ? CsvTeeth(Setup(cell).middleIn) : ""};
       },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         train["middle_in"] = JsonTeeth(Setup(cell).middleIn);
       }},
      GearColumn<&ShaftSetup::middleOut>("Middle out", 8, "middle_out"),
      GearColumn<&ShaftSetup::middle2In>("Middle2 in", 8, "middle2_in", ShownWith::kThreePairs),
      GearColumn<&ShaftSetup::middle2Out>("Middle2 out", 8, "middle2_out", ShownWith::kThreePairs),
      // The text shows a simple train's idler in the Middle in column.
      GearColumn<&ShaftSetup::idler>(nullptr, 0, "idler"),
      GearColumn<&ShaftSetup::leadscrew>("Leadscrew", 9, "leadscrew"),
      LengthColumn<StudToMiddle>("SM mm", 10, ShownWith::kGeometry, "stud_to_middle_mm"),
      LengthColumn<MiddleToLeadscrew>("ML mm", 11, ShownWith::kGeometry, "middle_to_leadscrew_mm"),
      LengthColumn<TwoStudDistance<&TwoStudFit::middleToMiddle2>>(
          "MM2 mm", 11, ShownWith::kThreePairFits, "middle_to_middle2_mm"),
      LengthColumn<TwoStudDistance<&TwoStudFit::middle2ToLeadscrew>>(
          "M2L mm", 11, ShownWith::kThreePairFits, "middle2_to_leadscrew_mm"),
      LengthColumn<MiddleStudCentre<&TwoStudFit::middle, &Point::x>>(
          nullptr, 0, ShownWith::kThreePairFits, "middle_x_mm"),
      LengthColumn<MiddleStudCentre<&TwoStudFit::middle, &Point::y>>(
          nullptr, 0, ShownWith::kThreePairFits, "middle_y_mm"),
      LengthColumn<MiddleStudCentre<&TwoStudFit::middle2, &Point::x>>(
          nullptr, 0, ShownWith::kThreePairFits, "middle2_x_mm"),
      LengthColumn<MiddleStudCentre<&TwoStudFit::middle2, &Point::y>>(
          nullptr, 0, ShownWith::kThreePairFits, "middle2_y_mm"),
      {"Fits",
       false,
       12,
       ShownWith::kGeometry,
       "",
       {"fits"},
       [](const ColumnCell& cell) {
         if (!Fitted(cell)) return std::string();
         // The text cell says "yes" or gives the rule that is broken, while the CSV field is
         // limited to yes or no.
         return LineFits(cell.line, cell.train) ? std::string("yes")
                                                : LineFitText(cell.line, cell.train);
       },
       [](const ColumnCell& cell) {
         // Empty means that no fit was worked out, which is not the same as "no".
         return Fields{Fitted(cell) ? YesNo(LineFits(cell.line, cell.train)) : ""};
       },
       // JSON also says the rule a train that does not fit breaks.
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         const bool fitted = Fitted(cell);
         // `fitted` is tested first so that LineFits is not asked about a fit that is not there.
         // Without geometry both keys are null; a train that fits has true and a null rule; one
         // that does not has false and the rule's text.
         const bool fits = fitted && LineFits(cell.line, cell.train);
         train["fits"] = fitted ? ordered_json(fits) : nullptr;
         train["fit_rule"] =
             fitted && !fits ? ordered_json(LineFitText(cell.line, cell.train)) : nullptr;
       }},
      {"Lead error",
       false,
       15,
       ShownWith::kAlways,
       "µm/25 mm, µm/in, thou/in",
       {"lead_error_um_per_25mm", "lead_error_um_per_inch", "lead_error_thou_per_inch"},
       [](const ColumnCell& cell) {
         return cell.HasTrain() ? LeadErrorText(cell.line.row, Tolerance(cell), Separator(cell))
                                : "";
       },
       LeadErrorFields,
       LeadErrorJson},
      {"Engagement",
       false,
       16,
       ShownWith::kAlways,
       "mm, in, %",
       {"longest_engagement_mm", "longest_engagement_in", "normal_engagement_ok",
        "td2_share_percent", "strictest_name"},
       [](const ColumnCell& cell) {
         return cell.HasTrain() ? EngagementText(cell.line.row, Tolerance(cell), Separator(cell))
                                : "";
       },
       EngagementFields,
       EngagementJson},
      {kDialHeader,
       false,
       22,
       ShownWith::kDial,
       "",
       {"dial"},
       [](const ColumnCell& cell) {
         return cell.HasTrain() ? DialColumnText(cell.document, cell.line, cell.train) : "";
       },
       [](const ColumnCell& cell) {
         return Fields{cell.HasTrain() ? DialColumnText(cell.document, cell.line, cell.train) : ""};
       },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         // FieldColumns keeps this column for a document without a dial too, so DialColumnText is
         // also called there and must go on accepting that.
         train["dial"] = DialColumnText(cell.document, cell.line, cell.train);
       }},
      // JSON gives the starts and the lead on the row's object.
      {"Lead",
       false,
       20,
       ShownWith::kMultiStart,
       "mm",
       {"starts", "lead_mm"},
       [](const ColumnCell& cell) {
         return cell.FirstLine() ? LeadLabel(cell.line.row, Separator(cell)) : "";
       },
       [](const ColumnCell& cell) {
         const ChartRow& row = cell.line.row;
         // A single-start thread advances one pitch per turn, so its lead is the row's pitch: 1.5
         // mm pitch gives a lead of 1.5. `leadMm` is read only for two starts or more.
         return Fields{std::to_string(row.starts),
                       ExactNumber(row.starts > 1 ? row.leadMm : RowPitchMillimetres(row))};
       },
       nullptr},
      {"Indexing",
       false,
       21,
       ShownWith::kMultiStart,
       "",
       {"indexing"},
       [](const ColumnCell& cell) {
         return cell.HasTrain() ? IndexingWith(cell, Separator(cell)) : "";
       },
       [](const ColumnCell& cell) {
         return Fields{cell.HasTrain() ? IndexingWith(cell, '.') : ""};
       },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         train["indexing"] = IndexingWith(cell, '.');
       }},
      {kLeversHeader,
       false,
       19,
       ShownWith::kGearbox,
       "",
       {"gearbox", "gearbox_ratio"},
       [](const ColumnCell& cell) {
         return cell.HasTrain() ? LeversText(cell.document, cell.line, cell.train) : "";
       },
       [](const ColumnCell& cell) {
         if (!cell.HasTrain()) return Fields(2);
         // As with the dial, the data writers run for a machine without a gearbox, so both lever
         // functions have to accept an empty one.
         return Fields{LeversText(cell.document, cell.line, cell.train),
                       LeversRatioText(cell.document, cell.line, cell.train)};
       },
       [](ordered_json& train, const ColumnCell& cell, const ChartColumn&) {
         train["gearbox"] = LeversText(cell.document, cell.line, cell.train);
         train["gearbox_ratio"] = LeversRatioText(cell.document, cell.line, cell.train);
       }},
  };
  return columns;
}

}  // namespace

// The tests run from the strongest statement down: a missing train or one not within is out of
// reach, whatever the line says about fits.
std::string ReachColumnText(const ColumnCell& cell) {
  if (!cell.HasTrain() || !cell.line.within[cell.train]) return kOutOfReachText;
  // Only the first line can carry the message. With `noTrainFits` set and both trains within,
  // train 0 shows it and train 1 shows nothing.
  const bool goesOn = cell.train > 0 || !cell.line.noTrainFits;
  return goesOn ? "" : kNoTrainFitsText;
}

std::string TeethText(std::int32_t teeth) {
  return teeth == 0 ? "-" : std::to_string(teeth);
}

std::span<const ChartColumn> ChartColumns() {
  // Built on the first call and kept until the program ends. The span returned here and the
  // pointers from FieldColumns refer into this vector, so it must stay constant and must not
  // become a local.
  static const std::vector<ChartColumn> columns = MakeColumns();
  return columns;
}

bool Shows(ShownWith when, const ChartDocument& document) {
  switch (when) {
    case ShownWith::kAlways:
      return true;
    case ShownWith::kGeometry:
      return document.geometry.has_value();
    case ShownWith::kGearbox:
      // The gearbox is a plain member, not an optional, so an empty lever list is what marks a
      // machine without one.
      return !document.gearbox.levers.empty();
    case ShownWith::kMultiStart:
      return std::any_of(document.lines.begin(), document.lines.end(),
                         [](const ChartLine& line) { return line.row.starts > 1; });
    case ShownWith::kDial:
      return document.dial.has_value();
    case ShownWith::kThreePairs:
      // One three-pair train anywhere in the chart is enough, and the walk stops at the first. A
      // document without lines shows none.
      return std::any_of(document.lines.begin(), document.lines.end(), [](const ChartLine& line) {
        return std::any_of(line.trains.begin(), line.trains.end(), [](const GearTrain& train) {
          return train.kind == TrainKind::kThreePair;
        });
      });
    case ShownWith::kThreePairFits:
      // Geometry is tested first, which spares the walk over the trains when there is none.
      return document.geometry.has_value() && Shows(ShownWith::kThreePairs, document);
  }
  // Each enumerator returns inside the switch, so this is reached only by a value outside the
  // enum. With no default case, a compiler can warn when a new enumerator is not handled.
  return false;
}

bool ColumnShown(const ChartColumn& column, const ChartDocument& document) {
  // Columns that exist for the data formats alone stop at the null header, before the document is
  // looked at.
  return column.header != nullptr && Shows(column.shownWith, document);
}

std::vector<const ChartColumn*> FieldColumns(const ChartDocument& document) {
  // Only the three-pair fields come and go with the chart; each is asked once.
  const bool threePairs = Shows(ShownWith::kThreePairs, document);
  const bool threePairFits = Shows(ShownWith::kThreePairFits, document);
  std::vector<const ChartColumn*> shown;
  for (const ChartColumn& column : ChartColumns()) {
    // Geometry, gearbox, multi-start and dial columns fall to the last branch and pass, even where
    // ColumnShown would hide them. Their CSV fields are then empty or hold what their writers
    // give, and the header stays the same from chart to chart.
    if (column.shownWith == ShownWith::kThreePairs      ? threePairs
        : column.shownWith == ShownWith::kThreePairFits ? threePairFits
                                                        : true) {
      shown.push_back(&column);
    }
  }
  return shown;
}

}  // namespace kestrova::chart

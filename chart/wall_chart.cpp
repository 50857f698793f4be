#include "chart/wall_chart.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calc/fit.h"
#include "calc/thread_dial.h"
#include "calc/two_stud_fit.h"
#include "chart/chart_columns.h"
#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/dial_column.h"
#include "chart/fixed_number.h"
#include "chart/lever_column.h"
#include "chart/line_fit.h"
#include "chart/multi_start.h"

namespace kestrova::chart {

namespace {

// One train's line of the chart, train < line.trains.size().
struct TrainCell {
  const ChartDocument& document;
  const ChartLine& line;
  std::size_t train;

  const ShaftSetup& Setup() const { return line.setups[train]; }
  char Separator() const { return document.decimalSeparator; }
};

// One column of the wall chart. A header of two lines ("Lead\nscrew") leaves the room
// to the names. A row's text stands on its first line; a train's on the
// train's line, with `withoutTrain` on a row that has none. The legend explains the
// column's short forms from the texts it shows.
struct WallColumn {
  const char* header;
  bool alignRight;
  bool large;
  bool (*shown)(const ChartDocument& document);
  std::string (*rowText)(const ChartDocument& document, const ChartLine& line);
  std::string (*trainText)(const TrainCell& cell);
  const char* withoutTrain;
  // Left out of a portrait page where every line says this; none: always shown.
  const char* sameOnEveryLine;
  std::string (*legend)(const ChartDocument& document, const std::set<std::string>& texts);
};

bool Always(const ChartDocument&) {
  return true;
}
bool WithAlternatives(const ChartDocument& document) {
  return document.alternatives > 0;
}
// As the text chart shows its columns.
template <ShownWith When>
bool With(const ChartDocument& document) {
  return Shows(When, document);
}

// A compound's middle stud as its gear meshing the stud gear / the one meshing the
// leadscrew gear, then a three-pair train's second middle stud likewise; a simple train's
// idler in brackets, or "idler" where any gear will do.
std::string MiddleText(const TrainCell& cell) {
  const ShaftSetup& setup = cell.Setup();
  if (setup.ThreePairs()) {
    return TeethText(setup.middleIn) + "/" + TeethText(setup.middleOut) + " " +
           TeethText(setup.middle2In) + "/" + TeethText(setup.middle2Out);
  }
  if (setup.Compound()) return TeethText(setup.middleIn) + "/" + TeethText(setup.middleOut);
  return setup.idler == 0 ? "idler" : "(" + std::to_string(setup.idler) + ")";
}

// A tenth of a millimetre, as a banjo is set by hand: two decimals would cost the names'
// column its room.
// The centre distances between the shafts: stud to middle stud, from the middle stud (a
// three-pair train's second) to the leadscrew, and between a three-pair train's middle studs.
enum class Centres { kStudMiddle, kMiddleLeadscrew, kMiddleMiddle2 };

std::string CentreDistance(const TrainCell& cell, Centres centres) {
  if (cell.train >= cell.line.fits.size()) return "";
  const std::optional<TwoStudFit>& twoStuds =
      cell.train < cell.line.twoStuds.size() ? cell.line.twoStuds[cell.train] : std::nullopt;
  const FitCheck& fit = cell.line.fits[cell.train];
  double length = 0;
  switch (centres) {
    case Centres::kStudMiddle:
      length = twoStuds ? twoStuds->studToMiddle : fit.studToMiddle;
      break;
    case Centres::kMiddleLeadscrew:
      length = twoStuds ? twoStuds->middle2ToLeadscrew : fit.middleToLeadscrew;
      break;
    case Centres::kMiddleMiddle2:
      if (!twoStuds) return "";
      length = twoStuds->middleToMiddle2;
      break;
  }
  std::string shown = FixedNumber(length, 1);
  std::replace(shown.begin(), shown.end(), '.', cell.Separator());
  return shown;
}

std::string FitCodeText(const TrainCell& cell) {
  return cell.train < cell.line.fits.size() ? LineFitCode(cell.line, cell.train) : "";
}

// Each code used once, two-pair and three-pair codes of one meaning being one.
std::string FitLegend(const ChartDocument&, const std::set<std::string>& texts) {
  std::vector<std::string> said;
  const auto add = [&](const std::string& code, const std::string& meaning) {
    const bool used = std::any_of(texts.begin(), texts.end(), [&code](const std::string& text) {
      return text.substr(0, text.find(' ')) == code;
    });
    if (used && std::find(said.begin(), said.end(), meaning) == said.end()) {
      said.push_back(meaning);
    }
  };
  const auto bare = [](const std::string& code) { return code.substr(0, code.find(' ')); };
  for (std::size_t rule = 1; rule <= static_cast<std::size_t>(FitRule::kOuterGearsTouch); ++rule) {
    const FitRule fitRule = static_cast<FitRule>(rule);
    add(bare(FitCode(FitCheck{.rule = fitRule})), FitCodeLegend(fitRule));
  }
  for (std::size_t rule = 1; rule <= static_cast<std::size_t>(TwoStudRule::kNoCrossing); ++rule) {
    const TwoStudRule twoStudRule = static_cast<TwoStudRule>(rule);
    add(bare(TwoStudFitCode(TwoStudCheck{.rule = twoStudRule})), TwoStudCodeLegend(twoStudRule));
  }
  std::string legend;
  for (const std::string& meaning : said) legend += (legend.empty() ? "" : "; ") + meaning;
  return legend.empty() ? "" : "Fits: " + legend + ".";
}

std::string ReachText(const TrainCell& cell) {
  if (!cell.line.within[cell.train]) return "out";
  return cell.train == 0 && cell.line.noTrainFits ? "no fit" : "";
}

std::string ReachLegend(const ChartDocument&, const std::set<std::string>& texts) {
  std::string legend;
  const bool out = texts.count("out") > 0;
  if (out) legend += "Reach: out, no train within the error.";
  if (texts.count("no fit") > 0) {
    legend += std::string(out ? " No fit" : "Reach: no fit") + ", none of them fits.";
  }
  return legend;
}

// The places changed as the legend shortens them: "S Mi Mo L".
std::string ChangedPlaces(const TrainCell& cell) {
  return ShortChangesText(cell.document, cell.line, cell.train);
}

std::string EngagementMarkText(const TrainCell& cell) {
  if (cell.train >= cell.line.trainTolerances.size()) return "";
  return EngagementMark(cell.line.row, cell.line.trainTolerances[cell.train], cell.Separator());
}

// IndexingText's advice in the legend's short words: "stud 8T", "comp. 0.794 mm".
std::string IndexingShort(const TrainCell& cell) {
  const Indexing indexing =
      IndexTo(cell.line.row, cell.Setup().stud, cell.document.kludgeText, cell.Separator());
  switch (indexing.way) {
    case Indexing::kStudTeeth:
      return "stud " + indexing.amount + "T";
    case Indexing::kCompoundMm:
      return "comp. " + indexing.amount + " mm";
    case Indexing::kNone:
      break;
  }
  return "";
}

std::string DialCell(const TrainCell& cell) {
  return DialShortColumnText(cell.document, cell.line, cell.train);
}

std::string DialLegend(const ChartDocument& document, const std::set<std::string>&) {
  if (document.dial->teeth.size() < 2) return "";
  return "Dial, for each dial gear (teeth:verdict): " + DialShortLegend() + ".";
}

// The columns in the order printed. A column the lathe adds is one entry here.
const std::array<WallColumn, 20> kWallColumns{{
    {"Thread", false, true, Always,
     [](const ChartDocument& document, const ChartLine& line) {
       return RowLabel(line.row, document.decimalSeparator);
     },
     nullptr, "", nullptr, nullptr},
    {"#", true, false, WithAlternatives, nullptr,
     [](const TrainCell& cell) { return std::to_string(cell.train + 1); }, "", nullptr, nullptr},
    {"Stud", true, true, Always, nullptr,
     [](const TrainCell& cell) { return TeethText(cell.Setup().stud); }, "", nullptr, nullptr},
    {"Middle", false, true, Always, nullptr, MiddleText, "", nullptr, nullptr},
    {"Lead\nscrew", true, true, Always, nullptr,
     [](const TrainCell& cell) { return TeethText(cell.Setup().leadscrew); }, "", nullptr, nullptr},
    {"Levers", false, true, With<ShownWith::kGearbox>, nullptr,
     [](const TrainCell& cell) { return LeversText(cell.document, cell.line, cell.train); }, "",
     nullptr,
     [](const ChartDocument& document, const std::set<std::string>&) {
       std::string legend = "Levers: the gearbox's positions, ";
       for (std::size_t n = 0; n < document.gearbox.levers.size(); ++n) {
         legend += (n > 0 ? " " : "") + document.gearbox.levers[n].name;
       }
       return legend + "; Changes names a lever moved.";
     }},
    // The drawing of the set-up, beside its gears' teeth.
    {"", false, false, Always, nullptr, nullptr, "", nullptr, nullptr},
    {"SM", true, false, With<ShownWith::kGeometry>, nullptr,
     [](const TrainCell& cell) { return CentreDistance(cell, Centres::kStudMiddle); }, "", nullptr,
     [](const ChartDocument& document, const std::set<std::string>&) {
       return std::string(Shows(ShownWith::kThreePairFits, document)
                              ? "SM, MM2, ML: centre distances stud to middle, middle to second "
                                "middle, last middle to leadscrew, mm."
                              : "SM, ML: centre distances stud to middle, middle to leadscrew, "
                                "mm.");
     }},
    {"MM2", true, false, With<ShownWith::kThreePairFits>, nullptr,
     [](const TrainCell& cell) { return CentreDistance(cell, Centres::kMiddleMiddle2); }, "",
     nullptr, nullptr},
    {"ML", true, false, With<ShownWith::kGeometry>, nullptr,
     [](const TrainCell& cell) { return CentreDistance(cell, Centres::kMiddleLeadscrew); }, "",
     nullptr, nullptr},
    {"Fits", false, false, With<ShownWith::kGeometry>, nullptr, FitCodeText, "", "yes", FitLegend},
    {"Cuts", false, false, Always, nullptr,
     [](const TrainCell& cell) {
       return CutText(cell.line.row, cell.line.trains[cell.train], cell.Separator());
     },
     kNoTrainText, nullptr, nullptr},
    {"Error\n%", false, false, Always, nullptr,
     [](const TrainCell& cell) {
       return ErrorText(cell.line.trains[cell.train], cell.Separator());
     },
     "", nullptr, nullptr},
    {"LE", false, false, Always, nullptr, EngagementMarkText, "", nullptr,
     [](const ChartDocument& document, const std::set<std::string>&) {
       return EngagementMarkLegend(document.tolerance, document.decimalSeparator);
     }},
    {"Reach", false, false, Always, nullptr, ReachText, "out", "", ReachLegend},
    {"Changes", false, false, Always, nullptr, ChangedPlaces, "", nullptr,
     [](const ChartDocument& document, const std::set<std::string>&) {
       return "Changes: " + PlaceInitialsLegend(Shows(ShownWith::kThreePairs, document)) + ".";
     }},
    {"Lead", false, false, With<ShownWith::kMultiStart>,
     [](const ChartDocument& document, const ChartLine& line) {
       if (line.row.starts <= 1) return std::string();
       return LeadMillimetres(line.row, document.decimalSeparator) + " mm ×" +
              std::to_string(line.row.starts);
     },
     nullptr, "", nullptr,
     [](const ChartDocument&, const std::set<std::string>&) {
       return std::string(
           "Lead: of the thread, ×N starts. Indexing to the next start: stud nT, "
           "turn the unmeshed stud gear n teeth; comp. p mm, advance the "
           "compound, set parallel to the axis, p mm.");
     }},
    {"Indexing", false, false, With<ShownWith::kMultiStart>, nullptr, IndexingShort, "", nullptr,
     nullptr},
    {"Dial", false, true, With<ShownWith::kDial>, nullptr, DialCell, "", nullptr, DialLegend},
    // The names close every row, the one column that wraps.
    {"Threads", false, false, Always,
     [](const ChartDocument&, const ChartLine& line) { return JoinedNames(line.row, ", "); },
     nullptr, "", nullptr, nullptr},
}};

// A column's texts over a row's train lines: every line where any line after the first
// has text, else the first line's text alone.
std::vector<std::string> Collapsed(std::vector<std::string> lines) {
  const bool perTrain = std::any_of(lines.begin() + 1, lines.end(),
                                    [](const std::string& text) { return !text.empty(); });
  if (!perTrain) lines.resize(1);
  return lines;
}

std::vector<std::string> CellLines(const WallColumn& column, const ChartDocument& document,
                                   const ChartLine& line) {
  if (column.rowText != nullptr) return {column.rowText(document, line)};
  if (column.trainText == nullptr) return {""};
  if (line.trains.empty()) return {column.withoutTrain};
  std::vector<std::string> lines;
  for (std::size_t n = 0; n < line.trains.size(); ++n) {
    lines.push_back(column.trainText({document, line, n}));
  }
  return Collapsed(std::move(lines));
}

bool SaysTheSameOnEveryLine(const WallColumn& column, const std::vector<WallChartRow>& rows,
                            std::size_t at) {
  if (column.sameOnEveryLine == nullptr) return false;
  return std::all_of(rows.begin(), rows.end(), [&](const WallChartRow& row) {
    return std::all_of(
        row.cells[at].begin(), row.cells[at].end(),
        [&column](const std::string& text) { return text == column.sameOnEveryLine; });
  });
}

std::string SetUpLegend(const ChartDocument& document) {
  return std::string(
             "Stud, Middle, Leadscrew: the gears on each shaft; Middle: the gear meshing "
             "the stud gear / the one meshing the leadscrew gear, (n) a simple train's "
             "idler of n teeth") +
         (Shows(ShownWith::kThreePairs, document)
              ? ", then a second middle stud's gears likewise, the one meshing the first "
                "middle stud's / the one meshing the leadscrew gear"
              : "") +
         (document.geometry ? ""
                            : ", idler any gear; drawn with the shafts in a line, for want of "
                              "the machine's geometry") +
         ".";
}

}  // namespace

WallChart MakeWallChart(const ChartDocument& document) {
  WallChart chart;
  chart.title = document.machine.empty() ? "Thread chart" : "Thread chart: " + document.machine;
  chart.about = "Lathe: " + LatheSummary(document.lathe, document.decimalSeparator) + "; " +
                GearSummary(document.lathe) + ". Date: " + document.date + ".";
  chart.rows.resize(document.lines.size());
  for (std::size_t n = 0; n < document.lines.size(); ++n) {
    const ChartLine& line = document.lines[n];
    if (!line.setups.empty()) chart.rows[n].setUp = TrainPicture(document, line, 0);
    chart.rows[n].outOfReach = line.within.empty() ? std::vector<bool>{true} : line.within;
    for (std::vector<bool>::reference out : chart.rows[n].outOfReach) out = !out;
  }

  std::string legend = SetUpLegend(document);
  for (const WallColumn& column : kWallColumns) {
    if (!column.shown(document)) continue;
    const std::size_t at = chart.header.size();
    for (std::size_t n = 0; n < document.lines.size(); ++n) {
      chart.rows[n].cells.push_back(CellLines(column, document, document.lines[n]));
    }
    if (SaysTheSameOnEveryLine(column, chart.rows, at)) {
      for (WallChartRow& row : chart.rows) row.cells.pop_back();
      continue;
    }
    if (column.trainText == ReachText) chart.reachColumn = at;
    if (column.rowText == nullptr && column.trainText == nullptr) chart.drawingColumn = at;
    chart.header.emplace_back(column.header);
    chart.alignRight.push_back(column.alignRight);
    chart.large.push_back(column.large);
    if (column.legend != nullptr) {
      std::set<std::string> texts;
      for (const WallChartRow& row : chart.rows)
        texts.insert(row.cells[at].begin(), row.cells[at].end());
      const std::string said = column.legend(document, texts);
      if (!said.empty()) legend += " " + said;
    }
  }
  chart.legend = legend;
  return chart;
}

SetUpPicture TrainPicture(const ChartDocument& document, const ChartLine& line, std::size_t train) {
  if (document.geometry && train < line.twoStuds.size() && line.twoStuds[train]) {
    return PlacedPicture(*line.twoStuds[train], *document.geometry);
  }
  if (document.geometry && train < line.fits.size()) {
    return PlacedPicture(line.setups[train], line.fits[train], *document.geometry);
  }
  return SetUpPicture{line.setups[train], std::nullopt, 0};
}

}  // namespace kestrova::chart

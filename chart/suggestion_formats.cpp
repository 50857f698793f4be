#include "chart/suggestion_formats.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "chart/chart_texts.h"
#include "chart/escapes.h"

namespace kestrova::chart {

namespace {

std::string RowText(const ChartRow& row, char separator) {
  std::string label = RowLabel(row, separator);
  if (row.names.empty()) return label;
  return label + " (" + JoinedNames(row, ", ") + ")";
}

// The lever positions of a round's k-th train, "B 5"; "" without a box.
std::string LeversOf(const SuggestionDocument& document, const GearSuggestion& round,
                     std::size_t k) {
  return round.levers.empty() ? "" : PositionsText(document.gearbox, round.levers[k]);
}

// "A 18, B 127, C 40, D 50; cuts 0.39 mm, error 0.0508 %"; a simple train names A and D,
// a three-pair train A, B, E driven and C, D, F driving; with a box, ", levers B 5" after
// the gears.
std::string TrainText(const ChartRow& row, const GearTrain& train, const std::string& levers,
                      char separator) {
  std::string text = "A " + std::to_string(train.drivenA);
  if (train.kind != TrainKind::kSimple) text += ", B " + std::to_string(train.drivenB);
  if (train.kind == TrainKind::kThreePair) text += ", E " + std::to_string(train.drivenE);
  if (train.kind != TrainKind::kSimple) text += ", C " + std::to_string(train.driverC);
  text += ", D " + std::to_string(train.driverD);
  if (train.kind == TrainKind::kThreePair) text += ", F " + std::to_string(train.driverF);
  if (!levers.empty()) text += ", levers " + levers;
  return text + "; cuts " + CutText(row, train, separator) + ", error " +
         ErrorText(train, separator) + " %";
}

// A round's k-th row reached, with the train that reaches it.
std::string ReachedText(const SuggestionDocument& document, const GearSuggestion& round,
                        std::size_t k, char separator) {
  const ChartRow& row = document.rows[round.rowsReached[k]];
  return RowText(row, separator) + ": " +
         TrainText(row, round.trains[k], LeversOf(document, round, k), separator);
}

// The rows not within before the first round, of both kinds: "3 of 88 rows out of reach
// and 6 where no train fits".
std::string NotWithinText(const SuggestionDocument& document) {
  const SuggestionResult& result = document.result;
  std::string text = std::to_string(result.initiallyOutOfReach.size()) + " of " +
                     std::to_string(document.rows.size()) + " rows out of reach";
  if (!result.initiallyNoTrainFits.empty()) {
    text += " and " + std::to_string(result.initiallyNoTrainFits.size()) + " where no train fits";
  }
  return text;
}

// The rows still not within after the last round, by kind, with their heading and the
// CSV's word for the kind.
struct StillRows {
  const char* heading;
  const char* kind;
  const std::vector<std::size_t>& rows;
};
std::array<StillRows, 2> StillNotWithin(const SuggestionResult& result) {
  return {{{"Still out of reach", "out of reach", result.stillOutOfReach},
           {"Still no train fits", "no train fits", result.stillNoTrainFits}}};
}

std::string RangeText(const TeethRange& range) {
  return std::to_string(range.from) + " to " + std::to_string(range.to) + " teeth";
}

// "Round 1: add a gear of 97 teeth, 3 more rows within reach", for the round at `index`.
std::string RoundHeading(const GearSuggestion& round, std::size_t index) {
  const std::size_t reached = round.rowsReached.size();
  return "Round " + std::to_string(index + 1) + ": add a gear of " + std::to_string(round.teeth) +
         " teeth, " + std::to_string(reached) + (reached == 1 ? " more row" : " more rows") +
         " within reach";
}

void WriteText(std::ostream& out, const SuggestionDocument& document, bool markdown) {
  const char separator = document.decimalSeparator;
  const std::string bullet = markdown ? "- " : "    ";
  out << (markdown ? "# Gears to add\n\n" : "Gears to add: ")
      << LatheSummary(document.lathe, separator) << (markdown ? "; " : "\n")
      << GearSummary(document.lathe) << (markdown ? ".\n\n" : "\n");
  const SuggestionResult& result = document.result;
  out << NotWithinText(document) << "; gears of " << RangeText(document.range) << " tried.\n\n";
  for (std::size_t n = 0; n < result.rounds.size(); ++n) {
    const GearSuggestion& round = result.rounds[n];
    out << (markdown ? "## " : "") << RoundHeading(round, n) << '\n' << (markdown ? "\n" : "");
    for (std::size_t k = 0; k < round.rowsReached.size(); ++k) {
      out << bullet << ReachedText(document, round, k, separator) << '\n';
    }
    out << '\n';
  }
  if (result.stillOutOfReach.empty() && result.stillNoTrainFits.empty()) {
    out << "Every row is within reach.\n";
    return;
  }
  bool first = true;
  for (const auto& [heading, kind, rows] : StillNotWithin(result)) {
    if (rows.empty()) continue;
    out << (first ? "" : "\n") << (markdown ? "## " : "") << heading << '\n'
        << (markdown ? "\n" : "");
    for (const std::size_t r : rows) out << bullet << RowText(document.rows[r], separator) << '\n';
    first = false;
  }
}

std::string CsvTeeth(std::int32_t teeth) {
  return teeth == 0 ? "" : std::to_string(teeth);
}

// One record per row: those a round reaches with the round, its gear and the train, then
// those still not within with these fields empty and the last saying why.
void WriteCsv(std::ostream& out, const SuggestionDocument& document) {
  const bool sixGears = document.pairs == kMostPairs;
  out << "round,teeth,pitch_mm,tpi,names,kind,driven_a,driven_b,driver_c,driver_d,"
      << (sixGears ? "driven_e,driver_f," : "")
      << "cut_tpi,cut_pitch_mm,error_percent,error_text,still,gearbox\r\n";
  const auto rowFields = [&out](const ChartRow& row) {
    out << ExactNumber(RowPitchMillimetres(row)) << ',' << ExactNumber(row.wantedTpi) << ','
        << CsvField(JoinedNames(row, "; "));
  };
  const auto& rounds = document.result.rounds;
  for (std::size_t n = 0; n < rounds.size(); ++n) {
    for (std::size_t k = 0; k < rounds[n].rowsReached.size(); ++k) {
      const GearTrain& train = rounds[n].trains[k];
      out << n + 1 << ',' << rounds[n].teeth << ',';
      rowFields(document.rows[rounds[n].rowsReached[k]]);
      out << ',' << KindName(train) << ',' << CsvTeeth(train.drivenA) << ','
          << CsvTeeth(train.drivenB) << ',' << CsvTeeth(train.driverC) << ','
          << CsvTeeth(train.driverD) << ',';
      if (sixGears) out << CsvTeeth(train.drivenE) << ',' << CsvTeeth(train.driverF) << ',';
      out << ExactNumber(train.tpi) << ',' << ExactNumber(PitchMillimetres(train.tpi)) << ','
          << ExactNumber(train.errorPercent) << ',' << ErrorText(train, '.') << ",,"
          << CsvField(LeversOf(document, rounds[n], k)) << "\r\n";
    }
  }
  for (const auto& [heading, kind, rows] : StillNotWithin(document.result)) {
    for (const std::size_t r : rows) {
      out << ",,";
      rowFields(document.rows[r]);
      out << (sixGears ? ",,,,,,,,,,,," : ",,,,,,,,,,") << kind << ",\r\n";
    }
  }
}

nlohmann::ordered_json RowJson(const ChartRow& row) {
  return {{"unit", row.unit == PitchUnit::kMillimetre ? "mm" : "tpi"},
          {"pitch_mm", RowPitchMillimetres(row)},
          {"tpi", row.wantedTpi},
          {"label", RowLabel(row, '.')},
          {"names", row.names}};
}

nlohmann::ordered_json TeethJson(std::int32_t teeth) {
  return teeth == 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(teeth);
}

// With `sixGears`, E and F after D.
nlohmann::ordered_json TrainJson(const GearTrain& train, bool sixGears) {
  nlohmann::ordered_json json = {{"kind", KindName(train)},
                                 {"driven_a", TeethJson(train.drivenA)},
                                 {"driven_b", TeethJson(train.drivenB)},
                                 {"driver_c", TeethJson(train.driverC)},
                                 {"driver_d", TeethJson(train.driverD)}};
  if (sixGears) {
    json["driven_e"] = TeethJson(train.drivenE);
    json["driver_f"] = TeethJson(train.driverF);
  }
  json["cut_tpi"] = train.tpi;
  json["cut_pitch_mm"] = PitchMillimetres(train.tpi);
  json["error_percent"] = train.errorPercent;
  json["error_text"] = ErrorText(train, '.');
  return json;
}

void WriteJson(std::ostream& out, const SuggestionDocument& document) {
  using nlohmann::ordered_json;
  ordered_json rounds = ordered_json::array();
  for (const GearSuggestion& round : document.result.rounds) {
    ordered_json rows = ordered_json::array();
    for (std::size_t k = 0; k < round.rowsReached.size(); ++k) {
      ordered_json row = RowJson(document.rows[round.rowsReached[k]]);
      row["train"] = TrainJson(round.trains[k], document.pairs == kMostPairs);
      row["train"]["gearbox"] = LeversOf(document, round, k);
      rows.push_back(std::move(row));
    }
    rounds.push_back({{"teeth", round.teeth}, {"rows", std::move(rows)}});
  }
  const auto rowsJson = [&document](const std::vector<std::size_t>& rows) {
    ordered_json list = ordered_json::array();
    for (const std::size_t r : rows) list.push_back(RowJson(document.rows[r]));
    return list;
  };
  const ordered_json suggestion = {
      {"teeth_from", document.range.from},
      {"teeth_to", document.range.to},
      {"rows", document.rows.size()},
      {"out_of_reach_before", document.result.initiallyOutOfReach.size()},
      {"no_train_fits_before", document.result.initiallyNoTrainFits.size()},
      {"rounds", std::move(rounds)},
      {"still_out_of_reach", rowsJson(document.result.stillOutOfReach)},
      {"still_no_train_fits", rowsJson(document.result.stillNoTrainFits)}};
  out << suggestion.dump(2) << '\n';
}

void WriteHtml(std::ostream& out, const SuggestionDocument& document) {
  const char separator = document.decimalSeparator;
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>Gears to add</title>\n<style>\n"
         "@page { margin: 12mm; }\n"
         "body { font-family: 'DejaVu Sans', Arial, Helvetica, sans-serif; font-size: 9pt; }\n"
         "section { break-inside: avoid; page-break-inside: avoid; }\n"
         "</style>\n</head>\n<body>\n<h1>Gears to add</h1>\n<p>Lathe: "
      << HtmlEscaped(LatheSummary(document.lathe, separator)) << "; "
      << HtmlEscaped(GearSummary(document.lathe))
      << ".</p>\n<p>Date: " << HtmlEscaped(document.date) << ". "
      << HtmlEscaped(NotWithinText(document)) << "; gears of " << RangeText(document.range)
      << " tried.</p>\n";
  const auto& rounds = document.result.rounds;
  for (std::size_t n = 0; n < rounds.size(); ++n) {
    out << "<section><h2>" << RoundHeading(rounds[n], n) << "</h2>\n<ul>\n";
    for (std::size_t k = 0; k < rounds[n].rowsReached.size(); ++k) {
      out << "<li>" << HtmlEscaped(ReachedText(document, rounds[n], k, separator)) << "</li>\n";
    }
    out << "</ul></section>\n";
  }
  for (const auto& [heading, kind, rows] : StillNotWithin(document.result)) {
    if (rows.empty()) continue;
    out << "<section><h2>" << heading << "</h2>\n<ul>\n";
    for (const std::size_t r : rows) {
      out << "<li>" << HtmlEscaped(RowText(document.rows[r], separator)) << "</li>\n";
    }
    out << "</ul></section>\n";
  }
  out << "</body>\n</html>\n";
}

}  // namespace

void WriteSuggestions(std::ostream& out, const SuggestionDocument& document, ChartFormat format) {
  switch (format) {
    case ChartFormat::kText:
      return WriteText(out, document, false);
    case ChartFormat::kMarkdown:
      return WriteText(out, document, true);
    case ChartFormat::kCsv:
      return WriteCsv(out, document);
    case ChartFormat::kJson:
      return WriteJson(out, document);
    case ChartFormat::kHtml:
      return WriteHtml(out, document);
  }
}

}  // namespace kestrova::chart

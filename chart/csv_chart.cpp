#include "chart/chart_formats.h"
#include "chart/chart_texts.h"
#include "chart/dial_column.h"
#include "chart/escapes.h"
#include "chart/lever_column.h"
#include "chart/multi_start.h"

namespace kestrova::chart {

namespace {

void WriteRecord(CsvRecords& out, std::vector<std::string> fields) {
  out.push_back(std::move(fields));
}

// Every truth value of the CSV export, in the one vocabulary of "fits".
std::string YesNo(bool value) {
  return value ? "yes" : "no";
}

std::string Teeth(std::int32_t teeth) {
  return teeth == 0 ? "" : std::to_string(teeth);
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A train by shaft, and with geometry the centre distances and whether it fits.
std::vector<std::string> ShaftFields(const ChartLine& line, std::size_t n) {
  const ShaftSetup& setup = line.setups[n];
  std::vector<std::string> fields{Teeth(setup.stud), Teeth(setup.middleIn), Teeth(setup.middleOut),
                                  Teeth(setup.idler), Teeth(setup.leadscrew)};
  if (line.fits.empty()) {
    fields.resize(fields.size() + 3);
  } else {
    const FitCheck& fit = line.fits[n];
    fields.insert(fields.end(), {ExactNumber(fit.studToMiddle), ExactNumber(fit.middleToLeadscrew),
                                 YesNo(fit.Fits())});
  }
  return fields;
}

// lead_error_um_per_25mm, lead_error_um_per_inch, lead_error_thou_per_inch (the last two on
// inch rows), longest_engagement_mm, longest_engagement_in (inch rows), normal_engagement_ok,
// td2_share_percent, strictest_name (the judged name these figures are of).
std::vector<std::string> ToleranceFields(const ChartRow& row, const TrainTolerance& tolerance) {
  const double error = tolerance.relativePitchError;
  const bool inch = row.unit == PitchUnit::kThreadsPerInch;
  std::vector<std::string> fields{ExactNumber(LeadErrorMicrometresPer25Mm(error)),
                                  inch ? ExactNumber(LeadErrorMicrometresPerInch(error)) : "",
                                  inch ? ExactNumber(LeadErrorThouPerInch(error)) : ""};
  const NameFigure& figure = tolerance.strictest;
  if (!tolerance.judged) {
    fields.insert(fields.end(), {"", "", "", "", ""});
  } else if (!figure.longestMm) {
    fields.insert(fields.end(), {"unlimited", inch ? "unlimited" : ""});
  } else {
    fields.push_back(ExactNumber(*figure.longestMm));
    fields.push_back(inch ? ExactNumber(*figure.longestMm / 25.4) : "");
  }
  if (tolerance.judged) {
    fields.push_back(!figure.engagementOk ? "" : YesNo(*figure.engagementOk));
    fields.push_back(figure.sharePercent ? ExactNumber(*figure.sharePercent) : "");
    fields.push_back(tolerance.strictestName);
  }
  return fields;
}

// starts, lead_mm, indexing.
std::vector<std::string> StartFields(const ChartRow& row, std::string indexing) {
  return {std::to_string(row.starts),
          ExactNumber(row.starts > 1 ? row.leadMm : RowPitchMillimetres(row)), std::move(indexing)};
}

}  // namespace

CsvRecords ChartCsvRecords(const ChartDocument& document) {
  CsvRecords out;
  WriteRecord(
      out, Joined(Joined({"pitch_mm", "tpi", "names", "rank", "kind", "driven_a", "driven_b",
                          "driver_c", "driver_d", "cut_tpi", "cut_pitch_mm", "error_percent",
                          "error_text", "within", "changes"},
                         {"stud", "middle_in", "middle_out", "idler", "leadscrew",
                          "stud_to_middle_mm", "middle_to_leadscrew_mm", "fits"}),
                  {"lead_error_um_per_25mm", "lead_error_um_per_inch", "lead_error_thou_per_inch",
                   "longest_engagement_mm", "longest_engagement_in", "normal_engagement_ok",
                   "td2_share_percent", "strictest_name", "dial", "starts", "lead_mm", "indexing",
                   "gearbox", "gearbox_ratio"}));
  for (const ChartLine& line : document.lines) {
    const ChartRow& row = line.row;
    const std::string pitch = ExactNumber(RowPitchMillimetres(row));
    const std::string tpi = ExactNumber(WantedTpi(row.unit, row.entered));
    if (line.trains.empty()) {
      WriteRecord(
          out, Joined({pitch, tpi, JoinedNames(row, "; "), "", "", "", "", "", "", "", "", "", "",
                       YesNo(false), ""},
                      Joined(Joined(std::vector<std::string>(8 + 8 + 1), StartFields(row, "")),
                             {"", ""})));
      continue;
    }
    for (std::size_t n = 0; n < line.trains.size(); ++n) {
      const GearTrain& train = line.trains[n];
      WriteRecord(
          out,
          Joined(
              Joined({pitch, tpi, JoinedNames(row, "; "), std::to_string(n + 1), KindName(train),
                      Teeth(train.drivenA), Teeth(train.drivenB), Teeth(train.driverC),
                      Teeth(train.driverD), ExactNumber(train.tpi),
                      ExactNumber(PitchMillimetres(train.tpi)), ExactNumber(train.errorPercent),
                      ErrorText(train, '.'), YesNo(line.within[n]), ChangesText(document, line, n)},
                     ShaftFields(line, n)),
              Joined(Joined(ToleranceFields(row, line.trainTolerances[n]),
                            {DialColumnText(document, line, n)}),
                     Joined(StartFields(row, IndexingText(row, line.setups[n].stud,
                                                          document.kludgeText, '.')),
                            {LeversText(document, line, n), LeversRatioText(document, line, n)}))));
    }
  }
  return out;
}

void WriteCsvChart(std::ostream& out, const ChartDocument& document) {
  for (const std::vector<std::string>& fields : ChartCsvRecords(document)) {
    for (std::size_t n = 0; n < fields.size(); ++n) {
      if (n > 0) out << ',';
      out << CsvField(fields[n]);
    }
    out << "\r\n";
  }
}

}  // namespace kestrova::chart

// The CSV and JSON exports read back to the rows the text export shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "calc/number_text.h"
#include "chart/chart_columns.h"
#include "chart/chart_formats.h"
#include "chart/chart_table.h"
#include "chart/chart_texts.h"
#include "chart/escapes.h"
#include "chart/suggestion_formats.h"
#include "chart/thread_list.h"
#include "gearset/machine_file.h"
#include "gearset/machine_setup.h"
#include "tests/support/fake_window.h"
#include "tests/support/markdown_cells.h"

namespace kestrova::chart {
namespace {

// RFC 4180: records end in CR LF; a quoted field may hold commas, doubled quotes and line
// breaks.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t n = 0; n < text.size(); ++n) {
    const char c = text[n];
    if (quoted) {
      if (c == '"' && n + 1 < text.size() && text[n + 1] == '"') {
        field += '"';
        ++n;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && n + 1 < text.size() && text[n + 1] == '\n') {
      record.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(record));
      record.clear();
      ++n;
    } else {
      EXPECT_NE(c, '\n') << "bare line feed at " << n;
      field += c;
    }
  }
  EXPECT_TRUE(field.empty() && record.empty()) << "last record not ended by CR LF";
  return records;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// One train line of the text chart: the words from its rank on.
struct TextTrain {
  std::string rank, a, b, c, d, stud, middleIn, middleOut, leadscrew, cut, error;
};

std::vector<TextTrain> TextTrains(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  // The table starts after its header line.
  while (std::getline(in, line) && line.find("Error %") == std::string::npos) {
  }
  std::vector<TextTrain> trains;
  while (std::getline(in, line)) {
    const std::vector<std::string> words = Words(line);
    // A row's first line starts with its label, "1.5 mm" or "20 TPI".
    const std::size_t at = line.starts_with(" ") ? 0 : 2;
    if (words.size() < at + 12) {
      ADD_FAILURE() << "short line: " << line;
      continue;
    }
    trains.push_back({words[at], words[at + 1], words[at + 2], words[at + 3], words[at + 4],
                      words[at + 5], words[at + 6], words[at + 7], words[at + 8],
                      words[at + 9] + " " + words[at + 10], words[at + 11]});
  }
  return trains;
}

std::string Teeth(const std::string& csvField) {
  return csvField.empty() ? "-" : csvField;
}
// Without geometry a simple train's idler has no teeth; the text names it.
std::string MiddleIn(const std::string& kind, const std::string& teeth) {
  return kind == "simple" ? "idler" : teeth;
}
std::string Teeth(const nlohmann::json& value) {
  return value.is_null() ? "-" : std::to_string(value.get<int>());
}

ChartDocument SmallChart(char separator) {
  // The window's initial lathe.
  const Lathe lathe = ReadLathe(kestrova::testing::FakeWindow().entries, separator);
  // Rows within reach and out of it, names with commas, a pitch and a TPI both given.
  auto lines = BuildChart(lathe, MergeRows(ParseThreadList("bsp,ba,1.5mm,me,tpi:11-13")),
                          {.alternatives = 2});
  return {lathe, std::move(lines), 2, "2026-12-16", separator, std::nullopt, ""};
}

std::string Written(const ChartDocument& document, ChartFormat format) {
  std::ostringstream out;
  WriteChart(out, document, format);
  return out.str();
}

TEST(Exports, CsvReadsBackToTheTextRows) {
  const ChartDocument chart = SmallChart('.');
  const auto records = ReadCsv(Written(chart, ChartFormat::kCsv));
  const auto text = TextTrains(Written(chart, ChartFormat::kText));
  ASSERT_EQ(records.front(), (std::vector<std::string>{"pitch_mm",
                                                       "tpi",
                                                       "names",
                                                       "rank",
                                                       "kind",
                                                       "driven_a",
                                                       "driven_b",
                                                       "driver_c",
                                                       "driver_d",
                                                       "cut_tpi",
                                                       "cut_pitch_mm",
                                                       "error_percent",
                                                       "error_text",
                                                       "within",
                                                       "changes",
                                                       "stud",
                                                       "middle_in",
                                                       "middle_out",
                                                       "idler",
                                                       "leadscrew",
                                                       "stud_to_middle_mm",
                                                       "middle_to_leadscrew_mm",
                                                       "fits",
                                                       "lead_error_um_per_25mm",
                                                       "lead_error_um_per_inch",
                                                       "lead_error_thou_per_inch",
                                                       "longest_engagement_mm",
                                                       "longest_engagement_in",
                                                       "normal_engagement_ok",
                                                       "td2_share_percent",
                                                       "strictest_name",
                                                       "dial",
                                                       "starts",
                                                       "lead_mm",
                                                       "indexing",
                                                       "gearbox",
                                                       "gearbox_ratio"}));
  ASSERT_EQ(records.size() - 1, text.size());
  for (std::size_t n = 0; n < text.size(); ++n) {
    const auto& r = records[n + 1];
    ASSERT_EQ(r.size(), 37u);
    // Every truth value in one vocabulary.
    EXPECT_TRUE(r[13] == "yes" || r[13] == "no") << r[13];
    EXPECT_EQ(
        Teeth(r[15]) + " " + MiddleIn(r[4], Teeth(r[16])) + " " + Teeth(r[17]) + " " + Teeth(r[19]),
        text[n].stud + " " + text[n].middleIn + " " + text[n].middleOut + " " + text[n].leadscrew);
    // Without geometry nothing is measured and the idler has no teeth.
    EXPECT_EQ(r[18] + r[20] + r[21] + r[22], "");
    EXPECT_EQ(r[3], text[n].rank);
    EXPECT_EQ(Teeth(r[5]) + Teeth(r[6]) + Teeth(r[7]) + Teeth(r[8]),
              text[n].a + text[n].b + text[n].c + text[n].d);
    EXPECT_EQ(r[12], text[n].error);
    // The text shows the window's five characters of the exact values the CSV holds.
    const double cutTpi = std::stod(r[9]);
    const bool metric = text[n].cut.ends_with(" mm");
    EXPECT_EQ(r[4] == "simple", text[n].b == "-");
    EXPECT_TRUE(metric || text[n].cut == ValueText5(cutTpi, '.') + " TPI") << text[n].cut;
  }
  EXPECT_EQ(records[1][2], "16BA");
  const auto eleven =
      std::find_if(records.begin(), records.end(), [](const auto& r) { return r[1] == "11"; });
  ASSERT_NE(eleven, records.end());
  EXPECT_EQ((*eleven)[2].substr(0, 11), "G1; G1 1/8;");
}

TEST(Exports, JsonReadsBackToTheTextRows) {
  const ChartDocument chart = SmallChart('.');
  const auto json = nlohmann::json::parse(Written(chart, ChartFormat::kJson));
  const auto text = TextTrains(Written(chart, ChartFormat::kText));
  EXPECT_EQ(json["lathe"]["gears"], nlohmann::json({32, 36, 44, 48, 50, 60, 80, 80, 32}));
  EXPECT_EQ(json["lathe"]["max_error_percent"], 1.0);
  std::size_t n = 0;
  ASSERT_EQ(json["rows"].size(), chart.lines.size());
  for (std::size_t r = 0; r < chart.lines.size(); ++r) {
    const auto& row = json["rows"][r];
    EXPECT_EQ(row["tpi"].get<double>(), chart.lines[r].row.wantedTpi);
    EXPECT_EQ(row["within"].get<bool>(), chart.lines[r].withinReach);
    for (const auto& train : row["trains"]) {
      ASSERT_LT(n, text.size());
      EXPECT_EQ(std::to_string(train["rank"].get<int>()), text[n].rank);
      EXPECT_EQ(Teeth(train["driven_a"]) + Teeth(train["driven_b"]) + Teeth(train["driver_c"]) +
                    Teeth(train["driver_d"]),
                text[n].a + text[n].b + text[n].c + text[n].d);
      EXPECT_EQ(train["error_text"].get<std::string>(), text[n].error);
      const std::string kind = train["kind"].get<std::string>();
      EXPECT_EQ(Teeth(train["stud"]) + " " + MiddleIn(kind, Teeth(train["middle_in"])) + " " +
                    Teeth(train["middle_out"]) + " " + Teeth(train["leadscrew"]),
                text[n].stud + " " + text[n].middleIn + " " + text[n].middleOut + " " +
                    text[n].leadscrew);
      EXPECT_TRUE(train["idler"].is_null() && train["fits"].is_null());
      EXPECT_EQ(ValueText5(train["error_percent"].get<double>(), '.'), text[n].error);
      ++n;
    }
  }
  EXPECT_EQ(n, text.size());
}

TEST(Exports, FieldsAreEscapedForTheirFormat) {
  EXPECT_EQ(CsvField("1/4-20 UNC"), "1/4-20 UNC");
  EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(CsvField("say \"x\""), "\"say \"\"x\"\"\"");
  EXPECT_EQ(CsvField("two\r\nlines"), "\"two\r\nlines\"");
  EXPECT_EQ(ReadCsv(CsvField("a,\"b\"") + "," + CsvField("c") + "\r\n"),
            (std::vector<std::vector<std::string>>{{"a,\"b\"", "c"}}));
  EXPECT_EQ(HtmlEscaped("<b>&\"</b>"), "&lt;b&gt;&amp;&quot;&lt;/b&gt;");
  EXPECT_EQ(MarkdownCell("a|b\\"), "a\\|b\\\\");
}

// CSV and JSON keep "." where the text follows the locale's separator.
TEST(Exports, OnlyTextFormatsFollowTheDecimalSeparator) {
  const ChartDocument chart = SmallChart(',');
  EXPECT_NE(Written(chart, ChartFormat::kText).find("0,508 mm"), std::string::npos);
  EXPECT_NE(Written(chart, ChartFormat::kMarkdown).find("| 0,508 mm |"), std::string::npos);
  EXPECT_NE(Written(chart, ChartFormat::kHtml).find("0,508 mm"), std::string::npos);
  EXPECT_EQ(Written(chart, ChartFormat::kCsv).find("0,508"), std::string::npos);
  EXPECT_NE(Written(chart, ChartFormat::kCsv).find(",0.508,"), std::string::npos);
  EXPECT_TRUE(nlohmann::json::accept(Written(chart, ChartFormat::kJson)));
}

// A window sets the process's locale; the page's CSS and drawings must still read "12.5mm".
TEST(Exports, HtmlNumbersIgnoreTheProcessLocale) {
  const ChartDocument chart = SmallChart('.');
  const std::string before = Written(chart, ChartFormat::kHtml);
  // locales-all, which ./dev.sh installs for the tests, holds it.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  const std::string during = Written(chart, ChartFormat::kHtml);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(during, before);
  EXPECT_FALSE(std::regex_search(during, std::regex("[0-9],[0-9]+mm")));
}

TEST(Exports, MarkdownIsOneTableLinePerTrain) {
  const ChartDocument chart = SmallChart('.');
  const std::string markdown = Written(chart, ChartFormat::kMarkdown);
  std::istringstream in(markdown);
  std::size_t tableLines = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("|")) continue;
    ++tableLines;
    EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 18) << line;
  }
  EXPECT_EQ(tableLines, TextTrains(Written(chart, ChartFormat::kText)).size() + 2);
}

// Rows a tolerance judges (one of two names, metric and inch, an exact train) and one it
// does not, at a lead share other than the default.
ChartDocument ToleranceChart() {
  const Lathe lathe = ReadLathe(kestrova::testing::FakeWindow().entries, '.');
  std::vector<ChartRow> rows;
  for (const auto& [unit, pitch, names] :
       std::vector<std::tuple<PitchUnit, std::string, std::vector<std::string>>>{
           {PitchUnit::kMillimetre, "0.9", {"1BA"}},
           {PitchUnit::kMillimetre, "1.5", {"M10"}},
           {PitchUnit::kMillimetre, "2", {"M14", "M16"}},
           // M20x1.5's share of its tolerance is the larger, though it comes second.
           {PitchUnit::kMillimetre, "1.5", {"M10", "M20x1.5"}},
           {PitchUnit::kThreadsPerInch, "20", {"1/4-20 UNC"}},
           {PitchUnit::kThreadsPerInch, "13", {"1/2-13 UNC"}}}) {
    const double entered = EnteredPitch(pitch);
    rows.push_back({unit, pitch, entered, WantedTpi(unit, entered), names});
  }
  ToleranceSettings tolerance;
  tolerance.leadSharePercent = 70;
  auto lines = BuildChart(lathe, std::move(rows), {.alternatives = 1}, tolerance);
  return {lathe, std::move(lines), 1, "2026-12-16", '.', std::nullopt, "", tolerance};
}

std::vector<std::string> MarkdownCells(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t start = 1, bar; (bar = line.find(" |", start)) != std::string::npos;
       start = bar + 2) {
    cells.push_back(line.substr(start + 1, bar - start - 1));
  }
  return cells;
}

std::string Decimals(double value, int places) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(places) << value;
  return out.str();
}

TEST(Exports, ToleranceFiguresAreTheSameInEveryFormat) {
  const ChartDocument chart = ToleranceChart();
  const auto records = ReadCsv(Written(chart, ChartFormat::kCsv));
  const auto json = nlohmann::json::parse(Written(chart, ChartFormat::kJson));
  const std::string text = Written(chart, ChartFormat::kText);
  const std::string html = Written(chart, ChartFormat::kHtml);
  std::istringstream markdown(Written(chart, ChartFormat::kMarkdown));
  std::vector<std::vector<std::string>> cells;
  for (std::string line; std::getline(markdown, line);) {
    if (line.starts_with("| ") && !line.starts_with("| Thread") && !line.starts_with("| ---")) {
      cells.push_back(MarkdownCells(line));
      // The text export lays out the same cells.
      EXPECT_NE(text.find(cells.back()[12]), std::string::npos) << cells.back()[12];
    }
  }
  ASSERT_EQ(cells.size(), records.size() - 1);
  std::size_t n = 0;
  std::size_t unlimited = 0;
  for (const auto& row : json["rows"]) {
    // The wall chart's narrow column: a line per train, one line when the others are blank.
    std::vector<std::string> marks;
    for (const auto& train : row["trains"]) {
      SCOPED_TRACE(row["label"].get<std::string>() + " train " + std::to_string(n));
      const auto& r = records[n + 1];
      const auto& cell = cells[n];
      const bool inch = row["unit"] == "tpi";
      const double lead = train["lead_error_um_per_25mm"].get<double>();
      EXPECT_EQ(std::stod(r[23]), lead);
      if (inch) {
        EXPECT_EQ(std::stod(r[24]), train["lead_error_um_per_inch"].get<double>());
        EXPECT_EQ(std::stod(r[25]), train["lead_error_thou_per_inch"].get<double>());
        EXPECT_NE(cell[12].find(Decimals(std::fabs(lead * 25.4 / 25), 1) + " µm/in"),
                  std::string::npos);
      } else {
        EXPECT_EQ(r[24], "");
        EXPECT_NE(cell[12].find(Decimals(std::fabs(lead), 1) + " µm/25 mm"), std::string::npos);
      }
      const auto& longest = train["longest_engagement_mm"];
      const auto& ok = train["normal_engagement_ok"];
      const auto& share = train["td2_share_percent"];
      const auto& names = train["tolerances"];
      if (longest.is_null()) {
        marks.push_back("");
        EXPECT_EQ(r[26] + r[28] + r[29] + r[30] + cell[13], "");
        EXPECT_TRUE(names.empty());
        EXPECT_TRUE(share.is_null());
        EXPECT_TRUE(train["strictest_name"].is_null());
        ++n;
        continue;
      }
      // The train's figures are those of the name of the largest share, the first of equals.
      std::size_t strictest = 0;
      for (std::size_t k = 1; k < names.size(); ++k) {
        if (names[k]["td2_share_percent"].get<double>() >
            names[strictest]["td2_share_percent"].get<double>()) {
          strictest = k;
        }
      }
      const std::string name = names[strictest]["name"].get<std::string>();
      EXPECT_EQ(train["strictest_name"], name);
      EXPECT_EQ(r[30], name);
      EXPECT_EQ(share, names[strictest]["td2_share_percent"]);
      EXPECT_EQ(longest, names[strictest]["longest_engagement_mm"]);
      bool everyOk = true;
      for (const auto& each : names) everyOk = everyOk && each["normal_engagement_ok"].get<bool>();
      EXPECT_EQ(ok.get<bool>(), everyOk);
      EXPECT_EQ(ok.get<bool>(), share.get<double>() <= 70);
      EXPECT_EQ(std::stod(r[29]), share.get<double>());
      EXPECT_EQ(r[28], ok.get<bool>() ? "yes" : "no");
      const std::string mark = ShareText(share.get<double>()) + (ok.get<bool>() ? " ✓" : " ✗");
      const std::string whose = names.size() > 1 ? " (" + name + ")" : "";
      if (longest.is_string()) {
        ++unlimited;
        EXPECT_EQ(longest, "unlimited");
        EXPECT_EQ(r[26], "unlimited");
        // Every name takes no share of an exact train: none is named.
        EXPECT_EQ(cell[13], "unlimited, 0 % ✓");
      } else {
        const double mm = longest.get<double>();
        EXPECT_EQ(std::stod(r[26]), mm);
        std::string shown = inch ? Decimals(mm / 25.4, mm / 25.4 < 1 ? 3 : 2) + " in"
                                 : Decimals(mm, mm < 10 ? 2 : 1) + " mm";
        shown += ", ";
        shown += mark;
        shown += whose;
        EXPECT_EQ(cell[13], shown);
      }
      // The wall chart's mark: the percent and the mark, or the mark alone where the share
      // adds nothing.
      const double percent = share.get<double>();
      marks.push_back(percent == 0    ? "✓"
                      : percent > 100 ? "✗"
                                      : SharePercentText(percent) + (ok.get<bool>() ? "✓" : "✗"));
      ++n;
    }
    std::string wall = marks.front();
    if (std::any_of(marks.begin() + 1, marks.end(),
                    [](const auto& mark) { return !mark.empty(); })) {
      for (std::size_t k = 1; k < marks.size(); ++k) wall += "<br>" + marks[k];
    }
    EXPECT_NE(html.find("<td>" + wall + "</td>"), std::string::npos) << wall;
  }
  // The default lathe cuts 20 TPI exactly, and 2 mm on two names judged each; the 1.5 mm
  // rows show M10's and M20x1.5's figures.
  EXPECT_GE(unlimited, 1u);
  EXPECT_EQ(json["rows"][2]["trains"][0]["tolerances"].size(), 2u);
  EXPECT_EQ(json["rows"][1]["trains"][0]["strictest_name"], "M10");
  EXPECT_EQ(json["rows"][3]["trains"][0]["strictest_name"], "M20x1.5");
  EXPECT_EQ(json["tolerance"]["metric_class"], "6g");
  EXPECT_EQ(json["tolerance"]["lead_share_percent"], 70);
  // M10 at 0.344 % (0.3456 % of the pitch): 0.003456·15·√3 / 0.132, 68.0 % of its Td2,
  // within 70 %.
  EXPECT_NEAR(json["rows"][1]["trains"][0]["td2_share_percent"].get<double>(), 68.04, 0.01);
  EXPECT_EQ(json["rows"][1]["trains"][0]["normal_engagement_ok"], true);
}

// Every column shown at once: a machine with geometry, set-ups that do not fit, a gearbox,
// a dial, metric, inch and multi-start rows, rows of several names and alternatives.
ChartDocument EveryColumnChart() {
  const LatheSetUp setUp = SetUpMachine(ReadMachineFile(KESTROVA_GEARBOX_EXAMPLE));
  const Lathe lathe = ReadLathe(setUp.entries, '.');
  auto lines = BuildChart(
      lathe, MergeRows(ParseThreadList("M8,1/4-20,Tr16x8(P4),bsp,ba,0.06mm")),
      {.alternatives = 2, .geometry = setUp.geometry, .allTrains = true, .gearbox = setUp.gearbox});
  // A row of three pairs on the two middle studs.
  const auto threePairs = BuildChart(lathe, MergeRows(ParseThreadList("1.234mm")),
                                     {.alternatives = 2,
                                      .geometry = setUp.geometry,
                                      .allTrains = true,
                                      .gearbox = setUp.gearbox,
                                      .pairs = 3});
  lines.insert(lines.end(), threePairs.begin(), threePairs.end());
  ChartDocument document{lathe, std::move(lines), 2, "2026-12-17", '.', setUp.geometry, ""};
  document.gearbox = setUp.gearbox;
  document.dial = ThreadDial{{16}, 4};
  document.kludgeText = "1";
  return document;
}

// A JSON value as the CSV export writes the same fact.
std::string AsCsv(const nlohmann::ordered_json& value, const std::string& separator) {
  if (value.is_null()) return "";
  if (value.is_boolean()) return value.get<bool>() ? "yes" : "no";
  if (value.is_number()) return ExactNumber(value.get<double>());
  if (value.is_string()) return value.get<std::string>();
  std::string joined;
  for (const auto& item : value) joined += (joined.empty() ? "" : separator) + AsCsv(item, "");
  return joined;
}

// The figures a text cell shows, as written: "-21.0" and "0.83" in "-21.0 µm/in (-0.83
// thou)"; not the 25 of "µm/25 mm", nor the digits of a name such as "G1/8".
std::vector<std::string> Figures(const std::string& cell) {
  static const std::regex figure(R"((^|[^\w/.])([+-]?[0-9]+(\.[0-9]+)?)(?![\w/]))");
  std::vector<std::string> figures;
  for (auto it = std::sregex_iterator(cell.begin(), cell.end(), figure);
       it != std::sregex_iterator(); ++it) {
    std::string shown = (*it)[2];
    if (shown.starts_with('+')) shown.erase(0, 1);
    figures.push_back(shown);
  }
  return figures;
}

// Whether some field shows the figure: the same number rounded, or cut short as the
// window's five figures are, to the figure's decimals.
bool SomeFieldRoundsTo(const std::vector<std::string>& fields, const std::string& figure) {
  const std::size_t point = figure.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(figure.size() - point - 1);
  return std::any_of(fields.begin(), fields.end(), [&](const std::string& field) {
    char* end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    if (field.empty() || *end != '\0') return false;
    const double scale = std::pow(10.0, decimals);
    for (const double shown : {value, std::trunc(value * scale) / scale}) {
      std::ostringstream text;
      text << std::fixed << std::setprecision(decimals) << shown;
      if (text.str() == figure || text.str() == "-" + figure) return true;
    }
    return false;
  });
}

TEST(Exports, EveryCsvFieldIsOneColumnsOnce) {
  std::vector<std::string> fields;
  // A field named for its unit belongs to a column of that unit.
  const std::vector<std::pair<std::string, std::string>> units = {{"_mm", "mm"},
                                                                  {"engagement_in", "in"},
                                                                  {"_percent", "%"},
                                                                  {"_um_per_25mm", "µm/25 mm"},
                                                                  {"_um_per_inch", "µm/in"},
                                                                  {"_thou_per_inch", "thou/in"},
                                                                  {"tpi", "TPI"}};
  for (const ChartColumn& column : ChartColumns()) {
    EXPECT_FALSE(column.fields.empty()) << (column.header ? column.header : "");
    fields.insert(fields.end(), column.fields.begin(), column.fields.end());
    for (const std::string field : column.fields) {
      for (const auto& [ending, unit] : units) {
        if (field.ends_with(ending)) {
          EXPECT_NE(std::string(column.unit).find(unit), std::string::npos) << field;
        }
      }
    }
  }
  for (const std::string& field : fields) {
    EXPECT_EQ(std::count(fields.begin(), fields.end(), field), 1) << field;
  }
  EXPECT_EQ(ChartCsvRecords(EveryColumnChart()).front(), fields);
  std::vector<std::string> headers;
  for (const ChartColumn& column : ChartColumns()) {
    if (column.header != nullptr) headers.emplace_back(column.header);
  }
  for (const std::string& header : headers) {
    EXPECT_EQ(std::count(headers.begin(), headers.end(), header), 1) << header;
  }
}

// Each column's figures for each train are the same in the CSV and the JSON, and what the
// text and Markdown tables show of them is those figures, rounded.
TEST(Exports, EveryColumnShowsTheSameFigureInEveryFormat) {
  const ChartDocument chart = EveryColumnChart();
  const auto records = ReadCsv(Written(chart, ChartFormat::kCsv));
  const auto json = nlohmann::ordered_json::parse(Written(chart, ChartFormat::kJson));
  const auto markdown = kestrova::testing::MarkdownLines(Written(chart, ChartFormat::kMarkdown));
  std::istringstream text(Written(chart, ChartFormat::kText));
  std::vector<std::string> textLines;
  for (std::string line; std::getline(text, line);) textLines.push_back(line);
  ASSERT_FALSE(markdown.empty());
  const std::vector<std::string>& header = markdown.front();
  // Every column is shown.
  ASSERT_EQ(header.size(), static_cast<std::size_t>(std::count_if(
                               ChartColumns().begin(), ChartColumns().end(),
                               [](const ChartColumn& column) { return column.header; })))
      << ::testing::PrintToString(header);
  ASSERT_EQ(markdown.size(), records.size());
  // The text table's lines are the Markdown table's, laid out by spaces.
  const auto first = std::find_if(textLines.begin(), textLines.end(), [&](const std::string& line) {
    return line.starts_with(header.front()) && line.find(header.back()) != std::string::npos;
  });
  ASSERT_GE(textLines.end() - first, static_cast<std::ptrdiff_t>(markdown.size()));
  for (std::size_t k = 0; k < markdown.size(); ++k) {
    std::string joined;
    for (const std::string& cell : markdown[k]) joined += cell + " ";
    EXPECT_EQ(Words(first[static_cast<std::ptrdiff_t>(k)]), Words(joined));
  }

  std::set<std::string> leftOutOfJson;
  std::size_t k = 1;
  std::set<std::string> checked;
  for (const auto& row : json["rows"]) {
    for (const auto& train : row["trains"]) {
      SCOPED_TRACE(row["label"].get<std::string>() + " line " + std::to_string(k));
      const std::vector<std::string>& record = records.at(k);
      const std::vector<std::string>& cells = markdown.at(k);
      std::size_t at = 0;
      for (const ChartColumn& column : ChartColumns()) {
        std::vector<std::string> fields(
            record.begin() + static_cast<std::ptrdiff_t>(at),
            record.begin() + static_cast<std::ptrdiff_t>(at + column.fields.size()));
        at += column.fields.size();
        // The same figure in the CSV and the JSON, on the train's object or the row's.
        const auto& object = column.json != nullptr ? train : row;
        for (std::size_t f = 0; f < fields.size(); ++f) {
          const std::string name = column.fields[f];
          if (!object.contains(name)) {
            if (!fields[f].empty()) leftOutOfJson.insert(name);
            continue;
          }
          EXPECT_EQ(fields[f], AsCsv(object[name], name == "names" ? "; " : " ")) << name;
        }
        if (column.header == nullptr) continue;
        const auto place = std::find(header.begin(), header.end(), column.header);
        ASSERT_NE(place, header.end()) << column.header;
        const std::string cell = cells[static_cast<std::size_t>(place - header.begin())];
        if (cell.empty()) continue;
        checked.insert(column.header);
        if (column.header == std::string("Reach")) {
          EXPECT_EQ(cell == kOutOfReachText, fields.front() == "no");
          continue;
        }
        // Said as a field says it, the names as a list; or its figures are the fields'.
        if (std::any_of(fields.begin(), fields.end(),
                        [&](std::string field) {
                          field = std::regex_replace(field, std::regex("; "), ", ");
                          return field == cell || (field.empty() && cell == "-");
                        }) ||
            (column.header == std::string("Fits") && cell == train["fit_rule"])) {
          continue;
        }
        // A simple train's idler stands in the Middle in column.
        if (column.header == std::string("Middle in") && cell.starts_with("idler")) {
          EXPECT_EQ(cell,
                    train["idler"].is_null() ? "idler" : "idler " + AsCsv(train["idler"], ""));
          continue;
        }
        const std::vector<std::string> figures = Figures(cell);
        EXPECT_FALSE(figures.empty()) << column.header << ": " << cell;
        for (const std::string& figure : figures) {
          EXPECT_TRUE(SomeFieldRoundsTo(fields, figure))
              << column.header << ": " << cell << " shows " << figure;
        }
      }
      ++k;
    }
  }
  EXPECT_EQ(k, records.size());
  EXPECT_EQ(checked.size(), header.size()) << ::testing::PrintToString(checked);
  // The JSON gives the longest engagement in mm only.
  EXPECT_EQ(leftOutOfJson, std::set<std::string>{"longest_engagement_in"});
}

// The command line, the window's export dialog and WriteChart read one table of formats.
// A three-pair row gives its six gears by letter and by shaft in CSV and JSON; a train of
// fewer pairs on the same chart leaves the third pair's fields empty. A chart without
// three-pair trains has none of their fields.
TEST(Exports, ThreePairRowsGiveSixGears) {
  EntryTexts entries = kestrova::testing::FakeWindow().entries;
  const std::vector<std::string> gears = {"20", "25", "30", "35", "40", "45", "50",
                                          "55", "60", "65", "70", "75", "80", "80"};
  entries.gears.fill("0");
  std::copy(gears.begin(), gears.end(), entries.gears.begin());
  const Lathe lathe = ReadLathe(entries, '.');
  const auto chart = [&](int pairs) {
    return ChartDocument{
        lathe,
        BuildChart(lathe, MergeRows(ParseThreadList("1.5mm")), {.alternatives = 1, .pairs = pairs}),
        1,
        "2026-12-18",
        '.',
        std::nullopt,
        ""};
  };
  const auto records = ReadCsv(Written(chart(3), ChartFormat::kCsv));
  ASSERT_EQ(records.size(), 3u);
  const auto field = [&](std::size_t record, const std::string& name) {
    const auto at = std::find(records[0].begin(), records[0].end(), name);
    EXPECT_NE(at, records[0].end()) << name;
    return at == records[0].end()
               ? ""
               : records[record][static_cast<std::size_t>(at - records[0].begin())];
  };
  // 8 TPI: 25·50·80 / (30·35·45) cuts 1.5002 mm; then two pairs of 0.06 %.
  const std::vector<std::pair<std::string, std::string>> three = {
      {"kind", "three-pair"}, {"driven_a", "25"},   {"driven_b", "50"},   {"driven_e", "80"},
      {"driver_c", "30"},     {"driver_d", "35"},   {"driver_f", "45"},   {"stud", "45"},
      {"middle_in", "80"},    {"middle_out", "35"}, {"middle2_in", "50"}, {"middle2_out", "30"},
      {"leadscrew", "25"},    {"idler", ""}};
  for (const auto& [name, value] : three) EXPECT_EQ(field(1, name), value) << name;
  EXPECT_EQ(field(2, "kind"), "compound");
  for (const char* name : {"driven_e", "driver_f", "middle2_in", "middle2_out"}) {
    EXPECT_EQ(field(2, name), "") << name;
  }
  const auto json = nlohmann::ordered_json::parse(Written(chart(3), ChartFormat::kJson));
  const auto& trains = json["rows"][0]["trains"];
  for (const auto& [name, value] : three) {
    EXPECT_EQ(AsCsv(trains[0][name], " "), value) << name;
  }
  EXPECT_TRUE(trains[1]["driven_e"].is_null());
  EXPECT_TRUE(trains[1]["middle2_out"].is_null());
  // The text names all six by shaft.
  const std::string text = Written(chart(3), ChartFormat::kText);
  EXPECT_NE(text.find("Middle2 in"), std::string::npos);
  EXPECT_NE(text.find("A three-pair train adds E"), std::string::npos);

  const ChartDocument twoPairs = chart(2);
  const std::string csv = Written(twoPairs, ChartFormat::kCsv);
  const std::string twoPairText = Written(twoPairs, ChartFormat::kText);
  for (const char* name :
       {"driven_e", "driver_f", "middle2_in", "middle2_out", "Middle2", "three-pair train"}) {
    EXPECT_EQ(csv.find(name), std::string::npos) << name;
    EXPECT_EQ(Written(twoPairs, ChartFormat::kJson).find(name), std::string::npos) << name;
    EXPECT_EQ(twoPairText.find(name), std::string::npos) << name;
  }
}

TEST(Exports, EveryFormatIsNamedOnceAndWrites) {
  const ChartDocument chart = SmallChart('.');
  std::set<std::string> names;
  std::set<std::string> suffixes;
  for (const ChartFormatEntry& entry : ChartFormats()) {
    SCOPED_TRACE(entry.name);
    EXPECT_TRUE(names.insert(entry.name).second);
    EXPECT_TRUE(suffixes.insert(entry.suffix).second);
    EXPECT_EQ(ChartFormatNamed(entry.name), entry.format);
    if (entry.filter != nullptr) {
      EXPECT_NE(std::string(entry.filter).find(std::string("*.") + entry.suffix),
                std::string::npos);
    }
    std::ostringstream written;
    entry.write(written, chart);
    EXPECT_FALSE(written.str().empty());
    EXPECT_EQ(Written(chart, entry.format), written.str());
  }
  EXPECT_EQ(ChartFormatNames(), "text, csv, json, markdown or html");
  EXPECT_EQ(ChartFormatNamed("pdf"), std::nullopt);
}

TEST(Exports, SuggestionJsonListsTheRounds) {
  const ChartDocument chart = SmallChart('.');
  std::vector<ChartRow> rows;
  for (const auto& line : chart.lines) rows.push_back(line.row);
  const GearTrain simple{TrainKind::kSimple, 127, 0, 0, 40, 25.4, 0};
  // Row 0 stays out of reach, row 2 has trains within that do not go on.
  const SuggestionResult result{{0, 1}, {2}, {{127, {1}, {simple}, {}}}, {0}, {2}};
  const SuggestionDocument document{chart.lathe, rows, {18, 127}, result, "2026-12-16", '.', {}};
  std::ostringstream out;
  WriteSuggestions(out, document, ChartFormat::kJson);
  const auto json = nlohmann::json::parse(out.str());
  EXPECT_EQ(json["out_of_reach_before"], 2);
  EXPECT_EQ(json["no_train_fits_before"], 1);
  EXPECT_EQ(json["rounds"][0]["teeth"], 127);
  EXPECT_EQ(json["rounds"][0]["rows"][0]["label"], "0.21 mm");
  EXPECT_EQ(json["rounds"][0]["rows"][0]["train"]["driven_a"], 127);
  EXPECT_TRUE(json["rounds"][0]["rows"][0]["train"]["driven_b"].is_null());
  EXPECT_EQ(json["still_out_of_reach"][0]["names"][0], "16BA");
  EXPECT_EQ(json["still_no_train_fits"][0]["label"], RowLabel(rows[2], '.'));
  // The CSV holds the same: the reached row with its train, then those still not within,
  // each saying why.
  std::ostringstream csv;
  WriteSuggestions(csv, document, ChartFormat::kCsv);
  const auto records = ReadCsv(csv.str());
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0][14] + "," + records[0].back(), "still,gearbox");
  EXPECT_EQ(records[1][0] + "|" + records[1][1] + "|" + records[1][6] + "|" + records[1][7] + "|" +
                records[1][9] + "|" + records[1][14],
            "1|127|127||40|");
  EXPECT_EQ(records[2][0] + "|" + records[2][4] + "|" + records[2][6] + "|" + records[2][14],
            "|16BA||out of reach");
  EXPECT_EQ(records[3][14], "no train fits");
  // The text, Markdown and HTML name both kinds in their count and their lists.
  for (const ChartFormat format :
       {ChartFormat::kText, ChartFormat::kMarkdown, ChartFormat::kHtml}) {
    std::ostringstream written;
    WriteSuggestions(written, document, format);
    const std::string text = written.str();
    EXPECT_NE(text.find("2 of " + std::to_string(rows.size()) +
                        " rows out of reach and 1 where no train fits; gears of 18 to 127 teeth"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Still out of reach"), std::string::npos) << text;
    EXPECT_NE(text.find("Still no train fits"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kestrova::chart

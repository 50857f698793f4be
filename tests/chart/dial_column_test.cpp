// Every export shows the same thread-dial verdict for each train.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_formats.h"
#include "chart/thread_list.h"
#include "chart/wall_chart.h"
#include "tests/support/fake_window.h"
#include "tests/support/markdown_cells.h"

namespace kestrova::chart {
namespace {

std::string Written(const ChartDocument& document, ChartFormat format) {
  std::ostringstream out;
  WriteChart(out, document, format);
  return out.str();
}

// The window's initial lathe, 8 TPI leadscrew, with a 16-tooth, 8-line dial: exact inch
// rows of every kind of the plate, a metric row, each with an alternative.
ChartDocument DialChart(std::optional<ThreadDial> dial) {
  const Lathe lathe = ReadLathe(kestrova::testing::FakeWindow().entries, '.');
  auto lines = BuildChart(lathe, MergeRows(ParseThreadList("tpi:8-16,1.5mm")), {.alternatives = 1});
  ChartDocument document{lathe, std::move(lines), 1, "2026-12-17", '.', std::nullopt, ""};
  document.dial = std::move(dial);
  document.kludgeText = "1";
  return document;
}

// The 8 TPI plate, where the train cuts the TPI exactly: a multiple of 8 anywhere, of 4
// any line, other even every 2 lines, odd every 4 (the numbered lines 1 and 3 of 4).
std::string PlateVerdict(int tpi) {
  if (tpi % 8 == 0) return "anywhere";
  if (tpi % 4 == 0) return "any line";
  if (tpi % 2 == 0) return "every 2 lines";
  return "every 4 lines";
}

TEST(DialColumn, EveryFormatShowsTheSameVerdict) {
  const ChartDocument chart = DialChart(ThreadDial{{16}, 8});
  const auto json = nlohmann::json::parse(Written(chart, ChartFormat::kJson));
  const std::string csv = Written(chart, ChartFormat::kCsv);
  const std::string text = Written(chart, ChartFormat::kText);
  const std::string html = Written(chart, ChartFormat::kHtml);
  const auto markdown = testing::MarkdownLines(Written(chart, ChartFormat::kMarkdown));
  ASSERT_FALSE(markdown.empty());
  const std::size_t dialCell = markdown.front().size() - 2;
  EXPECT_EQ(markdown.front()[dialCell], "Dial");
  std::size_t n = 1;
  std::size_t exact = 0;
  for (const auto& row : json["rows"]) {
    for (const auto& train : row["trains"]) {
      const std::string verdict = train["dial"];
      SCOPED_TRACE(row["label"].get<std::string>() + ": " + verdict);
      ASSERT_LT(n, markdown.size());
      EXPECT_EQ(markdown[n][dialCell], verdict);
      EXPECT_NE(text.find("  " + verdict), std::string::npos);
      EXPECT_NE(html.find(verdict), std::string::npos);
      if (row["unit"] == "tpi" && train["error_percent"] == 0.0) {
        ++exact;
        EXPECT_EQ(verdict, PlateVerdict(row["tpi"].get<int>()));
      } else {
        // No inexact train, and no 1.5 mm train from an inch leadscrew, returns to a mark.
        EXPECT_EQ(verdict, "keep closed");
      }
      ++n;
    }
  }
  EXPECT_GE(exact, 5u);
  // Each CSV record ends in the train's verdict.
  std::istringstream records(csv);
  std::string record;
  std::getline(records, record);
  EXPECT_TRUE(
      record.ends_with(",strictest_name,dial,starts,lead_mm,indexing,gearbox,gearbox_ratio\r"));
  std::size_t line = 1;
  for (const auto& row : json["rows"]) {
    for (const auto& train : row["trains"]) {
      ASSERT_TRUE(std::getline(records, record));
      EXPECT_NE(record.find("," + train["dial"].get<std::string>() + ",1,"), std::string::npos)
          << record;
      ++line;
    }
  }
  // The wall chart keeps the column, before the names that close each line.
  const WallChart wall = MakeWallChart(chart);
  EXPECT_EQ(wall.header[wall.header.size() - 2], "Dial");
}

TEST(DialColumn, WithoutADialTheColumnIsEmptyOrAbsent) {
  const ChartDocument chart = DialChart(std::nullopt);
  const auto json = nlohmann::json::parse(Written(chart, ChartFormat::kJson));
  EXPECT_EQ(json["rows"][0]["trains"][0]["dial"], "");
  EXPECT_EQ(Written(chart, ChartFormat::kText).find("Dial"), std::string::npos);
  EXPECT_EQ(MakeWallChart(chart).header.back(), "Threads");
}

TEST(DialColumn, SeveralGearsEachGetTheirVerdict) {
  const ChartDocument chart = DialChart(ThreadDial{{15, 16}, 1});
  const auto json = nlohmann::json::parse(Written(chart, ChartFormat::kJson));
  const auto firstVerdict = [&json](const std::string& label) {
    for (const auto& row : json["rows"]) {
      if (row["label"] == label) return row["trains"][0]["dial"].get<std::string>();
    }
    return std::string("no row");
  };
  // 8 TPI on an 8 TPI leadscrew: every pitch is a lead.
  EXPECT_EQ(firstVerdict("8 TPI"), "15T anywhere; 16T anywhere");
  // 10 TPI: 4 pitches in 5 leads; 16 is a multiple of 4, 15 is not.
  EXPECT_EQ(firstVerdict("10 TPI"), "15T keep closed; 16T any line");

  // The wall chart gives the same verdicts as letters, "15:C 16:L", which its legend spells
  // out.
  const auto letters = [](const std::string& verdicts) {
    const std::pair<const char*, const char*> words[] = {
        {"anywhere", "A"}, {"any line", "L"}, {"one line", "O"}, {"keep closed", "C"}};
    std::string shortened;
    std::istringstream each(verdicts);
    std::string verdict;
    while (std::getline(each >> std::ws, verdict, ';')) {
      const std::size_t space = verdict.find(' ');
      std::string letter = verdict.substr(space + 1);
      for (const auto& [word, code] : words) {
        if (letter == word) letter = code;
      }
      if (letter.starts_with("every ")) letter = letter.substr(6, letter.find(' ', 6) - 6) + "L";
      shortened += (shortened.empty() ? "" : " ") + verdict.substr(0, space - 1) + ":" + letter;
    }
    return shortened;
  };
  const WallChart wall = MakeWallChart(chart);
  const std::size_t dial = wall.header.size() - 2;
  ASSERT_EQ(wall.header[dial], "Dial");
  ASSERT_EQ(wall.rows.size(), json["rows"].size());
  for (std::size_t row = 0; row < wall.rows.size(); ++row) {
    const auto& trains = json["rows"][row]["trains"];
    ASSERT_EQ(wall.rows[row].cells[dial].size(), trains.size());
    for (std::size_t n = 0; n < trains.size(); ++n) {
      EXPECT_EQ(wall.rows[row].cells[dial][n], letters(trains[n]["dial"].get<std::string>()));
    }
  }
  EXPECT_NE(wall.legend.find("(teeth:verdict): A anywhere, L any line, O one line, KL every K "
                             "lines, C keep closed."),
            std::string::npos);
}

}  // namespace
}  // namespace kestrova::chart

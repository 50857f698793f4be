#include "chart/multi_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_formats.h"
#include "chart/chart_texts.h"
#include "chart/thread_list.h"
#include "chart/train_tolerance.h"
#include "tests/support/fake_window.h"
#include "tests/support/markdown_cells.h"

namespace kestrova::chart {
namespace {

TEST(MultiStart, DesignationsGiveTheStartsAndPitch) {
  struct Case {
    const char* item;
    int starts;
    const char* pitch;
  };
  for (const Case& c : std::vector<Case>{{"Tr16x8(P4)", 2, "4"},
                                         {"tr40x14(p7)", 2, "7"},
                                         {"Tr20x12(P4)", 3, "4"},
                                         {"Tr16x8(P4.0)", 2, "4"},
                                         {"Tr10x4.5(P1.5)", 3, "1.5"}}) {
    const auto threads = ParseThreadList(c.item);
    ASSERT_EQ(threads.size(), 1u) << c.item;
    EXPECT_EQ(threads[0].name, c.item);
    EXPECT_EQ(threads[0].unit, PitchUnit::kMillimetre);
    EXPECT_EQ(threads[0].starts, c.starts) << c.item;
    EXPECT_EQ(threads[0].pitch, c.pitch) << c.item;
  }
  // Without its pitch it is the catalogue's single-start thread.
  EXPECT_EQ(ParseThreadList("Tr20x4")[0].starts, 1);
  for (const auto& [item, message] : std::vector<std::pair<std::string, std::string>>{
           {"Tr16x7(P4)", "the lead 7 is no whole number of pitches 4"},
           {"Tr16x8(P0)", "the lead and the pitch must be above 0"},
           {"Tr16x800(P4)", "more than 100 starts"}}) {
    try {
      ParseThreadList(item);
      ADD_FAILURE() << item;
    } catch (const ThreadListError& error) {
      std::string expected = "cannot read thread '" + item + "': ";
      expected += message;
      EXPECT_EQ(error.reason, expected);
    }
  }
}

TEST(MultiStart, LeadTextKeepsEveryDigit) {
  for (const auto& [pitch, starts, lead] :
       std::vector<std::tuple<const char*, int, const char*>>{{"4", 2, "8"},
                                                              {"1.25", 3, "3.75"},
                                                              {"0.5", 2, "1"},
                                                              {"0.35", 3, "1.05"},
                                                              {"0.075", 4, "0.3"},
                                                              {"12", 10, "120"}}) {
    EXPECT_EQ(LeadText(pitch, starts), lead) << pitch << " x " << starts;
  }
}

ChartRow Row(PitchUnit unit, const char* pitch, int starts) {
  std::vector<ChartRow> rows = MergeRows({{"", unit, pitch, starts}});
  return rows.front();
}

// A class's tolerance is the thread's, whatever its starts: two starts of 1/2-13 UNC are
// held to 13 TPI's Td2, not to that of the 6.5 TPI lead the train cuts.
TEST(MultiStart, TheClassJudgesThePitchNotTheLead) {
  for (const char* name : {"1/2-13 UNC", "M10"}) {
    const std::vector<WantedThread> single = ParseThreadList(name);
    std::vector<WantedThread> twoStarts = single;
    twoStarts.front().starts = 2;
    const auto td2 = [](const std::vector<WantedThread>& threads) {
      const std::vector<NamedTolerance> judged = RowTolerances(MergeRows(threads).front(), {});
      return judged.empty() ? 0.0 : judged.front().pitchDiameterToleranceMm;
    };
    EXPECT_GT(td2(single), 0) << name;
    EXPECT_EQ(td2(twoStarts), td2(single)) << name;
  }
}

TEST(MultiStart, IndexingByTheStudOrTheCompound) {
  struct Case {
    ChartRow row;
    std::int32_t stud;
    const char* kludge;
    const char* indexing;
  };
  const ChartRow four = Row(PitchUnit::kMillimetre, "4", 2);
  const ChartRow three = Row(PitchUnit::kMillimetre, "1.5", 3);
  const std::vector<Case> cases{
      {three, 60, "1", "stud 20 teeth"},
      {four, 127, "1", "compound 4 mm"},
      {three, 60, "2", "stud 10 teeth"},
      {Row(PitchUnit::kMillimetre, "1", 4), 50, "0.5", "stud 25 teeth"},
      {three, 50, "2", "compound 1,5 mm"},
      {Row(PitchUnit::kThreadsPerInch, "8", 2), 127, "1", "compound 3,175 mm"},
      {Row(PitchUnit::kMillimetre, "4", 1), 60, "1", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IndexingText(c.row, c.stud, c.kludge, ','), c.indexing)
        << c.row.pitch << " " << c.stud;
  }
}

// The train is chosen for the lead: each start's row wants the lead's TPI, as a row of the
// lead's pitch would; a thread of the same pitch and one start stays a row of its own.
TEST(MultiStart, TheRowWantsTheLead) {
  const std::vector<ChartRow> rows = MergeRows(ParseThreadList("Tr16x8(P4),Tr20x4,8mm,5tpi"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].starts, 1);
  EXPECT_EQ(rows[0].names, std::vector<std::string>{"Tr20x4"});
  EXPECT_EQ(rows[1].starts, 2);
  EXPECT_EQ(rows[1].pitch, "4");
  EXPECT_EQ(rows[1].wantedTpi, rows[2].wantedTpi);
  EXPECT_EQ(rows[1].leadMm, 8.0);

  const Lathe lathe = ReadLathe(kestrova::testing::FakeWindow().entries, '.');
  ChartDocument document{lathe, BuildChart(lathe, MergeRows(ParseThreadList("Tr16x8(P4)")), {}),
                         0,     "2026-12-17",
                         '.',   std::nullopt,
                         ""};
  document.kludgeText = "1";
  document.dial = ThreadDial{{16}, 8};
  std::ostringstream json;
  WriteChart(json, document, ChartFormat::kJson);
  const auto chart = nlohmann::json::parse(json.str());
  const auto& row = chart["rows"][0];
  EXPECT_EQ(row["starts"], 2);
  EXPECT_EQ(row["lead_mm"], 8.0);
  EXPECT_EQ(row["pitch_mm"], 4.0);
  const auto& train = row["trains"][0];
  EXPECT_NEAR(train["cut_pitch_mm"].get<double>(), 8.0, 8.0 * 0.01);
  const std::string indexing = train["indexing"];
  EXPECT_TRUE(indexing.starts_with("stud ") || indexing == "compound 4 mm") << indexing;
  // The table's cells stand under their titles: lead, indexing and the dial's verdict.
  std::ostringstream markdown;
  WriteChart(markdown, document, ChartFormat::kMarkdown);
  const std::vector<std::vector<std::string>> lines = testing::MarkdownLines(markdown.str());
  ASSERT_EQ(lines.size(), 2u);
  const auto cell = [&lines](const std::string& title) {
    const auto at = std::find(lines[0].begin(), lines[0].end(), title);
    return at == lines[0].end() ? "no " + title
                                : lines[1][static_cast<std::size_t>(at - lines[0].begin())];
  };
  EXPECT_EQ(cell("Lead"), "8 mm, 2 starts");
  EXPECT_EQ(cell("Indexing"), indexing);
  EXPECT_EQ(cell("Dial"), train["dial"].get<std::string>());
  EXPECT_EQ(cell("Threads"), "Tr16x8(P4)");
}

}  // namespace
}  // namespace kestrova::chart

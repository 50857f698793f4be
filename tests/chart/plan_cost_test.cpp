// What the fewest-changes plan gave up, against the chart built without it, and the one
// line each format says it in.
#include "chart/plan_cost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "chart/chart_formats.h"
#include "chart/chart_texts.h"
#include "chart/thread_list.h"
#include "tests/support/example_banjo.h"
#include "tests/support/fake_window.h"

namespace kestrova::chart {
namespace {

Lathe LatheWith(const std::vector<std::string>& gears, const std::string& maxError) {
  EntryTexts entries = kestrova::testing::FakeWindow().entries;
  if (!gears.empty()) {
    for (std::size_t slot = 0; slot < entries.gears.size(); ++slot) {
      entries.gears[slot] = slot < gears.size() ? gears[slot] : "0";
    }
  }
  entries.maxError = maxError;
  return ReadLathe(entries, '.');
}

int TotalChanges(const std::vector<ChartLine>& lines) {
  int changes = 0;
  for (const ChartLine& line : lines) {
    if (!line.changes.empty()) changes += PlaceCount(line.changes.front());
  }
  return changes;
}

double LeadErrorSize(const ChartLine& line) {
  return std::fabs(line.trainTolerances.front().relativePitchError);
}

// The cost read off the chart with the plan and the chart without it, built apart.
TEST(PlanCost, AgainstTheChartWithoutThePlan) {
  const std::vector<std::string> fourteen = {"20", "24", "30", "32", "36", "40", "44",
                                             "48", "50", "52", "56", "60", "72", "127"};
  struct Case {
    const char* name;
    Lathe lathe;
    const char* threads;
    std::optional<Geometry> geometry;
  } cases[] = {
      {"the window's lathe", LatheWith({}, "1"), "metric-coarse,unc", std::nullopt},
      {"a 127 on hand, 2 %", LatheWith(fourteen, "2"), "unc,bsw,metric-coarse", std::nullopt},
      {"with geometry", LatheWith(fourteen, "1"), "metric-coarse,unf",
       kestrova::testing::kExampleBanjo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rows = MergeRows(ParseThreadList(c.threads));
    const auto planned = BuildChart(c.lathe, rows, {.fewestChanges = true, .geometry = c.geometry});
    const auto best = BuildChart(c.lathe, rows, {.geometry = c.geometry});
    ASSERT_EQ(planned.size(), best.size());
    std::size_t lessExact = 0;
    std::optional<std::size_t> largest;
    for (std::size_t r = 0; r < planned.size(); ++r) {
      if (planned[r].trains.empty()) continue;
      ASSERT_TRUE(planned[r].unplanned);
      EXPECT_EQ(planned[r].unplanned->train, best[r].trains.front());
      if (planned[r].noTrainFits) continue;
      if (LeadErrorSize(planned[r]) > LeadErrorSize(best[r])) ++lessExact;
      if (planned[r].withinReach && LeadErrorSize(planned[r]) > 0 &&
          (!largest || LeadErrorSize(planned[r]) > LeadErrorSize(planned[*largest]))) {
        largest = r;
      }
    }
    const std::optional<PlanCost> cost = CostOfPlan(planned);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost->changes, TotalChanges(planned));
    EXPECT_EQ(cost->bestTrainChanges, TotalChanges(best));
    EXPECT_GE(cost->ChangesSaved(), 0);
    EXPECT_EQ(cost->rowsLessExact, lessExact);
    EXPECT_EQ(cost->largestLeadErrorLine, largest);
    EXPECT_FALSE(CostOfPlan(best));
  }
}

std::string Written(const ChartDocument& document, ChartFormat format) {
  std::ostringstream out;
  WriteChart(out, document, format);
  return out.str();
}

// The line after the chart in text, Markdown and HTML, its figures as fields in JSON;
// nothing of it without the plan, nor in CSV, which has no place for it.
TEST(PlanCost, OneLineInEachFormat) {
  // M12's simple 80/44 and the compound 32 80 32 44 cut alike; the compound keeps M10's
  // 32 on the middle stud, one change fewer. M8, out of the class, has the largest error.
  // The lead may take the whole Td2 here, so that M10's best train keeps its class.
  ChartDocument document;
  document.lathe = LatheWith({}, "1");
  document.tolerance.leadSharePercent = 100;
  document.lines = BuildChart(document.lathe, MergeRows(ParseThreadList("M6,M8,M10,M12")),
                              {.fewestChanges = true}, document.tolerance);
  const std::string line =
      "Fewest changes: 1 change saved; 0 rows cut less exactly than their best train; largest "
      "lead error +146.0 µm/25 mm at M8.";
  EXPECT_EQ(PlanCostLine(document.lines, '.'), line);
  const std::string text = Written(document, ChartFormat::kText);
  EXPECT_TRUE(text.ends_with("\n\n" + line + "\n")) << text;
  EXPECT_TRUE(Written(document, ChartFormat::kMarkdown).ends_with("|\n\n" + line + "\n"));
  EXPECT_NE(Written(document, ChartFormat::kHtml).find("</table>\n<p>" + line + "</p>\n</body>"),
            std::string::npos);
  EXPECT_EQ(Written(document, ChartFormat::kCsv).find("Fewest changes"), std::string::npos);
  const auto plan = nlohmann::json::parse(Written(document, ChartFormat::kJson))["plan"];
  EXPECT_EQ(plan["changes"], 14);
  EXPECT_EQ(plan["best_train_changes"], 15);
  EXPECT_EQ(plan["changes_saved"], 1);
  EXPECT_EQ(plan["rows_less_exact"], 0);
  EXPECT_EQ(plan["largest_lead_error"]["names"], nlohmann::json::array({"M8"}));
  EXPECT_NEAR(plan["largest_lead_error"]["lead_error_um_per_25mm"].get<double>(), 146.0, 0.05);

  document.decimalSeparator = ',';
  EXPECT_NE(Written(document, ChartFormat::kText).find("+146,0 µm/25 mm at M8."),
            std::string::npos);

  document.lines = BuildChart(document.lathe, MergeRows(ParseThreadList("M6,M8,M10,M12")), {});
  for (const ChartFormat format :
       {ChartFormat::kText, ChartFormat::kMarkdown, ChartFormat::kHtml}) {
    EXPECT_EQ(Written(document, format).find("Fewest changes"), std::string::npos);
  }
  EXPECT_TRUE(nlohmann::json::parse(Written(document, ChartFormat::kJson))["plan"].is_null());
}

// An inch row's lead error in its own units, and a chart whose rows are all cut exact.
TEST(PlanCost, Wording) {
  const Lathe lathe = LatheWith({}, "1");
  struct Case {
    const char* threads;
    const char* line;
  } cases[] = {
      {"1/2-13,5/8-11,3/4-10",
       "Fewest changes: 2 changes saved; 0 rows cut less exactly than their best train; largest "
       "lead error -72.2 µm/in (-2.84 thou) at 1/2-13 UNC."},
      {"me",
       "Fewest changes: 0 changes saved; 0 rows cut less exactly than their best train; every "
       "row within reach cut exact."},
  };
  for (const Case& c : cases) {
    const auto lines =
        BuildChart(lathe, MergeRows(ParseThreadList(c.threads)), {.fewestChanges = true});
    EXPECT_EQ(PlanCostLine(lines, '.'), c.line) << c.threads;
  }
}

}  // namespace
}  // namespace kestrova::chart

#pragma once

#include <random>
#include <string>
#include <vector>

#include "calc/entry_texts.h"
#include "calc/lathe.h"
#include "chart/chart_rows.h"
#include "chart/thread_list.h"

namespace kestrova::chart::testing {

// A lathe with a few gears, as its entry texts, and a handful of rows to chart on it.
struct RandomCase {
  EntryTexts entries;  // the required thread unused
  std::vector<ChartRow> rows;
};

inline RandomCase MakeRandomCase(std::mt19937& random, int maxGears) {
  const auto pick = [&random](const auto& options) {
    return options[std::uniform_int_distribution<std::size_t>(0, options.size() - 1)(random)];
  };
  RandomCase made;
  const std::vector<std::pair<std::string, bool>> leadscrews = {
      {"8", false}, {"4", false}, {"10", false}, {"6", false}, {"3", true}, {"2.5", true}};
  const auto [leadscrew, metric] = pick(leadscrews);
  made.entries.leadscrew = leadscrew;
  made.entries.metricLeadscrew = metric;
  made.entries.kludge = pick(std::vector<std::string>{"1", "1", "2", "0.5"});
  made.entries.maxError = pick(std::vector<std::string>{"0.5", "1", "2", "5"});
  const int gearCount = std::uniform_int_distribution<int>(2, maxGears)(random);
  const std::vector<int> pool = {20, 24, 25, 30, 32, 35, 40, 45, 48,
                                 50, 55, 60, 63, 64, 72, 80, 127};
  for (std::size_t slot = 0; slot < made.entries.gears.size(); ++slot) {
    made.entries.gears[slot] =
        slot < static_cast<std::size_t>(gearCount) ? std::to_string(pick(pool)) : "0";
  }
  std::vector<WantedThread> all = AllBuiltInThreads();
  std::vector<WantedThread> chosen;
  chosen.reserve(8);
  for (int n = 0; n < 6; ++n) chosen.push_back(pick(all));
  const auto number = [&random](int low, int high) {
    return std::to_string(std::uniform_int_distribution<int>(low, high)(random));
  };
  chosen.push_back({"", PitchUnit::kMillimetre, "0." + number(10, 99)});
  chosen.push_back({"", PitchUnit::kThreadsPerInch, number(3, 80)});
  made.rows = MergeRows(chosen);
  return made;
}

}  // namespace kestrova::chart::testing

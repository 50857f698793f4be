// The classes a chart or a check judges by, and the lead's share of their tolerance: the
// option, else the machine file, else 6g, 2A and 50 %.
#include "chart/tolerance_classes.h"

#include <gtest/gtest.h>

namespace kestrova::chart {
namespace {

chart::ToleranceClass Class(const char* name) {
  return chart::ParseToleranceClass(name).value();
}

TEST(ToleranceClasses, OptionBeforeMachineFileBeforeDefault) {
  const MachineTolerance file{MachineText{"6H", 12}, MachineText{"3B", 13}, 40};
  const chart::ToleranceSettings none = WithClasses({}, {}, {}, "");
  EXPECT_EQ(none.metric, Class("6g"));
  EXPECT_EQ(none.unified, Class("2A"));
  EXPECT_EQ(none.leadSharePercent, 50);
  const chart::ToleranceSettings fromFile = WithClasses({}, {}, file, "lathe.toml");
  EXPECT_EQ(fromFile.metric, Class("6H"));
  EXPECT_EQ(fromFile.unified, Class("3B"));
  EXPECT_EQ(fromFile.leadSharePercent, 40);
  const chart::ToleranceSettings option =
      WithClasses({}, {Class("4h"), std::nullopt, 75}, file, "lathe.toml");
  EXPECT_EQ(option.metric, Class("4h"));
  EXPECT_EQ(option.unified, Class("3B"));
  EXPECT_EQ(option.leadSharePercent, 75);
  // What the options set beside the classes is kept.
  chart::ToleranceSettings asked;
  asked.lengthMm = 20;
  asked.within = true;
  const chart::ToleranceSettings kept = WithClasses(asked, {}, file, "lathe.toml");
  EXPECT_EQ(kept.lengthMm, 20);
  EXPECT_TRUE(kept.within);
}

TEST(ToleranceClasses, AClassTheKeysStandardLacksNamesFileLineAndKey) {
  struct Case {
    MachineTolerance file;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{MachineText{"6k", 7}, std::nullopt, std::nullopt},
       "lathe.toml:7: [tolerance] metric: must be an ISO 965-1 class such as \"6g\", \"6h\", "
       "\"4h\", \"6e\", \"6H\" or \"5H\", not \"6k\""},
      {{MachineText{"2A", 7}, std::nullopt, std::nullopt},
       "lathe.toml:7: [tolerance] metric: must be an ISO 965-1 class such as \"6g\", \"6h\", "
       "\"4h\", \"6e\", \"6H\" or \"5H\", not \"2A\""},
      {{std::nullopt, MachineText{"6g", 9}, std::nullopt},
       "lathe.toml:9: [tolerance] unified: must be a Unified class: \"1A\", \"2A\", \"3A\", "
       "\"1B\", \"2B\" or \"3B\", not \"6g\""},
  };
  for (const Case& each : cases) {
    try {
      WithClasses({}, {}, each.file, "lathe.toml");
      ADD_FAILURE() << each.message;
    } catch (const MachineFileError& error) {
      EXPECT_EQ(error.Message(), each.message);
    }
  }
  // A class given as an option is not read from the file at all.
  EXPECT_NO_THROW(
      WithClasses({}, {Class("6g"), std::nullopt, std::nullopt}, cases[0].file, "lathe.toml"));
}

}  // namespace
}  // namespace kestrova::chart

#include "chart/tolerance_classes.h"

namespace kestrova::chart {
namespace {

chart::ToleranceClass ClassOf(const std::optional<chart::ToleranceClass>& option,
                              const std::optional<MachineText>& file,
                              chart::ToleranceStandard standard,
                              const chart::ToleranceClass& fallback,
                              const std::string& machinePath) {
  if (option) return *option;
  if (!file) return fallback;
  const std::optional<chart::ToleranceClass> parsed = chart::ParseToleranceClass(file->text);
  if (!parsed || parsed->standard != standard) {
    const bool metric = standard == chart::ToleranceStandard::kIsoMetric;
    throw MachineFileError(
        machinePath + ":" + std::to_string(file->line) + ": [tolerance] " +
        (metric ? "metric: must be an ISO 965-1 class such as \"6g\", \"6h\", \"4h\", \"6e\", "
                  "\"6H\" or \"5H\""
                : "unified: must be a Unified class: \"1A\", \"2A\", \"3A\", \"1B\", \"2B\" or "
                  "\"3B\"") +
        ", not \"" + file->text + "\"");
  }
  return *parsed;
}

}  // namespace

chart::ToleranceSettings WithClasses(chart::ToleranceSettings settings, const ClassOptions& options,
                                     const MachineTolerance& file, const std::string& machinePath) {
  settings.metric = ClassOf(options.metric, file.metric, chart::ToleranceStandard::kIsoMetric,
                            settings.metric, machinePath);
  settings.unified = ClassOf(options.unified, file.unified, chart::ToleranceStandard::kUnified,
                             settings.unified, machinePath);
  settings.leadSharePercent =
      options.leadSharePercent.value_or(file.leadSharePercent.value_or(settings.leadSharePercent));
  return settings;
}

}  // namespace kestrova::chart

// A tolerance class as --class and the machine file's [tolerance] table give it: any text
// is read as a class of one standard or refused. A class read names itself as written,
// and has a pitch-diameter tolerance above zero for a thread of its standard.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "chart/thread_tolerance.h"
#include "fuzz/require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrova::fuzz::Require;
  namespace chart = kestrova::chart;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<chart::ToleranceClass> parsed = chart::ParseToleranceClass(text);
  if (!parsed) return 0;
  Require(chart::ToleranceClassName(*parsed) == text, "a class read names itself as written");
  Require(chart::ParseToleranceClass(chart::ToleranceClassName(*parsed)) == parsed,
          "a class's name reads back to the class");
  // M10 and 1/4-20, threads every class of their standard has a tolerance for.
  const double tolerance = parsed->standard == chart::ToleranceStandard::kIsoMetric
                               ? chart::IsoPitchDiameterTolerance(10, 1.5, *parsed).value_or(0)
                               : chart::UnifiedPitchDiameterTolerance(0.25, 20, *parsed);
  Require(std::isfinite(tolerance) && tolerance > 0, "a class read has a tolerance above zero");
  return 0;
}

#include "chart/line_fit.h"

namespace kestrova::chart {

namespace {

const std::optional<TwoStudFit>& TwoStudsOf(const ChartLine& line, std::size_t n) {
  static const std::optional<TwoStudFit> none;
  return n < line.twoStuds.size() ? line.twoStuds[n] : none;
}

}  // namespace

bool LineFits(const ChartLine& line, std::size_t n) {
  const std::optional<TwoStudFit>& twoStuds = TwoStudsOf(line, n);
  return twoStuds ? twoStuds->check.Fits() : line.fits[n].Fits();
}

std::string LineFitCode(const ChartLine& line, std::size_t n) {
  const std::optional<TwoStudFit>& twoStuds = TwoStudsOf(line, n);
  return twoStuds ? TwoStudFitCode(twoStuds->check) : FitCode(line.fits[n]);
}

std::string LineFitText(const ChartLine& line, std::size_t n) {
  const std::optional<TwoStudFit>& twoStuds = TwoStudsOf(line, n);
  return twoStuds ? TwoStudFitText(twoStuds->check) : FitText(line.fits[n]);
}

}  // namespace kestrova::chart

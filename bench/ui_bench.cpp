// The time from a click on "Press to calculate" to the window showing every result line,
// for the longest list the default gears give (maximum error 1000: 2,594 lines).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/error_box.h"
#include "ui/main_window.h"

namespace {

class CountingErrorBox : public kestrova::ErrorBox {
 public:
  void Show(QWidget*, const QString&, const QString&) override { ++shown; }
  int shown = 0;
};

void BM_ClickToAllResultLinesShown(benchmark::State& state) {
  CountingErrorBox errors;
  kestrova::TINPT window(errors);
  window.errormax->setText("1000");
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    window.Bt1->click();
    QApplication::processEvents();  // the repaint that shows the lines
  }
  const int lines = window.RESULTS->document()->blockCount();
  if (errors.shown != 0 || lines != 2594) state.SkipWithError("unexpected result lines");
  state.counters["lines"] = lines;
}
BENCHMARK(BM_ClickToAllResultLinesShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Measured without a display unless one is asked for.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

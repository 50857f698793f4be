// kestrova-lathe's live chart: the time from one edit of the machine to the table showing
// the new chart of every built-in set, with 24 gears. The window's target is one frame,
// 16 ms. The chart and the gears to buy are worked out on worker threads, as they are in
// the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "ui/lathe/chart_model.h"
#include "ui/lathe/chart_options_panel.h"
#include "ui/lathe/lathe_reading.h"
#include "ui/lathe/lathe_window.h"
#include "ui/lathe/machine_panel.h"

namespace {

using kestrova::lathe::LatheWindow;

constexpr std::array<const char*, 24> kGears{"20", "24", "25", "28", "30", "32", "35", "36",
                                             "40", "44", "45", "48", "50", "52", "55", "56",
                                             "60", "63", "65", "70", "72", "75", "80", "127"};

void EditToChartShown(benchmark::State& state) {
  LatheWindow window;
  QStringList sets;
  for (const QCheckBox* box : window.Options()->SetBoxes()) sets << box->text();
  window.Options()->SetCheckedSets(sets);
  for (std::size_t slot = 0; slot < kGears.size(); ++slot) {
    window.Machine()
        ->Field(kestrova::lathe::kFirstGearField + static_cast<int>(slot))
        ->setText(QString::fromLatin1(kGears[slot]));
  }
  if (state.range(0) != 0) {
    window.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE));
    for (std::size_t slot = 0; slot < kGears.size(); ++slot) {
      window.Machine()
          ->Field(kestrova::lathe::kFirstGearField + static_cast<int>(slot))
          ->setText(QString::fromLatin1(kGears[slot]));
    }
  }
  window.resize(1280, 800);
  window.show();
  QApplication::processEvents();
  QLineEdit* maxError = window.Machine()->Field(kestrova::lathe::kMaxErrorField);
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    maxError->setText(wide ? QStringLiteral("2") : QStringLiteral("1"));
    // The chart is worked out on a worker; then the repaint that shows the table.
    while (!window.ChartIsCurrent()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
  }
  if (!window.ChartIsCurrent()) state.SkipWithError("the chart is not current");
  state.counters["rows"] = window.Model()->rowCount();
}
BENCHMARK(EditToChartShown)->ArgName("geometry")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Measured without a display unless one is asked for, and away from the user's settings.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  QApplication application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
  QCoreApplication::setApplicationName(QStringLiteral("kestrova-lathe-bench"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

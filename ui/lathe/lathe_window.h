#pragma once

#include <QLabel>
#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/entry_texts.h"
#include "chart/chart_document.h"
#include "chart/chart_formats.h"
#include "gearset/machine_file.h"
#include "ui/lathe/chart_model.h"
#include "ui/lathe/latest_job.h"
#include "ui/lathe/machine_document.h"

class QAction;
class QMenu;

namespace kestrova::lathe {

class AdvisorPanel;
class ChartOptionsPanel;
class ChartView;
class MachinePanel;
class SetUpView;

// kestrova-lathe's window: the chart above; below it the machine, the selected row's
// set-up and the gears to buy. The chart follows every edit; the chart, its
// fewest-changes plan and the advisor run on worker threads, and an edit drops the
// results still to come for the entries before it.
class LatheWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit LatheWindow(QWidget* parent = nullptr);
  ~LatheWindow() override;

  // Loads a gearset file into the gear entries; false, with the message in the status
  // bar, when it cannot be read (nothing changes then).
  bool OpenGearset(const QString& path);
  // Loads a machine file (TOML) into the entries, as kestrova-chart --machine reads it;
  // false, with the message naming the file, line and key in the status bar, when it
  // cannot be used (nothing changes then).
  bool OpenMachine(const QString& path);
  // A machine file or, by its name ending in .txt, a gearset file.
  bool OpenFile(const QString& path);
  // Writes what the machine panel holds as the machine file at `path`, which the window
  // then names; false, with the message in the status bar, when it cannot (a geometry
  // given in part is marked on its field).
  bool SaveMachine(const QString& path);

  MachinePanel* Machine() const { return machine_; }
  ChartOptionsPanel* Options() const { return options_; }
  AdvisorPanel* Advisor() const { return advisor_; }
  ChartModel* Model() const { return model_; }
  ChartView* Table() const { return table_; }
  SetUpView* Drawing() const { return drawing_; }
  // The chart shown is the entries' own: none is being worked out for newer entries.
  bool ChartIsCurrent() const { return current_ && !chartJob_.Busy(); }
  bool Busy() const { return chartJob_.Busy() || adviceJob_.Busy(); }

  // Writes the shown chart in the format, as kestrova-chart writes it.
  bool ExportTo(const QString& path, chart::ChartFormat format);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void Recompute();
  // Opens the plate dialog; the levers it learns replace the panel's.
  void LearnGearbox();
  void ShowChart(ChartModel::Content content);
  void ShowStale(const QString& message);
  void ShowSelection();
  void UpdateTitle();
  // The window now shows the file at path, as it stands on disk: named in the title and
  // among the recent files, with no unsaved changes.
  void BecomeFile(const QString& path);
  void AddRecent(const QString& path);
  void ClearRecent();
  void FillRecentMenu();
  void OpenDialog();
  bool Save();
  bool SaveAs();
  bool SaveWithMessage(const QString& path);
  // Offers to save unsaved changes; false when the user cancels.
  bool MaySetMachineAside();
  void ExportDialog();
  void ExportPdfDialog();
  void PrintDialog();
  void PrintPreview();
  void About();
  void RestoreSettings();
  void SaveSettings() const;
  QString MachinePath() const { return QString::fromStdString(document_.Path()); }

  MachinePanel* machine_;
  ChartOptionsPanel* options_;
  ChartModel* model_;
  ChartView* table_;
  SetUpView* drawing_;
  QLabel* details_;
  AdvisorPanel* advisor_;
  QMenu* recentMenu_ = nullptr;
  std::vector<QAction*> chartActions_;  // need a current chart
  LatestJob chartJob_;
  LatestJob adviceJob_;
  MachineDocument document_;
  bool current_ = false;
};

}  // namespace kestrova::lathe

#include "ui/lathe/lathe_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>
#include <vector>

#include "calc/gearbox_inference.h"
#include "chart/chart_builder.h"
#include "chart/gear_suggestion.h"
#include "chart/html_layout.h"
#include "chart/shown_trains.h"
#include "chart/thread_list.h"
#include "chart/tolerance_classes.h"
#include "chart/wall_chart.h"
#include "gearset/file_write.h"
#include "gearset/gearset_file.h"
#include "gearset/machine_file_writer.h"
#include "gearset/machine_setup.h"
#include "platform/chart_date.h"
#include "platform/decimal_separator.h"
#include "platform/escaped_text.h"
#include "platform/exception.h"
#include "ui/lathe/advisor_panel.h"
#include "ui/lathe/chart_model.h"
#include "ui/lathe/chart_options_panel.h"
#include "ui/lathe/chart_view.h"
#include "ui/lathe/gearbox_reading.h"
#include "ui/lathe/geometry_reading.h"
#include "ui/lathe/lathe_reading.h"
#include "ui/lathe/machine_document.h"
#include "ui/lathe/machine_panel.h"
#include "ui/lathe/plate_dialog.h"
#include "ui/lathe/set_up_view.h"
#include "ui/lathe/wall_chart_printer.h"

namespace kestrova::lathe {

namespace {

constexpr int kMostRecent = 8;
constexpr QSize kFirstSize(1280, 800);

// A message as the window shows it: control and bidirectional characters escaped, as
// the command lines show them, so that an entry's text cannot turn the message around.
QString Message(const std::string& text) {
  return QString::fromStdString(EscapeControlCharacters(text));
}

QString Message(const QString& text) {
  return Message(text.toStdString());
}

// The machine file of the panel's entries: the texts as typed, the gears up to the last
// one given (an empty box as "0", which reads the same), and the geometry read.
Machine MachineOf(const EntryTexts& entries, const GeometryReading& geometry) {
  Machine machine;
  machine.lathe.leadscrew = entries.leadscrew;
  machine.lathe.metricLeadscrew = entries.metricLeadscrew;
  machine.lathe.kludge = entries.kludge;
  machine.lathe.maxError = entries.maxError;
  std::vector<std::string> gears(entries.gears.begin(), entries.gears.end());
  for (std::string& gear : gears) {
    if (gear.empty()) gear = "0";
  }
  while (!gears.empty() && gears.back() == "0") gears.pop_back();
  machine.lathe.gears = std::move(gears);
  machine.geometry = geometry.geometry;
  machine.diametralPitch = geometry.diametralPitch;
  return machine;
}

}  // namespace

LatheWindow::LatheWindow(QWidget* parent) : QMainWindow(parent) {
  machine_ = new MachinePanel;
  auto* machineScroll = new QScrollArea;
  machineScroll->setWidget(machine_);
  machineScroll->setWidgetResizable(true);
  machineScroll->setAccessibleName(tr("Machine"));
  machineScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  machineScroll->setMinimumWidth(machine_->sizeHint().width() +
                                 machineScroll->verticalScrollBar()->sizeHint().width() + 4);

  options_ = new ChartOptionsPanel;
  model_ = new ChartModel(this);
  table_ = new ChartView(model_);
  table_->setAccessibleName(tr("Chart"));

  drawing_ = new SetUpView;
  details_ = new QLabel;
  details_->setWordWrap(true);
  details_->setAccessibleName(tr("Set-up details"));
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* setUp = new QWidget;
  auto* setUpLayout = new QVBoxLayout(setUp);
  setUpLayout->setContentsMargins(0, 0, 0, 0);
  setUpLayout->addWidget(drawing_, 1);
  setUpLayout->addWidget(details_);
  advisor_ = new AdvisorPanel;

  // The chart takes the window's whole width, so that its columns need no scrolling; the
  // machine, the selected row's set-up and the gears to buy stand side by side below it.
  auto* upper = new QWidget;
  auto* upperLayout = new QVBoxLayout(upper);
  upperLayout->setContentsMargins(0, 0, 0, 0);
  upperLayout->addWidget(options_);
  upperLayout->addWidget(table_, 1);
  auto* lower = new QSplitter(Qt::Horizontal);
  lower->addWidget(machineScroll);
  lower->addWidget(setUp);
  lower->addWidget(advisor_);
  lower->setStretchFactor(1, 3);
  lower->setStretchFactor(2, 2);
  auto* main = new QSplitter(Qt::Vertical);
  main->setObjectName(QStringLiteral("mainSplitter"));
  main->addWidget(upper);
  main->addWidget(lower);
  main->setStretchFactor(0, 3);
  main->setStretchFactor(1, 2);
  setCentralWidget(main);

  BuildMenus();
  connect(machine_, &MachinePanel::edited, this, &LatheWindow::Recompute);
  connect(machine_, &MachinePanel::edited, this, [this] { setWindowModified(true); });
  connect(machine_, &MachinePanel::learnRequested, this, &LatheWindow::LearnGearbox);
  connect(machine_->PairsChoice(), &QComboBox::activated, this,
          [this] { document_.SetPairs(machine_->Pairs()); });
  connect(options_, &ChartOptionsPanel::changed, this, &LatheWindow::Recompute);
  connect(advisor_, &AdvisorPanel::changed, this, &LatheWindow::Recompute);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &LatheWindow::ShowSelection);
  connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &LatheWindow::ShowSelection);
  auto* working = new QLabel(tr("Working…"));
  statusBar()->addPermanentWidget(working);
  working->hide();
  const auto showWorking = [this, working] { working->setVisible(Busy()); };
  connect(&chartJob_, &LatestJob::busyChanged, this, showWorking);
  connect(&adviceJob_, &LatestJob::busyChanged, this, showWorking);

  setTabOrder(machine_, options_);
  setTabOrder(options_, table_);
  setTabOrder(table_, advisor_);
  RestoreSettings();
  UpdateTitle();
  Recompute();
}

LatheWindow::~LatheWindow() = default;

void LatheWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* open = file->addAction(tr("&Open…"), this, &LatheWindow::OpenDialog);
  open->setShortcut(QKeySequence::Open);
  file->addAction(
      tr("&Import Gearset (%1)")
          .arg(QString::fromUtf8(GearsetFile.data(), static_cast<int>(GearsetFile.size()))),
      this, [this] {
        if (MaySetMachineAside())
          OpenGearset(QString::fromUtf8(GearsetFile.data(), static_cast<int>(GearsetFile.size())));
      });
  recentMenu_ = file->addMenu(tr("Open &Recent"));
  recentMenu_->setObjectName(QStringLiteral("recentMenu"));
  file->addAction(tr("&Save"), this, &LatheWindow::Save)->setShortcut(QKeySequence::Save);
  file->addAction(tr("Save &As…"), this, &LatheWindow::SaveAs)->setShortcut(QKeySequence::SaveAs);
  file->addSeparator();
  QAction* exportChart = file->addAction(tr("&Export Chart…"), this, &LatheWindow::ExportDialog);
  exportChart->setShortcut(Qt::CTRL | Qt::Key_E);
  QAction* exportPdf = file->addAction(tr("Export &PDF…"), this, &LatheWindow::ExportPdfDialog);
  QAction* preview = file->addAction(tr("Print Pre&view…"), this, &LatheWindow::PrintPreview);
  QAction* print = file->addAction(tr("&Print…"), this, &LatheWindow::PrintDialog);
  print->setShortcut(QKeySequence::Print);
  chartActions_ = {exportChart, exportPdf, preview, print};
  file->addSeparator();
  QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
  quit->setShortcut(QKeySequence::Quit);
  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(tr("&About Kestrova Lathe"), this, &LatheWindow::About);
}

void LatheWindow::Recompute() {
  // Whatever still runs for older entries is stale now: its result is never shown.
  chartJob_.Drop();
  adviceJob_.Drop();
  const char separator = SystemDecimalSeparator();
  const LatheReading reading = ReadLatheEntries(machine_->Entries(), separator);
  const GeometryReading geometryReading = ReadGeometryEntries(machine_->Geometry());
  const GearboxReading gearboxReading = ReadGearboxEntries(machine_->LeverEntries());
  machine_->MarkBadLever(gearboxReading.badRow, gearboxReading.badColumn,
                         Message(gearboxReading.message));
  if (!reading.lathe) {
    machine_->MarkBad(reading.badField, Message(reading.message));
    ShowStale(Message(reading.message));
    advisor_->ShowProblem(Message(reading.message));
    return;
  }
  if (geometryReading.badField >= 0) {
    // The gears to buy depend on the geometry as the chart does.
    machine_->MarkBad(MachinePanel::kFirstGeometryField + geometryReading.badField,
                      Message(geometryReading.message));
    ShowStale(Message(geometryReading.message));
  } else {
    machine_->MarkBad(-1, QString());
  }
  if (!gearboxReading.box) {
    // The last good chart stays, with its box, until the levers read again.
    if (geometryReading.badField < 0) ShowStale(Message(gearboxReading.message));
    advisor_->ShowProblem(Message(gearboxReading.message));
    return;
  }
  const auto refuseThreads = [this](const QString& reason) {
    options_->MarkCustomBad(reason);
    ShowStale(reason);
    advisor_->ShowProblem(reason);
  };
  if (const auto length = options_->Custom()->text().size();
      length > ChartOptionsPanel::kCustomMaxLength) {
    refuseThreads(tr("Custom threads take at most %1 characters, not %2")
                      .arg(ChartOptionsPanel::kCustomMaxLength)
                      .arg(length));
    return;
  }
  std::vector<chart::WantedThread> threads;
  const QString list = options_->ThreadList();
  try {
    if (!list.isEmpty()) threads = chart::ParseThreadList(list.toStdString());
    options_->MarkCustomBad(QString());
  } catch (const chart::ThreadListError& error) {
    refuseThreads(Message(error.reason));
    return;
  }
  const Lathe lathe = *reading.lathe;
  std::vector<chart::ChartRow> rows = chart::MergeRows(threads);
  const auto alternatives = static_cast<std::size_t>(options_->Alternatives()->value());
  if (const auto tooMany = chart::TooManyShownTrains(rows.size(), alternatives)) {
    refuseThreads(Message(*tooMany));  // before any work, as a bad entry
    return;
  }
  const int pairs = machine_->Pairs();
  const bool fewest = options_->FewestChanges()->isChecked();
  const std::string machine = std::filesystem::path(document_.Path()).filename().string();
  const std::optional<Geometry> geometry = geometryReading.geometry;
  const chart::ToleranceSettings tolerance = document_.Tolerance();
  const std::optional<ThreadDial> dial = document_.Dial();
  const Gearbox gearbox = *gearboxReading.box;
  const std::string kludge = machine_->Entries().kludge;
  const auto build = [lathe, rows, alternatives, fewest, geometry, machine, separator, tolerance,
                      dial, kludge, gearbox, pairs] {
    std::string dateWarning;  // the date shown is today's then, as the status bar need not say
    return chart::ChartDocument{lathe,
                                chart::BuildChart(lathe, rows,
                                                  {.alternatives = alternatives,
                                                   .fewestChanges = fewest,
                                                   .geometry = geometry,
                                                   .gearbox = gearbox,
                                                   .pairs = pairs},
                                                  tolerance),
                                alternatives,
                                ChartDate(dateWarning),
                                separator,
                                geometry,
                                machine,
                                tolerance,
                                dial,
                                kludge,
                                gearbox};
  };
  // Even the plain chart may take seconds for a long thread list: it runs on the worker
  // like the plan, and the window stays responsive.
  if (geometryReading.badField >= 0) {
    advisor_->ShowProblem(Message(geometryReading.message));
    return;
  }
  chartJob_.Run([this, build]() -> std::function<void()> {
    try {
      // Shared, not copied: the result is copied on its way to the window's thread.
      return [this, content = std::make_shared<ChartModel::Content>(ChartModel::Prepare(build()))] {
        ShowChart(std::move(*content));
      };
    } catch (const Exception& error) {
      return [this, message = Message(ErrorBoxText(error.Message()))] { ShowStale(message); };
    }
  });

  advisor_->ShowBusy();
  const std::size_t rounds = advisor_->Rounds();
  const chart::TeethRange teeth = advisor_->Teeth();
  // The advice judges rows from the chart's inputs, so that both count the same rows.
  adviceJob_.Run([this, lathe, rows, rounds, teeth, separator, tolerance, geometry, gearbox,
                  pairs]() -> std::function<void()> {
    try {
      chart::SuggestionResult result =
          chart::SuggestGears(lathe, rows, rounds, teeth, tolerance, geometry, gearbox, pairs);
      return [this, rows, result = std::move(result), separator] {
        advisor_->ShowResult(rows, result, separator);
      };
    } catch (const Exception& error) {
      return [this, message = Message(ErrorBoxText(error.Message()))] {
        advisor_->ShowProblem(message);
      };
    }
  });
}

void LatheWindow::ShowChart(ChartModel::Content content) {
  // The row selected stays selected where the new chart has it.
  const QModelIndex current = table_->currentIndex();
  const QModelIndex selected =
      table_->selectionModel()->isSelected(current) ? table_->SourceIndex(current) : QModelIndex();
  const int line = selected.isValid() ? selected.data(ChartModel::kChartLineRole).toInt() : -1;
  const int train = selected.isValid() ? selected.data(ChartModel::kTrainRole).toInt() : 0;
  model_->SetContent(std::move(content));
  // Alternatives asked for are shown, not folded away.
  if (model_->Document().alternatives > 0) table_->expandAll();
  if (line >= 0 && line < model_->rowCount()) {
    const QModelIndex lineIndex = model_->index(line, 0);
    const QModelIndex chosen = train > 0 && train <= model_->rowCount(lineIndex)
                                   ? model_->index(train - 1, 0, lineIndex)
                                   : lineIndex;
    const QModelIndex shown = table_->ViewIndex(chosen);
    if (chosen.parent().isValid()) table_->expand(shown.parent());
    table_->selectionModel()->setCurrentIndex(
        shown, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  table_->setEnabled(true);
  current_ = true;
  for (QAction* action : chartActions_) action->setEnabled(true);
  std::size_t outOfReach = 0;
  for (const chart::ChartLine& line : model_->Document().lines)
    outOfReach += line.withinReach ? 0 : 1;
  statusBar()->showMessage(
      tr("%n row(s), %1 out of reach", nullptr, static_cast<int>(model_->Document().lines.size()))
          .arg(outOfReach));
  ShowSelection();
}

// The last good chart stays, greyed, until the entries are good again.
void LatheWindow::ShowStale(const QString& message) {
  table_->setEnabled(false);
  current_ = false;
  for (QAction* action : chartActions_) action->setEnabled(false);
  statusBar()->showMessage(message);
}

void LatheWindow::ShowSelection() {
  // The row last clicked or moved to, of those selected.
  const QModelIndex current = table_->currentIndex();
  const chart::ChartDocument& document = model_->Document();
  if (!current.isValid() || !table_->selectionModel()->isSelected(current)) {
    drawing_->SetPicture(std::nullopt);
    details_->clear();
    return;
  }
  const auto line = static_cast<std::size_t>(current.data(ChartModel::kChartLineRole).toInt());
  const auto train = static_cast<std::size_t>(current.data(ChartModel::kTrainRole).toInt());
  if (line >= document.lines.size() || train >= document.lines[line].setups.size()) {
    drawing_->SetPicture(std::nullopt);
    details_->setText(tr("No train: the lathe has fewer than two usable gears."));
    return;
  }
  const chart::ChartLine& chosen = document.lines[line];
  drawing_->SetPicture(chart::TrainPicture(document, chosen, train));
  // A three-pair set-up's fit is in the drawing; its FitCheck says nothing.
  const bool twoPairFit =
      train < chosen.fits.size() && (train >= chosen.twoStuds.size() || !chosen.twoStuds[train]);
  details_->setText(SetUpDetails(chosen.setups[train],
                                 twoPairFit ? std::optional(chosen.fits[train]) : std::nullopt));
}

void LatheWindow::UpdateTitle() {
  const QString name =
      MachinePath().isEmpty() ? tr("Untitled") : QFileInfo(MachinePath()).fileName();
  setWindowTitle(tr("Kestrova Lathe — %1[*]").arg(name));
  setWindowFilePath(MachinePath());
}

bool LatheWindow::OpenGearset(const QString& path) {
  GearsetTexts texts;
  try {
    texts = GearsetTextsIn(path.toStdString());
  } catch (const Exception& error) {
    statusBar()->showMessage(
        tr("%1: %2").arg(Message(path), Message(ErrorBoxText(error.InWords()))));
    return false;
  }
  {
    const QSignalBlocker blocker(machine_);
    for (int slot = 1; slot <= kGearsetEntries; ++slot) {
      machine_->SetGear(slot, QString::fromStdString(texts[static_cast<std::size_t>(slot - 1)]));
    }
  }
  document_.ForgetGearset();
  BecomeFile(path);
  Recompute();
  return true;
}

bool LatheWindow::OpenMachine(const QString& path) {
  const std::string machinePath = path.toStdString();
  LatheSetUp setUp;
  chart::ToleranceSettings tolerance;
  try {
    setUp = SetUpMachine(ReadMachineFile(machinePath));
    tolerance = chart::WithClasses({}, {}, setUp.tolerance, machinePath);
  } catch (const Exception& error) {
    statusBar()->showMessage(Message(ErrorBoxText(error.InWords())));
    return false;
  }
  machine_->SetEntries(setUp.entries);
  machine_->SetGeometry(GeometryEntriesOf(setUp.geometry, setUp.diametralPitch));
  machine_->SetGearbox(setUp.gearbox);
  machine_->SetPairs(setUp.Pairs());
  document_.Take(setUp, tolerance);
  BecomeFile(path);
  Recompute();
  return true;
}

bool LatheWindow::SaveMachine(const QString& path) {
  const GeometryReading geometry = ReadGeometryEntries(machine_->Geometry());
  if (geometry.badField >= 0) {
    machine_->MarkBad(MachinePanel::kFirstGeometryField + geometry.badField,
                      Message(geometry.message));
    statusBar()->showMessage(tr("Not saved: %1").arg(Message(geometry.message)));
    return false;
  }
  const GearboxReading gearbox = ReadGearboxEntries(machine_->LeverEntries());
  if (!gearbox.box) {
    machine_->MarkBadLever(gearbox.badRow, gearbox.badColumn, Message(gearbox.message));
    statusBar()->showMessage(tr("Not saved: %1").arg(Message(gearbox.message)));
    return false;
  }
  try {
    kestrova::Machine machine =
        document_.Completed(MachineOf(machine_->Entries(), geometry), machine_->Entries().gears);
    machine.gearbox = *gearbox.box;
    WriteMachineFile(machine, AbsolutePath(path.toStdString()).string());
  } catch (const Exception& error) {
    statusBar()->showMessage(tr("Not saved: %1").arg(Message(error.InWords())));
    return false;
  }
  BecomeFile(path);
  statusBar()->showMessage(tr("Saved %1").arg(Message(MachinePath())));
  return true;
}

void LatheWindow::LearnGearbox() {
  const EntryTexts entries = machine_->Entries();
  PlateDialog dialog(
      ExactLeadTpi(entries.leadscrew, entries.metricLeadscrew, entries.kludge),
      tr("The leadscrew and kludge factor must be plain decimals, such as 8 or 1.5, for the "
         "box to come out exact."),
      this);
  // The levers' names as they stand, for a plate of the same box.
  QStringList names;
  for (const LeverTexts& lever : machine_->LeverEntries()) {
    if (!lever.name.empty()) names << QString::fromStdString(lever.name);
  }
  dialog.Names()->setText(names.join(QLatin1Char(' ')));
  if (dialog.exec() != QDialog::Accepted || !dialog.Learned()) return;
  machine_->SetGearbox(*dialog.Learned());
  setWindowModified(true);
  Recompute();
}

bool LatheWindow::SaveWithMessage(const QString& path) {
  if (SaveMachine(path)) return true;
  QMessageBox::warning(this, tr("Save Machine"), statusBar()->currentMessage());
  return false;
}

bool LatheWindow::Save() {
  // A gearset file keeps only the gears: the machine goes to a machine file of its own.
  if (MachinePath().isEmpty() ||
      MachinePath().endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
    return SaveAs();
  return SaveWithMessage(MachinePath());
}

bool LatheWindow::SaveAs() {
  const QFileInfo shown(MachinePath());
  const QString proposed = MachinePath().isEmpty()
                               ? QString()
                               : shown.dir().filePath(shown.completeBaseName() + ".toml");
  QString path = QFileDialog::getSaveFileName(this, tr("Save Machine"), proposed,
                                              tr("Machine files (*.toml)"));
  if (path.isEmpty()) return false;
  // A name ending in .txt would be opened again as a gearset file.
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.isEmpty() || suffix.compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0)
    path += QStringLiteral(".toml");
  return SaveWithMessage(path);
}

bool LatheWindow::MaySetMachineAside() {
  if (!isWindowModified()) return true;
  const QMessageBox::StandardButton answer = QMessageBox::question(
      this, tr("Unsaved Machine"), tr("The machine has changes that are not saved. Save them?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (answer == QMessageBox::Save) return Save();
  return answer == QMessageBox::Discard;
}

bool LatheWindow::OpenFile(const QString& path) {
  return path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? OpenGearset(path)
                                                                    : OpenMachine(path);
}

void LatheWindow::OpenDialog() {
  const QString path = QFileDialog::getOpenFileName(
      this, tr("Open Machine"), QString(),
      tr("Machine files (*.toml);;Gearset files (*.txt);;All files (*)"));
  if (!path.isEmpty() && MaySetMachineAside()) OpenFile(path);
}

void LatheWindow::BecomeFile(const QString& path) {
  document_.SetPath(QFileInfo(path).absoluteFilePath().toStdString());
  AddRecent(MachinePath());
  setWindowModified(false);
  UpdateTitle();
}

void LatheWindow::AddRecent(const QString& path) {
  QSettings settings;
  QStringList recent = settings.value("recentFiles").toStringList();
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kMostRecent) recent.removeLast();
  settings.setValue("recentFiles", recent);
  FillRecentMenu();
}

void LatheWindow::FillRecentMenu() {
  recentMenu_->clear();
  const QStringList recent = QSettings().value("recentFiles").toStringList();
  for (int n = 0; n < recent.size(); ++n) {
    const QString& path = recent[n];
    recentMenu_
        ->addAction(QStringLiteral("&%1 %2").arg(n + 1).arg(QFileInfo(path).fileName()), this,
                    [this, path] {
                      if (MaySetMachineAside()) OpenFile(path);
                    })
        ->setToolTip(path);
  }
  recentMenu_->addSeparator();
  recentMenu_->addAction(tr("&Clear List"), this, &LatheWindow::ClearRecent);
  recentMenu_->setEnabled(!recent.isEmpty());
}

void LatheWindow::ClearRecent() {
  QSettings().remove("recentFiles");
  FillRecentMenu();
}

bool LatheWindow::ExportTo(const QString& path, chart::ChartFormat format) {
  std::ostringstream text;
  try {
    chart::WriteChart(text, model_->Document(), format);
  } catch (const Exception& error) {
    statusBar()->showMessage(Message(ErrorBoxText(error.Message())));
    return false;
  }
  try {
    WriteFileSafely(QFile::encodeName(path).toStdString(), text.view());
  } catch (const Exception& error) {
    statusBar()->showMessage(
        tr("Could not write %1: %2").arg(path, Message(ErrorBoxText(error.InWords()))));
    return false;
  }
  statusBar()->showMessage(tr("Exported %1").arg(path));
  return true;
}

void LatheWindow::ExportDialog() {
  QStringList filters;
  std::vector<const chart::ChartFormatEntry*> offered;
  for (const chart::ChartFormatEntry& format : chart::ChartFormats()) {
    if (format.filter == nullptr) continue;
    filters << tr(format.filter);
    offered.push_back(&format);
  }
  QString filter;
  QString path = QFileDialog::getSaveFileName(this, tr("Export Chart"), QString(),
                                              filters.join(QStringLiteral(";;")), &filter);
  if (path.isEmpty()) return;
  const chart::ChartFormatEntry* chosen = offered.front();
  for (const chart::ChartFormatEntry* format : offered) {
    if (filter == tr(format->filter) ||
        QFileInfo(path).suffix().compare(QString::fromLatin1(format->suffix),
                                         Qt::CaseInsensitive) == 0) {
      chosen = format;
    }
  }
  if (QFileInfo(path).suffix().isEmpty()) path += '.' + QString::fromLatin1(chosen->suffix);
  ExportTo(path, chosen->format);
}

void LatheWindow::ExportPdfDialog() {
  QString path =
      QFileDialog::getSaveFileName(this, tr("Export PDF"), QString(), tr("PDF files (*.pdf)"));
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  QPrinter printer(QPrinter::HighResolution);
  try {
    WriteWallChartPdf(model_->Document(), path, printer.pageLayout().pageSize());
  } catch (const Exception& error) {
    statusBar()->showMessage(
        tr("Could not write %1: %2").arg(path, Message(ErrorBoxText(error.InWords()))));
    return;
  }
  statusBar()->showMessage(tr("Exported %1").arg(path));
}

void LatheWindow::PrintDialog() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageMargins(QMarginsF(chart::kPageMarginMm, chart::kPageMarginMm, chart::kPageMarginMm,
                                   chart::kPageMarginMm),
                         QPageLayout::Millimeter);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintWallChart(printer, model_->Document());
}

void LatheWindow::PrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageMargins(QMarginsF(chart::kPageMarginMm, chart::kPageMarginMm, chart::kPageMarginMm,
                                   chart::kPageMarginMm),
                         QPageLayout::Millimeter);
  QPrintPreviewDialog dialog(&printer, this);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { PrintWallChart(*target, model_->Document()); });
  dialog.exec();
}

void LatheWindow::About() {
  QMessageBox::about(this, tr("About Kestrova Lathe"),
                     tr("<b>Kestrova Lathe</b> %1<p>The thread chart of your lathe, the gears to "
                        "buy, and the wall chart to print.</p>")
                         .arg(QStringLiteral(KESTROVA_VERSION)));
}

void LatheWindow::RestoreSettings() {
  QSettings settings;
  // At first start, room for the chart's columns side by side, within the screen.
  if (!restoreGeometry(settings.value("window/geometry").toByteArray()))
    resize(screen()->availableGeometry().size().boundedTo(kFirstSize));
  restoreState(settings.value("window/state").toByteArray());
  if (settings.contains("chart/sets"))
    options_->SetCheckedSets(settings.value("chart/sets").toStringList());
  {
    const QSignalBlocker blocker(options_);
    options_->Custom()->setText(settings.value("chart/custom").toString());
    options_->FewestChanges()->setChecked(settings.value("chart/fewestChanges").toBool());
    options_->Alternatives()->setValue(settings.value("chart/alternatives", 0).toInt());
  }
  QHash<QString, bool> columns;
  const QVariantMap chosen = settings.value("chart/columns").toMap();
  for (auto column = chosen.begin(); column != chosen.end(); ++column)
    columns.insert(column.key(), column.value().toBool());
  table_->SetColumnChoices(columns);
  FillRecentMenu();
  const QString last = settings.value("machine/lastFile").toString();
  if (!last.isEmpty() && QFileInfo::exists(last)) {
    OpenFile(last);
  }
}

void LatheWindow::SaveSettings() const {
  QSettings settings;
  settings.setValue("window/geometry", saveGeometry());
  settings.setValue("window/state", saveState());
  settings.setValue("chart/sets", options_->CheckedSets());
  settings.setValue("chart/custom", options_->Custom()->text());
  settings.setValue("chart/fewestChanges", options_->FewestChanges()->isChecked());
  settings.setValue("chart/alternatives", options_->Alternatives()->value());
  settings.setValue("machine/lastFile", MachinePath());
  QVariantMap columns;
  for (auto column = table_->ColumnChoices().begin(); column != table_->ColumnChoices().end();
       ++column)
    columns.insert(column.key(), column.value());
  settings.setValue("chart/columns", columns);
}

void LatheWindow::closeEvent(QCloseEvent* event) {
  if (!MaySetMachineAside()) {
    event->ignore();
    return;
  }
  SaveSettings();
  event->accept();
}

}  // namespace kestrova::lathe

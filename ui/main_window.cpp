/*
 * Builds the application's window from controls at fixed places and connects them to the
 * calculation, to loading and saving gearsets and to the explanatory texts. The constructor
 * creates the controls first, because tab order, signal connections and the initial focus all use
 * the pointers set then. The table kGearEntries ties slot numbers to the gear members, so
 * creation, tab order, load and save can loop over slots instead of naming each box. Handlers for
 * calculating, loading and saving run inside ReportErrors, while the others only change captions
 * or replace the text in RESULTS, or end the application.
 */
#include "ui/main_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cassert>
#include <exception>
#include <string>

#include "calc/gear_search.h"
#include "calc/initial_entries.h"
#include "gearset/gearset_file.h"
#include "platform/decimal_separator.h"
#include "platform/exception.h"
#include "ui/application_title.h"
#include "ui/error_box.h"
#include "ui/form_button.h"
#include "ui/form_label.h"
#include "ui/form_look.h"
#include "ui/gear_entry_filter.h"
#include "ui/radio_tab_stop.h"
#include "ui/results_lines.h"
#include "ui/single_line_entry.h"
#include "ui/texts.h"
#include "ui/visible_focus_style.h"
#include "ui/window_calc_access.h"

namespace kestrova {

namespace {

// The extent of the controls; the window scrolls when its client area is smaller.
constexpr QSize kClientExtent(401, 513);
// The window's outer size of 418 x 549 less its frame and caption bar.
constexpr QSize kClientSize(410, 515);
constexpr QPoint kWindowPlace(369, 34);

constexpr const char* kNumberHint = "Enter a number, not 0";
constexpr const char* kExplanationHint = "Double click here for explanation";
constexpr const char* kGearHint = "Enter No of teeth or 0";
constexpr const char* kOuterGearHint = "Enter no of teeth";

// The gear entries in slot order, with the hint each shows (none where nullptr).
struct GearEntry {
  // A pointer to a member of TINPT, not to a box: it can stand in a constant table before any
  // window exists, and becomes a box through this->*control.
  QLineEdit* TINPT::*control;
  const char* hint;
};
// Index and slot differ by one: entry 0 is slot 1 and entry 23 is slot 24. A change of order here
// would load, save and place gears in the wrong boxes.
constexpr std::array<GearEntry, kGearCount> kGearEntries = {{
    {&TINPT::g1, kGearHint},       {&TINPT::g2, nullptr},    {&TINPT::g3, kGearHint},
    {&TINPT::g4, nullptr},         {&TINPT::g5, kGearHint},  {&TINPT::g6, nullptr},
    {&TINPT::g7, kGearHint},       {&TINPT::g8, nullptr},    {&TINPT::g9, kGearHint},
    {&TINPT::g10, nullptr},        {&TINPT::g11, kGearHint}, {&TINPT::g12, nullptr},
    {&TINPT::g13, kGearHint},      {&TINPT::g14, nullptr},   {&TINPT::g15, kGearHint},
    {&TINPT::g16, nullptr},        {&TINPT::g17, kGearHint}, {&TINPT::g18, nullptr},
    {&TINPT::g19, kOuterGearHint}, {&TINPT::g20, nullptr},   {&TINPT::g21, nullptr},
    {&TINPT::g22, nullptr},        {&TINPT::g23, nullptr},   {&TINPT::g24, kOuterGearHint},
}};
// g1 to g18 come before the buttons in declaration order, g19 to g24 last.
constexpr int kGearsBeforeButtons = 18;

// Hands back the control with its own type, so that the makers below can create, place and return
// it in one expression. A null hint leaves the control without a tooltip.
template <typename Control>
Control* Place(Control* control, const QString& name, const QRect& place, const char* hint) {
  control->setObjectName(name);
  control->setGeometry(place);
  if (hint != nullptr) control->setToolTip(QString::fromLatin1(hint));
  return control;
}

QLineEdit* MakeEntry(QWidget* client, const QString& name, const QRect& place,
                     std::string_view text, const char* hint) {
  auto* entry = new QLineEdit(QString::fromUtf8(text), client);
  // The filter acts on what the user pastes or drops, so the initial text, set by the constructor,
  // does not pass through it.
  KeepEntryToOneLine(*entry);
  ApplyEntryMargins(*entry);
  return Place(entry, name, place, hint);
}

QPushButton* MakeButton(QWidget* client, const char* name, const QRect& place, const char* caption,
                        const char* hint) {
  return Place(new FormButton(QString::fromLatin1(caption), client), name, place, hint);
}

// Labels take their size from their caption, so only the place is given.
FormLabel* MakeLabel(QWidget* client, const char* name, QPoint place, const char* caption,
                     const char* hint) {
  // The label is constructed before its rectangle is formed, because its size is known only once
  // it has its caption.
  auto* label = new FormLabel(QString::fromLatin1(caption), client);
  return Place(label, name, QRect(place, label->size()), hint);
}

// A switch's indicator may take more room than its place allows for beside the caption,
// so a switch widens to show its whole caption instead of cutting it off.
template <typename Switch>
Switch* MakeSwitch(QWidget* client, const char* name, QRect place, const char* caption,
                   const char* hint) {
  auto* control = new Switch(QString::fromLatin1(caption), client);
  // setStyle does not take ownership, so the style is made a child of the control and is deleted
  // with it. Each switch needs its own style for that reason.
  auto* focusStyle = new VisibleFocusStyle;
  focusStyle->setParent(control);
  control->setStyle(focusStyle);
  // The size hint depends on the style, so it is read after setStyle. A place 97 wide becomes 120
  // for a hint of 120, and stays 97 for a hint of 90.
  place.setWidth(std::max(place.width(), control->sizeHint().width()));
  return Place(control, name, place, hint);
}

QLineEdit* MakeGearEntry(QWidget* client, int slot) {
  // Slots fill columns of six from top to bottom. Slot 8 gives column 1 and row 1, so its box
  // stands at x = 160, y = 176; slot 24 gives column 3 and row 5, at x = 240, y = 272.
  const int column = (slot - 1) / 6;
  const int row = (slot - 1) % 6;
  QLineEdit* entry = MakeEntry(client, QStringLiteral("g%1").arg(slot),
                               QRect(120 + 40 * column, 152 + 24 * row, 25, 21),
                               kInitialGears[slot - 1], kGearEntries[slot - 1].hint);
  KeepEntryToGearsetText(*entry);
  return entry;
}

QPlainTextEdit* MakeResultsArea(QWidget* client) {
  auto* results = new QPlainTextEdit(QStringLiteral("RESULTS"), client);
  // Long lines wrap at the area's width, as there is no scroll bar to reach them with.
  results->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  results->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Tab moves on to the next control; otherwise the area would take it as a typed character and
  // hold the keyboard focus.
  results->setTabChangesFocus(true);
  // The right and bottom edges, 8 + 393 = 401 and 304 + 209 = 513, are those of kClientExtent, so
  // a larger area needs a larger extent as well.
  return Place(results, "RESULTS", QRect(8, 304, 393, 209),
               "Cut & paste results from here for printing ");
}

}  // namespace

// The order of the calls matters: the controls must exist before they are put in tab order,
// connected or given the focus. Connecting comes after the initial states are set, so creating the
// controls runs no handler.
TINPT::TINPT(ErrorBox& errorBox, QWidget* parent) : QWidget(parent), errorBox_(errorBox) {
  setObjectName(QStringLiteral("INPT"));
  setWindowTitle(QStringLiteral("Kestrova"));
  ApplyFormLook(*this);
  CreateControls(CreateClientArea());
  SetTabOrder();
  BindHandlers();
  move(kWindowPlace);
  resize(kClientSize);
  Ldst->setFocus();
}

QWidget* TINPT::CreateClientArea() {
  auto* scroller = new QScrollArea(this);
  scroller->setFrameShape(QFrame::NoFrame);
  // Keeps the scroller itself from becoming a stop for the Tab key.
  scroller->setFocusPolicy(Qt::NoFocus);
  auto* client = new QWidget;
  // The scroll area does not resize its widget by default, so the client keeps this size and
  // scrolls in a smaller window.
  client->setFixedSize(kClientExtent);
  // The client is created without a parent; setWidget gives it to the scroll area, which deletes
  // it together with the controls placed on it.
  scroller->setWidget(client);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroller);
  return client;
}

// In the order the controls are declared, which is also their stacking order.
void TINPT::CreateControls(QWidget* client) {
  Label1 = MakeLabel(client, "Label1", {64, 49}, "Leads screw  turns per inch", nullptr);
  Ldst = MakeEntry(client, "Ldst", {16, 48, 33, 21}, kInitialLeadscrew, kNumberHint);
  Label3 = MakeLabel(client, "Label3", {208, 112}, "Max error %", kExplanationHint);
  errormax = MakeEntry(client, "errormax", {160, 112, 25, 21}, kInitialMaxError,
                       "Pitch error, 0 is perfect match");
  Label4 = MakeLabel(client, "Label4", {64, 112}, "Required TPI", nullptr);
  Reqd = MakeEntry(client, "Reqd", {16, 112, 33, 21}, kInitialRequired, kNumberHint);
  Label5 = MakeLabel(client, "Label5", {67, 144}, "", nullptr);
  for (int slot = 1; slot <= kGearsBeforeButtons; ++slot) {
    // Assigns the member the table names for this slot: slot 1 sets g1, slot 18 sets g18.
    this->*kGearEntries[slot - 1].control = MakeGearEntry(client, slot);
  }
  Bt1 = MakeButton(client, "Bt1", {296, 16, 97, 25}, "Press to calculate",
                   "Calculate each time a change is made");
  bt2 = MakeButton(client, "bt2", {296, 56, 97, 25}, "Press to stop", "Click to Quit application");
  Bt3 = MakeButton(client, "Bt3", {296, 96, 97, 25}, "Help", "Click for help notes");
  RadioButton2 = MakeSwitch<QRadioButton>(client, "RadioButton2", {16, 80, 97, 25},
                                          "Inch thread reqd.", nullptr);
  // Matches the caption Label4 starts with. Both radio buttons have the client as parent, so Qt
  // lets only one of them be checked at a time.
  RadioButton2->setChecked(true);
  RadioButton1 = MakeSwitch<QRadioButton>(client, "RadioButton1", {136, 80, 113, 25},
                                          "Metric thread reqd.", nullptr);
  Bt4 = MakeButton(client, "Bt4", {296, 136, 97, 25}, "About", "Find out more");
  CheckBox1 =
      MakeSwitch<QCheckBox>(client, "CheckBox1", {16, 8, 169, 25},
                            "Tick box for a Metric leadscrew", "Leave blank for TPI leadscew");
  Label2 =
      MakeLabel(client, "Label2", {16, 152}, "Enter number of ", "Enter gears or load a gearset");
  RESULTS = MakeResultsArea(client);
  Label6 = MakeLabel(client, "Label6", {16, 168}, "teeth on each gear", nullptr);
  KF = MakeEntry(client, "KF", {16, 240, 25, 21}, kInitialKludge, "Enter a number normally 1");
  ApplyDesktopColour(*KF);
  KFlabel = MakeLabel(client, "KFlabel", {16, 272}, "Kludge factor", kExplanationHint);
  Loadgearset = MakeButton(client, "Loadgearset", {296, 176, 97, 25}, "Load gearset",
                           "Load previously saved gearset");
  Savegearset =
      MakeButton(client, "Savegearset", {296, 216, 97, 25}, "Save gearset", "Save this gearset");
  // The remaining gears come after the buttons to keep the declared stacking order, although their
  // places continue the same grid.
  for (int slot = kGearsBeforeButtons + 1; slot <= kGearCount; ++slot) {
    this->*kGearEntries[slot - 1].control = MakeGearEntry(client, slot);
  }
}

void TINPT::SetTabOrder() {
  QList<QWidget*> order = {Ldst, errormax, Reqd};
  for (int slot = 1; slot <= kGearsBeforeButtons; ++slot) {
    order.append(this->*kGearEntries[slot - 1].control);
  }
  order.append({Bt1, bt2, Bt3, RadioButton2, RadioButton1, Bt4, CheckBox1, RESULTS, KF, Loadgearset,
                Savegearset});
  for (int slot = kGearsBeforeButtons + 1; slot <= kGearCount; ++slot) {
    order.append(this->*kGearEntries[slot - 1].control);
  }
  // setTabOrder links two controls at a time, so the pairs overlap and run from front to back:
  // Ldst to errormax, errormax to Reqd, Reqd to g1.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  // Only focus policies change with the check, so both radio buttons keep their place in the chain
  // just built.
  KeepCheckedRadioAsTabStop(*RadioButton2, *RadioButton1);
}

void TINPT::BindHandlers() {
  connect(Bt1, &QPushButton::clicked, this, &TINPT::Bt1Click);
  connect(bt2, &QPushButton::clicked, this, &TINPT::bt2Click);
  connect(Bt3, &QPushButton::clicked, this, &TINPT::Bt3Click);
  connect(Bt4, &QPushButton::clicked, this, &TINPT::Bt4Click);
  connect(Loadgearset, &QPushButton::clicked, this, &TINPT::LoadgearsetClick);
  connect(Savegearset, &QPushButton::clicked, this, &TINPT::SavegearsetClick);
  // toggled reports both ticking and clearing, and also a change made by the program, so the
  // caption follows the box in each case.
  connect(CheckBox1, &QCheckBox::toggled, this, &TINPT::CheckBox1Click);
  // A radio button's click is its becoming checked, not its being unchecked.
  connect(RadioButton1, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) RadioButton1Click();
  });
  connect(RadioButton2, &QRadioButton::toggled, this, [this](bool checked) {
    if (checked) RadioButton2Click();
  });
  connect(Label3, &FormLabel::doubleClicked, this, &TINPT::Label3DblClick);
  connect(KFlabel, &FormLabel::doubleClicked, this, &TINPT::KFlabelDblClick);
}

QLineEdit* TINPT::GearEntry(int slot) const {
  // The assertion is gone in builds with NDEBUG, where a slot outside the range would read past
  // the table; callers must keep to it.
  assert(slot >= 1 && slot <= kGearCount);
  return this->*kGearEntries[static_cast<std::size_t>(slot - 1)].control;
}

// Exceptions must not travel through Qt's event loop, so the handlers that can fail pass their
// work in here. Nothing is rolled back: whatever the action changed before it threw stays changed.
// Thrown objects of types other than the two caught here pass through.
void TINPT::ReportErrors(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    errorBox_.Show(this, RunningApplicationTitle(),
                   QString::fromStdString(ErrorBoxText(error.Message())));
  } catch (const std::exception& error) {
    errorBox_.Show(this, RunningApplicationTitle(),
                   QString::fromStdString(ErrorBoxText(error.what())));
  }
}

void TINPT::Bt1Click() {
  ReportErrors([this] {
    WindowCalcAccess access(*this);
    // Read on every press: a change of the regional setting counts from the next one.
    RunCalculation(access, SystemDecimalSeparator());
  });
}

void TINPT::bt2Click() {
  // Ends the application from inside the click, asking and saving nothing: the window
  // takes no further input (clicks already queued included) and is not asked to close,
  // and the loop ends, so that window and application are torn down in order.
  setEnabled(false);
  // exit only tells the event loop to return, so this handler still runs to its end first.
  QCoreApplication::exit(0);
}

void TINPT::Bt3Click() {
  // Replaces whatever the area holds, calculated results included.
  ReplaceLines(*RESULTS, kHelpText);
}

void TINPT::Bt4Click() {
  ReplaceLines(*RESULTS, kAboutText);
}

void TINPT::LoadgearsetClick() {
  ReportErrors([this] {
    // The callback gets slots counted from 1, as GearEntry expects. setText is not a paste, so the
    // one-line filter does not see these texts.
    LoadGearset([this](int slot, const std::string& text) {
      GearEntry(slot)->setText(QString::fromStdString(text));
    });
  });
}

void TINPT::SavegearsetClick() {
  ReportErrors([this] {
    GearsetTexts texts;
    for (int slot = 1; slot <= kGearCount; ++slot) {
      // Texts are taken as they stand in the boxes, without a check here; slot 1 goes to index 0.
      texts[slot - 1] = GearEntry(slot)->text().toStdString();
    }
    SaveGearset(texts);
  });
}

void TINPT::CheckBox1Click() {
  // Only the caption changes; the number in Ldst is not converted between the two units.
  if (CheckBox1->isChecked()) {
    Label1->SetCaption(QStringLiteral("Leadscrew pitch in mm"));
  } else {
    Label1->SetCaption(QStringLiteral("Leadscew turns per inch"));
  }
}

void TINPT::RadioButton1Click() {
  // The slot is public and may be called without the signal, so it checks the button's state
  // itself. The number in Reqd stays as entered.
  if (RadioButton1->isChecked()) Label4->SetCaption(QStringLiteral("Reqd. pitch mm"));
}

void TINPT::RadioButton2Click() {
  if (RadioButton2->isChecked()) Label4->SetCaption(QStringLiteral("Required TPI"));
}

void TINPT::Label3DblClick() {
  ReplaceLines(*RESULTS, kMaxErrorText);
}

void TINPT::KFlabelDblClick() {
  ReplaceLines(*RESULTS, kKludgeFactorText);
}

}  // namespace kestrova

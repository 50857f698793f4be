// kestrova-calc: one calculation from entry texts, its result lines on standard output; or
// the check of one train; or the gearbox a plate shows.
#include <iostream>
#include <string>
#include <vector>

#include "calc/gear_search.h"
#include "chart/tolerance_classes.h"
#include "cli/command_line.h"
#include "cli/diagnostics.h"
#include "cli/infer_gearbox.h"
#include "cli/lathe_setup.h"
#include "cli/pair_train_list.h"
#include "cli/stream_window.h"
#include "cli/train_check.h"
#include "platform/decimal_separator.h"
#include "platform/exception.h"

namespace {

constexpr std::string_view kProgram = "kestrova-calc";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Trains of one pair alone, or of up to three, which the window does not list: the best
// of them in lines of their own.
void ListPairTrains(const kestrova::LatheSetUp& setUp, const kestrova::EntryTexts& entries) {
  const char separator = kestrova::SystemDecimalSeparator();
  kestrova::ReadFigureLathe(setUp, separator);
  kestrova::RequiredThread thread;
  const kestrova::Lathe lathe =
      kestrova::ReadLathe(kestrova::EntryTextsSource(entries), separator, &thread);
  for (const kestrova::GearTrain& train :
       kestrova::ListedPairTrains(lathe, thread, setUp.Pairs())) {
    std::cout << kestrova::PairTrainLine(train, thread.metric, separator);
  }
}

int Calculate(const kestrova::CommandLine& command) {
  try {
    const kestrova::LatheSetUp setUp = kestrova::SetUpLathe(command.lathe);
    kestrova::EntryTexts entries = setUp.entries;
    entries.required = command.thread;
    entries.metricThread = command.metricThread;
    if (setUp.Pairs() != kestrova::kDefaultPairs) {
      ListPairTrains(setUp, entries);
      return 0;
    }
    kestrova::StreamWindow window(entries, std::cout);
    kestrova::RunCalculation(window, kestrova::SystemDecimalSeparator());
    return 0;
  } catch (const kestrova::Exception& error) {
    // Lines already listed go out before the message, as the window keeps them.
    std::cout.flush();
    kestrova::ReportError(std::cerr, kProgram, kestrova::ErrorBoxText(error.InWords()));
    return kExitFailure;
  }
}

int Check(const kestrova::CommandLine& command) {
  try {
    const char separator = kestrova::SystemDecimalSeparator();
    const kestrova::LatheSetUp setUp = kestrova::SetUpLathe(command.lathe);
    const kestrova::ExactRatio box = kestrova::CheckedBoxRatio(setUp.gearbox, command.levers);
    kestrova::Lathe lathe = kestrova::ReadFigureLathe(setUp, separator);
    lathe.leadTpi = kestrova::BoxedLeadTpi(lathe.leadTpi, box);
    const kestrova::chart::ToleranceSettings tolerance = kestrova::chart::WithClasses(
        {}, {.metric = {}, .unified = {}, .leadSharePercent = command.leadSharePercent},
        setUp.tolerance, command.lathe.machinePath.value_or(""));
    if (command.levers) {
      std::cout << "Gearbox " << *command.levers << ": ratio " << kestrova::RatioText(box) << '\n';
    }
    std::cout << kestrova::CheckTrain(lathe, setUp.geometry, command.checkTeeth, separator,
                                      tolerance);
    if (command.starts > 1) {
      std::cout << kestrova::StartsCheckLine(lathe, setUp.entries.kludge, command.checkTeeth,
                                             command.starts, separator);
    }
    if (setUp.dial) {
      std::cout << kestrova::DialCheckLine(*setUp.dial, setUp.entries.kludge, command.checkTeeth,
                                           box);
    }
    return 0;
  } catch (const kestrova::Exception& error) {
    kestrova::ReportError(std::cerr, kProgram, kestrova::ErrorBoxText(error.InWords()));
    return kExitFailure;
  }
}

int InferGearbox(const kestrova::CommandLine& command) {
  try {
    std::cout << kestrova::InferGearboxTable(command.lathe, command.platePath, command.plateLevers);
    return 0;
  } catch (const kestrova::Exception& error) {
    kestrova::ReportError(std::cerr, kProgram, kestrova::ErrorBoxText(error.InWords()));
    return kExitFailure;
  }
}

int Run(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  kestrova::UseCheckedStandardOutput();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  kestrova::CommandLine command;
  try {
    command = kestrova::ParseCommandLine(arguments);
  } catch (const kestrova::UsageError& error) {
    kestrova::ReportError(std::cerr, kProgram, error.reason);
    std::cerr << '\n' << kestrova::UsageText();
    return kExitUsage;
  }
  switch (command.action) {
    case kestrova::CommandLine::Action::kHelp:
      std::cout << kestrova::UsageText();
      return kestrova::FinishStandardOutput(kProgram, 0);
    case kestrova::CommandLine::Action::kVersion:
      std::cout << kProgram << ' ' << KESTROVA_VERSION << '\n';
      return kestrova::FinishStandardOutput(kProgram, 0);
    case kestrova::CommandLine::Action::kCheck:
      return kestrova::FinishStandardOutput(kProgram, Check(command));
    case kestrova::CommandLine::Action::kInferGearbox:
      return kestrova::FinishStandardOutput(kProgram, InferGearbox(command));
    case kestrova::CommandLine::Action::kCalculate:
      break;
  }
  return kestrova::FinishStandardOutput(kProgram, Calculate(command));
}

}  // namespace

int main(int argc, char** argv) {
  return kestrova::RunReportingOutOfMemory(kProgram, Run, argc, argv);
}

// One whole calculation, from the entry texts and switches to the lines of the results area
// or a message. Input: lines split at "\n" (an entry box holds no line break). The first
// line's first character carries the switches in its low bits: 1 metric leadscrew, 2
// metric thread, 4 "," as separator, 8 the same calculation again over every step of the
// search, which must give the very same lines and failure as the pair search the
// calculation takes whenever no step can fault. The next lines are the texts
// of Ldst, Reqd, KF, errormax and g1 to g24; entries the input does not reach keep the
// window's initial texts.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_inputs.h"
#include "calc/errors.h"
#include "calc/gear_search.h"
#include "calc/search_steps.h"
#include "calc/train_lister.h"
#include "fuzz/require.h"
#include "fuzz/result_line_shapes.h"
#include "tests/support/fake_window.h"

namespace kestrova::fuzz {
namespace {

using testing::FakeWindow;

constexpr std::string_view kNoMatches = "No matches found, run again with a bigger allowable error";
constexpr std::string_view kBlank = " ";
constexpr std::string_view kTryAgain = " TRY AGAIN WITH A SMALLER ALLOWABLE ERROR";

struct Outcome {
  std::vector<std::string> lines;
  std::string message;  // empty when the calculation ended normally
};

// The entry texts in the order the input lines fill them: the decimal entries, then the
// gear boxes.
std::vector<std::string*> EntriesInInputOrder(EntryTexts& entries) {
  std::vector<std::string*> texts = {&entries.leadscrew, &entries.required, &entries.kludge,
                                     &entries.maxError};
  for (std::string& gear : entries.gears) texts.push_back(&gear);
  return texts;
}

FakeWindow WindowFrom(std::string_view input, unsigned switches) {
  FakeWindow window;
  window.entries.metricLeadscrew = switches & 1;
  window.entries.metricThread = switches & 2;
  for (std::string* text : EntriesInInputOrder(window.entries)) {
    const std::size_t end = input.find('\n');
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
    *text = input.substr(0, input.find('\n'));
  }
  return window;
}

template <typename Calculate>
Outcome Run(FakeWindow window, Calculate calculate) {
  Outcome outcome;
  try {
    calculate(window);
  } catch (const EConvertError& error) {
    outcome.message = error.Message();
  } catch (const EMathError& error) {
    outcome.message = error.Message();
  }
  outcome.lines = window.lines;
  return outcome;
}

bool NamesAnEntry(const FakeWindow& window, const std::string& message) {
  const auto names = [&message](const std::string& text, std::string_view kind) {
    return message == "'" + text + "' is not a valid " + std::string(kind) + " value";
  };
  const EntryTexts& entries = window.entries;
  for (const std::string* text :
       {&entries.leadscrew, &entries.required, &entries.kludge, &entries.maxError}) {
    if (names(*text, "floating point")) return true;
  }
  return std::ranges::any_of(entries.gears,
                             [&](const std::string& text) { return names(text, "integer"); });
}

void CheckOutcome(const FakeWindow& window, const Outcome& outcome, char separator) {
  const std::vector<std::string>& lines = outcome.lines;
  const std::string& message = outcome.message;
  Require(message.empty() || message == "Floating point division by zero" ||
              message == "Invalid floating point operation" ||
              message == "Floating point overflow" || NamesAnEntry(window, message),
          "a calculation ends with lines or one of the known messages");
  if (lines == window.lines) {
    Require(!message.empty(), "a calculation that ends normally has emptied the results area");
    return;
  }
  const std::string_view unit = window.entries.metricThread ? kMetricUnitLabel : kInchUnitLabel;
  std::size_t trains = lines.size();
  if (message.empty() && !lines.empty() && lines.back() == kNoMatches) {
    trains -= 1;
  } else if (message.empty() && lines.size() >= 2 && lines.back() == kTryAgain) {
    Require(lines[lines.size() - 2] == kBlank, "the advice to try again follows a blank line");
    trains -= 2;
  }
  std::size_t compounds = 0;
  for (std::size_t n = 0; n < trains; ++n) {
    Require(lines[n].size() <= 80, "a line has at most 80 characters");
    const bool compound = IsCompoundLine(lines[n], unit, separator);
    Require(compound || IsSimpleLine(lines[n], unit, separator),
            "a line is a compound or a simple train's line");
    compounds += compound;
  }
  if (lines.size() > trains && lines.back() == kNoMatches) {
    Require(compounds == 0, "no match is advised only when no compound train is listed");
  }
  if (message.empty()) {
    Require((compounds > 11) == (lines.size() > trains && lines.back() == kTryAgain),
            "twelve compound trains or more, and only those, end with the advice to try again");
  }
}

// The same calculation with every one of the 24^4 steps computed.
void CalculateEveryStep(FakeWindow& window, char separator) {
  const CalcInputs inputs = ReadCalcInputs(window, separator);
  TrainLister lister(inputs, window, separator);
  SearchEveryStep(inputs, lister);
  lister.ListClosingLines();
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  using namespace kestrova::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned switches = size > 0 && data[0] != '\n' ? data[0] : 0;
  const char separator = switches & 4 ? ',' : '.';
  const FakeWindow window = WindowFrom(input, switches);

  const Outcome outcome = Run(window, [&](FakeWindow& w) { RunCalculation(w, separator); });
  CheckOutcome(window, outcome, separator);
  if (switches & 8) {
    const Outcome everyStep = Run(window, [&](FakeWindow& w) { CalculateEveryStep(w, separator); });
    Require(everyStep.lines == outcome.lines && everyStep.message == outcome.message,
            "the pair search lists the lines and ends with the failure of the every-step walk");
  }
  return 0;
}

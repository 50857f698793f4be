#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "calc/calc_inputs.h"
#include "calc/calc_window.h"
#include "calc/thread_texts.h"

namespace kestrova {

// Writes the lines of one search and keeps the memories that hold back repeats: a compound
// train whose signature matches one of the last four listed, and a simple train whose
// driven gear matches that of the last simple train listed.
class TrainLister {
 public:
  TrainLister(const CalcInputs& inputs, ResultsArea& results, char decimalSeparator);

  // A compound train with this signature is not listed, whatever its error. Inline, as
  // are the two tests below: a search asks them for thousands of trains.
  bool HoldsBack(std::int32_t signature) const {
    return std::find(recentSignatures_.begin(), recentSignatures_.end(), signature) !=
           recentSignatures_.end();
  }
  bool CompoundWanted(double error, std::int32_t signature) const {
    return error < inputs_.lathe.maxErrorPercent && !HoldsBack(signature);
  }
  bool SimpleWanted(double error, std::int32_t driven, std::int32_t driver) const {
    return error < inputs_.lathe.maxErrorPercent && driven != lastSimpleDriven_ && driven != driver;
  }

  void ListCompound(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, double tpi,
                    double error, std::int32_t signature);
  void ListSimple(std::int32_t a, std::int32_t d, double tpi, double error);
  // The advice that follows the last train.
  void ListClosingLines();

 private:
  const CalcInputs& inputs_;
  ResultsArea& results_;
  ThreadTexts threadTexts_;
  std::int32_t compoundCount_ = 0;
  std::int32_t lastSimpleDriven_ = 0;
  std::array<std::int32_t, 4> recentSignatures_{1, 1, 1, 1};  // newest first
};

}  // namespace kestrova

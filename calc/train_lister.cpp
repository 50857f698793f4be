#include "calc/train_lister.h"

#include <algorithm>
#include <array>
#include <string>

#include "calc/extended_arithmetic.h"
#include "calc/number_writer.h"
#include "calc/result_line.h"

namespace kestrova {

namespace {

// A teeth count in plain decimal, without a heap allocation.
class TeethText {
 public:
  explicit TeethText(std::int32_t teeth) { text_ = writer_.Integer(teeth); }
  TeethText(const TeethText&) = delete;
  TeethText& operator=(const TeethText&) = delete;
  operator std::string_view() const { return text_; }

 private:
  NumberWriter writer_;
  std::string_view text_;
};

}  // namespace

TrainLister::TrainLister(const CalcInputs& inputs, ResultsArea& results, char decimalSeparator)
    : inputs_(inputs), results_(results), threadTexts_(inputs, decimalSeparator) {}

void TrainLister::ListCompound(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                               double tpi, double error, std::int32_t signature) {
  const ThreadTexts::Texts texts = threadTexts_.For(tpi, error);
  results_.Append(ResultLine({"Driven gears  ", TeethText(a), "  ", TeethText(b),
                              "  Driver gears  ", TeethText(c), "  ", TeethText(d),
                              inputs_.unitLabel, texts.value, "    error %  ", texts.error}));
  ++compoundCount_;
  std::copy_backward(recentSignatures_.begin(), recentSignatures_.end() - 1,
                     recentSignatures_.end());
  recentSignatures_.front() = signature;
}

void TrainLister::ListSimple(std::int32_t a, std::int32_t d, double tpi, double error) {
  const ThreadTexts::Texts texts = threadTexts_.For(tpi, error);
  results_.Append(
      ResultLine({"Driven gear  ", TeethText(a), "   Driver gear  ", TeethText(d),
                  inputs_.unitLabel, texts.value, "    error %  ", texts.error, "  (Simple)"}));
  lastSimpleDriven_ = a;
}

void TrainLister::ListClosingLines() {
  if (compoundCount_ == 0 && inputs_.lathe.maxErrorPercent < kNoMatchAdviceLimit) {
    results_.Append("No matches found, run again with a bigger allowable error");
  }
  if (compoundCount_ > 11) {
    results_.Append(" ");
    results_.Append(" TRY AGAIN WITH A SMALLER ALLOWABLE ERROR");
  }
}

}  // namespace kestrova

// The decimal conversion of the leadscrew, thread, kludge factor and maximum error entries.
// Input: a first byte "," for the comma separator (anything else gives "."), then the
// entry's text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/errors.h"
#include "calc/number_text.h"
#include "fuzz/c_number.h"
#include "fuzz/require.h"

namespace kestrova::fuzz {
namespace {

// The accepted texts as a state machine, written apart from the conversion so that the two
// can be held against each other. "Done" states may end the text.
enum class State {
  kLeadingSpaces,
  kSign,
  kIntegerDigits,   // done
  kFraction,        // done: after the separator, with or without digits before it
  kExponentMark,    // done: "1E" reads as 1
  kExponentSign,    // done
  kExponentDigits,  // done
  kTrailingSpaces,  // done
  kRejected,
};

State Next(State state, char c, char separator) {
  const bool digit = c >= '0' && c <= '9';
  const bool sign = c == '+' || c == '-';
  const bool space = c == ' ';
  const bool mark = c == 'E' || c == 'e';
  const bool point = c == separator;
  using enum State;
  switch (state) {
    case kLeadingSpaces:
      return space   ? kLeadingSpaces
             : sign  ? kSign
             : digit ? kIntegerDigits
             : point ? kFraction
                     : kRejected;
    case kSign:
      return digit ? kIntegerDigits : point ? kFraction : kRejected;
    case kIntegerDigits:
      return digit   ? kIntegerDigits
             : point ? kFraction
             : mark  ? kExponentMark
             : space ? kTrailingSpaces
                     : kRejected;
    case kFraction:
      return digit ? kFraction : mark ? kExponentMark : space ? kTrailingSpaces : kRejected;
    case kExponentMark:
      return sign ? kExponentSign : digit ? kExponentDigits : space ? kTrailingSpaces : kRejected;
    case kExponentSign:
    case kExponentDigits:
      return digit ? kExponentDigits : space ? kTrailingSpaces : kRejected;
    case kTrailingSpaces:
      return space ? kTrailingSpaces : kRejected;
    case kRejected:
      break;
  }
  return kRejected;
}

bool MatchesGrammar(std::string_view text, char separator) {
  State state = State::kLeadingSpaces;
  int exponent = 0;
  for (const char c : text) {
    state = Next(state, c, separator);
    if (state == State::kRejected) return false;
    if (state == State::kExponentDigits) {
      // A digit is read only while the exponent so far is below 500; one left unread
      // cannot be anything else, so the text is rejected.
      if (exponent >= 500) return false;
      exponent = exponent * 10 + (c - '0');
    }
  }
  return state != State::kLeadingSpaces && state != State::kSign;
}

// The text as the C library reads it: "." for the separator, the spaces around dropped
// (the grammar allows no others).
std::string CForm(std::string_view text, char separator) {
  std::string c;
  for (const char ch : text) {
    if (ch != ' ') c += ch == separator ? '.' : ch;
  }
  return c;
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  using namespace kestrova::fuzz;
  if (size == 0) return 0;
  const char separator = data[0] == ',' ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  bool expectAccepted = MatchesGrammar(text, separator);
  long double expected = 0;
  if (expectAccepted) {
    expected = CStrtold(CForm(text, separator));
    expectAccepted = !std::isinf(expected);  // beyond the extended range
  }
  try {
    const long double value = TextToDecimal(text, separator);
    Require(expectAccepted, "only texts of the grammar within range are accepted");
    Require(value == expected, "an accepted text reads as strtold reads it");
  } catch (const EConvertError& error) {
    Require(!expectAccepted, "every text of the grammar within range is accepted");
    Require(error.Message() == "'" + std::string(text) + "' is not a valid floating point value",
            "the message names the whole text");
  }
  return 0;
}

// The --threads list of kestrova-chart. Whatever the text, it is read or rejected with a
// message; every thread read has a plain decimal pitch above zero.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chart/thread_list.h"
#include "fuzz/require.h"

namespace kestrova::fuzz {
namespace {

bool IsPlainPositiveDecimal(std::string_view pitch) {
  bool point = false;
  bool nonZero = false;
  for (const char c : pitch) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      nonZero = nonZero || c != '0';
    } else {
      return false;
    }
  }
  return nonZero && !pitch.starts_with('.') && !pitch.ends_with('.');
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrova::fuzz::Require;
  const std::string_view list(reinterpret_cast<const char*>(data), size);
  try {
    for (const auto& thread : kestrova::chart::ParseThreadList(list)) {
      Require(kestrova::fuzz::IsPlainPositiveDecimal(thread.pitch),
              "a thread read has a plain decimal pitch above zero");
    }
  } catch (const kestrova::chart::ThreadListError& error) {
    Require(!error.reason.empty(), "a rejected list says why");
  }
  return 0;
}

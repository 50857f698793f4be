#include "platform/chart_date.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <system_error>

namespace kestrova {

namespace {

// The latest time strftime still writes with a four-digit year: 9999-12-31 23:59:59 UTC.
constexpr long long kLastSaneTime = 253402300799;

}  // namespace

std::string ChartDate(std::string& warning) {
  std::time_t now = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    const std::string_view text(epoch);
    long long seconds = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error == std::errc() && end == text.data() + text.size() && seconds >= 0 &&
        seconds <= kLastSaneTime) {
      now = static_cast<std::time_t>(seconds);
    } else {
      warning = "warning: SOURCE_DATE_EPOCH '" + std::string(text) +
                "' is not a number of seconds since 1970; using today";
    }
  }
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

}  // namespace kestrova

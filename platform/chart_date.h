#pragma once

#include <string>

namespace kestrova {

// Today's date in UTC as YYYY-MM-DD, or that of SOURCE_DATE_EPOCH so that a build or a
// test can make the same file twice. A SOURCE_DATE_EPOCH that is not a sane count of
// seconds since 1970 is ignored, as reproducible-build tools do, rather than dating the
// chart 1970: `warning` then says so (it is left alone otherwise).
std::string ChartDate(std::string& warning);

}  // namespace kestrova

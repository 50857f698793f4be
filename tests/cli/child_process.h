#pragma once

#include <string>
#include <vector>

namespace kestrova::testing {

// An environment whose locale variables give the decimal point ".".
inline const std::vector<std::string> kPlainLocale = {"LC_ALL=C", "LC_NUMERIC=", "LANG="};

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program with the given arguments and extra environment entries ("NAME=value",
// replacing any inherited NAME), and collects what it wrote to stdout and stderr.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

}  // namespace kestrova::testing

#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/escaped_text.h"

namespace kestrova {

// "PROGRAM: MESSAGE" on one line of err, with the message escaped.
void ReportError(std::ostream& err, std::string_view program, std::string_view message);

// Reports "PROGRAM: out of memory" on standard error and returns 1. It allocates nothing,
// since it is called when allocation has just failed.
int ReportOutOfMemory(std::string_view program);

// Runs a program's body; if memory runs out, flushes what was written and reports it
// instead of aborting with an uncaught exception.
int RunReportingOutOfMemory(std::string_view program, int (*body)(int, char**), int argc,
                            char** argv);

// Sends std::cout straight to standard output through a buffer that keeps the reason of
// the first failed write: a stream only says that it failed, and by the time the program
// ends, errno tells nothing about a write that failed long before. Output after a failed
// write is dropped, so that what does reach the file is never missing a piece in the
// middle. Call it first thing in main, after std::ios::sync_with_stdio.
void UseCheckedStandardOutput();

// Flushes standard output and returns status, or reports "PROGRAM: write error: REASON"
// and returns 1 when anything written to standard output was lost, as the GNU tools do.
int FinishStandardOutput(std::string_view program, int status);

}  // namespace kestrova

#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace kestrova {

// Control characters as escapes, so that a message can never drive the terminal: C0 (0
// to 31) and 127 as "\x1b" or "\r", the C1 controls U+0080 to U+009F of UTF-8 text as
// "\u009b", and a byte 0x80 to 0x9F that is not part of UTF-8 as "\x9b". Every other
// byte stays as it is.
std::string EscapeControlCharacters(std::string_view text);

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

/*
 * Writes each appended line to the stream with a newline, without flushing it.
 */
#include "cli/stream_window.h"

#include <utility>

namespace kestrova {

StreamWindow::StreamWindow(EntryTexts entries, std::ostream& out)
    : entries_(std::move(entries)), out_(out) {}

void StreamWindow::Append(std::string_view line) {
  out_ << line << '\n';
}

}  // namespace kestrova

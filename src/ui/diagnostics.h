// Standard error for the game's one-line diagnostics. A line that cannot be written (a
// pipe whose reader has gone, a full disk) is one lost line: the stream stays good, so
// the lines after it are still tried, and nothing else of the game depends on it.
#pragma once

#include <streambuf>

namespace ui {

// Writes straight to a file descriptor it does not own, holding nothing back.
class DiagnosticsBuffer final : public std::streambuf {
 public:
  explicit DiagnosticsBuffer(int fd) : fd_(fd) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  int fd_;
};

// Points std::cerr at file descriptor 2 through a DiagnosticsBuffer for the rest of the
// program. Called once, before any thread writes to std::cerr.
void KeepDiagnosticsGoing();

}  // namespace ui

#include "ui/diagnostics.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>

namespace ui {

std::streambuf::int_type DiagnosticsBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

std::streamsize DiagnosticsBuffer::xsputn(const char* s, std::streamsize n) {
  std::streamsize written = 0;
  while (written < n) {
    const ssize_t k = ::write(fd_, s + written, static_cast<std::size_t>(n - written));
    if (k > 0) {
      written += k;
    } else if (k < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the rest of the line is lost, and only that
    }
  }
  // Reported as written: a stream told otherwise would refuse every later line.
  return n;
}

void KeepDiagnosticsGoing() {
  // std::cerr is flushed once more after every static of ours is gone: it gets its own
  // buffer back first.
  static struct Held {
    DiagnosticsBuffer buffer{STDERR_FILENO};
    std::streambuf* before = std::cerr.rdbuf();
    ~Held() { std::cerr.rdbuf(before); }
  } held;
  std::cerr.rdbuf(&held.buffer);
  std::cerr.clear();
}

}  // namespace ui

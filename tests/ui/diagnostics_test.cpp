// The game's diagnostic lines on standard error: one that cannot be written is lost on
// its own, and standard error takes the lines after it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>

#include "ui/diagnostics.h"

namespace {

// Standard error of the process pointed at a pipe, as a launcher that reads it sets it;
// both are given back at the end of the scope.
class StandardErrorIntoAPipe {
 public:
  StandardErrorIntoAPipe() {
    EXPECT_EQ(::pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(ends_[1], STDERR_FILENO);
    oldBuffer_ = std::cerr.rdbuf();
    oldPipeAction_ = std::signal(SIGPIPE, SIG_IGN);
  }
  ~StandardErrorIntoAPipe() {
    std::cerr.rdbuf(oldBuffer_);
    std::cerr.clear();
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::signal(SIGPIPE, oldPipeAction_);
    for (int end : ends_) {
      if (end >= 0) ::close(end);
    }
  }
  // Fills the pipe until a write would block, as a reader that has stopped reading leaves it.
  void Fill() {
    const std::string block(4096, 'x');
    while (::write(ends_[1], block.data(), block.size()) > 0) {
    }
    while (::write(ends_[1], "x", 1) > 0) {
    }
  }
  // What waits in the pipe, read out.
  std::string Drain() {
    std::string got;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(ends_[0], buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }
  void CloseReader() {
    ::close(ends_[0]);
    ends_[0] = -1;
  }

 private:
  int ends_[2] = {-1, -1};
  int saved_ = -1;
  std::streambuf* oldBuffer_ = nullptr;
  void (*oldPipeAction_)(int) = SIG_DFL;
};

TEST(Diagnostics, ALineStandardErrorCannotTakeIsLostAloneAndTheNextLinesAreWritten) {
  StandardErrorIntoAPipe pipe;
  ui::KeepDiagnosticsGoing();
  std::cerr << "jukugo-rakka: a first line\n";
  EXPECT_EQ(pipe.Drain(), "jukugo-rakka: a first line\n");

  pipe.Fill();
  std::cerr << "jukugo-rakka: a line into a full pipe " << 42 << "\n";
  EXPECT_TRUE(std::cerr.good()) << "a lost line left standard error refusing every later one";
  pipe.Drain();
  std::cerr << "jukugo-rakka: the next line " << 43 << "\n";
  EXPECT_EQ(pipe.Drain(), "jukugo-rakka: the next line 43\n");

  pipe.CloseReader();
  std::cerr << "jukugo-rakka: a line nobody reads\n";
  EXPECT_TRUE(std::cerr.good());
}

}  // namespace

// The program's command line: none starts the game, and so do Qt's standard options
// (-style fusion, -platform wayland, ...), which Qt itself reads; --help and --version
// answer on standard output and stop before any window or display is touched, so that a
// packager or a player at a terminal can ask without a desktop.
#pragma once

#include <string>

namespace app {

struct CommandLineAnswer {
  bool startGame = true;
  // When the game does not start: what goes to standard output and standard error,
  // and the program's exit status after them.
  std::string out;
  std::string err;
  int exitStatus = 0;
};

// Exit status of a command line the program does not understand, as shells and
// getopt-style tools use it.
inline constexpr int kUsageExit = 2;

// `argv` as main() receives it; argv[0] is the program's own path and is not read.
CommandLineAnswer ReadCommandLine(int argc, const char* const* argv);

}  // namespace app

// The game's entry point.
#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "app/command_line.h"
#include "qt/qt_platform.h"
#include "qt/run_game.h"
#include "ui/diagnostics.h"

namespace {

// Reading the font configuration and caches takes some milliseconds that the first
// label's measure would otherwise wait for; on a second core it is done while Qt
// connects to the display, and it is joined before anything draws text, so the one
// configuration is built by it alone. fontconfig reads the environment without a lock,
// and while it connects Qt removes the desktop's start-up token from the environment:
// with a token there, the configuration is read on the first measure as before.
std::thread StartFontSetUp() {
  for (const char* token : {"DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN"}) {
    if (std::getenv(token) != nullptr) return {};
  }
  try {
    return std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    return {};  // no thread to spare: the first measure reads it
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt is started: --help and --version need no display. Qt's own
  // options stay in argv for QApplication, which reads them.
  const app::CommandLineAnswer command = app::ReadCommandLine(argc, argv);
  if (!command.startGame) {
    std::fputs(command.out.c_str(), stdout);
    std::fputs(command.err.c_str(), stderr);
    // Help that could not be written (a full disk) is a failure the caller should see.
    if (std::fflush(stdout) != 0 && command.exitStatus == 0) return 1;
    return command.exitStatus;
  }
  // A file-size limit then fails a save like a full disk does, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // A standard error whose reader has gone (a launcher that closed its pipe) costs the
  // line being written, never the game and the answers and scores it still has to write.
  std::signal(SIGPIPE, SIG_IGN);
  ui::KeepDiagnosticsGoing();
  std::thread fontSetUp = StartFontSetUp();
  QApplication app(argc, argv);
  if (fontSetUp.joinable()) fontSetUp.join();
  qtfront::QtPlatform platform;
  // Every file of the game is found beside the program; without its folder nothing
  // would be, and a guess could read or write somewhere else entirely.
  if (platform.ExeName().empty()) {
    std::cerr << "jukugo-rakka: cannot find the program's own folder (is /proc mounted?)\n";
    QMessageBox::critical(nullptr, QStringLiteral("熟語落下"),
                          QStringLiteral("ゲームのフォルダーが見つからないため、起動できません。"));
    return 1;
  }
  return qtfront::RunGame(platform);
}

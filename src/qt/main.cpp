// The game's entry point.
#include <QApplication>
#include <QMessageBox>
#include <iostream>

#include <csignal>
#include <thread>

#include <fontconfig/fontconfig.h>

#include "qt/qt_platform.h"
#include "qt/run_game.h"

int main(int argc, char** argv) {
  // A file-size limit then fails a save like a full disk does, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  // Reading the font configuration and caches takes some milliseconds that the first
  // label's measure would otherwise wait for; on a second core it is done while Qt
  // connects to the display. fontconfig keeps one configuration for the process, made
  // once whichever thread asks first. The thread ends long before the game does.
  std::jthread fontSetUp([] { FcInit(); });
  QApplication app(argc, argv);
  qtfront::QtPlatform platform;
  // Every file of the game is found beside the program; without its folder nothing
  // would be, and a guess could read or write somewhere else entirely.
  if (platform.ExeName().empty()) {
    std::cerr << "jukugo-rakka: cannot find the program's own folder (is /proc mounted?)\n";
    QMessageBox::critical(nullptr, QStringLiteral("熟語落下"),
                          QStringLiteral("プログラムのフォルダが見つからないため、起動できません。"));
    return 1;
  }
  return qtfront::RunGame(platform);
}

// The game's entry point.
#include <QApplication>

#include <csignal>

#include "qt/qt_platform.h"
#include "qt/run_game.h"

int main(int argc, char** argv) {
  // A file-size limit then fails a save like a full disk does, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication app(argc, argv);
  qtfront::QtPlatform platform;
  return qtfront::RunGame(platform);
}

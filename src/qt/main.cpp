// The game's entry point.
#include <QApplication>

#include "qt/qt_platform.h"
#include "qt/run_game.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qtfront::QtPlatform platform;
  return qtfront::RunGame(platform);
}

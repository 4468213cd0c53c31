// The game's deterministic twin for the end-to-end suite: the same program in every
// way, except that its first draw of a question takes the last entry of the pool, which
// is the player's added question when there is one. Only the tests build and run it.
#include <QApplication>

#include <csignal>

#include "qt/qt_platform.h"
#include "qt/run_game.h"

namespace {

class FirstDrawIsTheLast final : public qtfront::QtPlatform {
 public:
  int Random(int n) override {
    // The only draw over more than 150 entries is the question draw.
    if (!drawn_ && n > 150) {
      drawn_ = true;
      return n - 1;
    }
    return QtPlatform::Random(n);
  }

 private:
  bool drawn_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // as the game itself does
  QApplication app(argc, argv);
  FirstDrawIsTheLast platform;
  return qtfront::RunGame(platform);
}

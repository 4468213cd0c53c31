// The game in its real window with its real sounds, playing by itself: every question is
// a bonus question, whose start plays a sound, and each landing plays another. For every
// sound the game asks for it prints the steady-clock time of the event that asked: the
// click, or the start of the frame tick that landed the block. A separate program, so
// that the shipped game carries no measuring switch of any kind.
// Usage: sound_events QUESTIONS [GAP_MS]   (DISPLAY set; run from a program folder)
// The first click comes as soon as the title has ended, as early as a player's could;
// each later one GAP_MS after the landing sound was asked for.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/form1.h"
#include "qt/game_window.h"
#include "qt/run_game.h"
#include "qt/qt_platform.h"

namespace {

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class EventLog final : public qtfront::QtPlatform {
 public:
  double eventMs = 0;

  int Random(int n) override {
    if (n == 20) return 0;  // the one-in-twenty draw of the bonus block
    return QtPlatform::Random(n);
  }
  void PlaySound(const std::string& path) override {
    std::printf("sound=%s event_ms=%.3f\n", path.substr(path.rfind('/') + 1).c_str(), eventMs);
    std::fflush(stdout);
    QtPlatform::PlaySound(path);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int questions = argc > 1 ? std::atoi(argv[1]) : 3;
  const int gapMs = argc > 2 ? std::atoi(argv[2]) : 1500;

  EventLog platform;
  TForm1 form(platform);
  qtfront::GameWindow window(form);
  qtfront::OpenGameWindow(platform, form, window);

  int landed = 0;
  auto click = [&] {
    platform.eventMs = NowMs();
    form.MouseDown(ui::MouseButton::Left, 400, 250);
    window.Sync();
  };
  const auto step = form.Timer1.OnTimer;
  form.Timer1.OnTimer = [&] {
    const bool title = form.TitleMode;
    platform.eventMs = NowMs();
    step();
    if (title && !form.TitleMode) {
      QTimer::singleShot(0, click);
    } else if (!title && !form.Timer1.Enabled()) {
      if (++landed < questions) {
        QTimer::singleShot(gapMs, click);
      } else {
        // Leaves without closing the window, which would ask to save.
        QTimer::singleShot(gapMs, [] { QCoreApplication::exit(0); });
      }
    }
  };
  return QApplication::exec();
}

// Whole-process figures of play in the real window: blocks fall one question after the
// other at a forced frame interval, and the process reports its CPU use and how evenly
// the frame timer ticked. A separate program, so that the shipped game carries no
// measuring switch of any kind.
// Usage: falling_cpu INTERVAL_MS TICKS   (DISPLAY must be set)
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/form1.h"
#include "qt/game_window.h"
#include "qt/run_game.h"
#include "qt/qt_platform.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const unsigned interval = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 27;
  const std::size_t wanted = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 1000;

  qtfront::QtPlatform platform;
  TForm1 form(platform);
  qtfront::GameWindow window(form);
  qtfront::OpenGameWindow(platform, form, window);

  using Clock = std::chrono::steady_clock;
  std::vector<double> periods;  // ms between two ticks of one question
  Clock::time_point last{};
  bool fresh = true;
  double cpuStart = 0;
  Clock::time_point wallStart{};

  // Starts the next question as soon as one is resolved, always at the forced interval.
  auto nextQuestion = [&] {
    if (wallStart == Clock::time_point{}) {
      wallStart = Clock::now();
      cpuStart = CpuSeconds();
    }
    form.MouseDown(ui::MouseButton::Left, 400, 250);
    form.Timer1.SetInterval(interval);
    fresh = true;
    window.Sync();
  };
  const auto play = form.Timer1.OnTimer;
  form.Timer1.OnTimer = [&] {
    const auto now = Clock::now();
    if (!fresh) periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    fresh = false;
    last = now;
    play();
    if (periods.size() >= wanted) {
      // Leaves the event loop without closing the window, which would ask to save.
      QCoreApplication::exit(0);
    } else if (!form.Timer1.Enabled()) {
      QTimer::singleShot(0, nextQuestion);
    }
  };
  QTimer::singleShot(0, nextQuestion);
  QApplication::exec();

  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  const double cpu = CpuSeconds() - cpuStart;
  std::vector<double> errors;
  double sum = 0;
  for (double p : periods) {
    sum += p;
    errors.push_back(std::fabs(p - interval));
  }
  std::sort(errors.begin(), errors.end());
  const double mean = sum / static_cast<double>(periods.size());
  const double p99 = errors[static_cast<std::size_t>(0.99 * static_cast<double>(errors.size() - 1))];
  std::printf("interval_ms=%u ticks=%zu cpu_percent=%.2f mean_period_ms=%.3f mean_error_percent=%.3f p99_error_ms=%.3f\n",
              interval, periods.size(), 100.0 * cpu / wall, mean, 100.0 * (mean - interval) / interval, p99);
  return 0;
}

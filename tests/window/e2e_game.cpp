// The game's deterministic twin for the end-to-end suite: the same program in every
// way, except that its first draw of a question takes the last entry of the pool, which
// is the player's added question when there is one; with JUKUGO_E2E_SLOW_WRITES set to a
// file name, each write of the player's files creates that file once its temporary is
// written and then takes a second more, as a slow disk would, so that a test can end the
// game in the middle of a write; and with JUKUGO_E2E_SIGNAL_AT_VERDICT set to a signal's
// number, the game sends itself that signal as the first verdict's sound starts, the
// moment the verdict is judged and long before its files are due to be written. Only
// the tests build and run it.
#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "app/data_files.h"
#include "ui/diagnostics.h"
#include "ui/file_io.h"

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

  void PlaySound(const std::string& path) override {
    QtPlatform::PlaySound(path);
    if (signalAtVerdict_ == 0) return;
    for (std::string_view verdict : {app::files::SeikaiWav, app::files::WrongWav, app::files::MissWav}) {
      if (path.ends_with(verdict)) std::raise(std::exchange(signalAtVerdict_, 0));
    }
  }

 private:
  bool drawn_ = false;
  int signalAtVerdict_ = [] {
    const char* number = std::getenv("JUKUGO_E2E_SIGNAL_AT_VERDICT");
    return number ? std::atoi(number) : 0;
  }();
};

}  // namespace

int main(int argc, char** argv) {
  // As the game itself does.
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  ui::KeepDiagnosticsGoing();
  if (const char* marker = std::getenv("JUKUGO_E2E_SLOW_WRITES")) {
    ui::WatchWritesForTesting([marker = std::string(marker)](const std::string&, const std::string&) {
      const int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::seconds(1));
    });
  }
  QApplication app(argc, argv);
  FirstDrawIsTheLast platform;
  return qtfront::RunGame(platform);
}

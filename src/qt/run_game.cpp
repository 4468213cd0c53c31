#include "qt/run_game.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "app/data_files.h"
#include "app/form1.h"
#include "qt/accessible_labels.h"
#include "qt/form_painter.h"
#include "qt/game_window.h"
#include "qt/study_windows.h"

namespace qtfront {

namespace {

// The game whose writes an abrupt end must finish: set while its window runs.
TForm1* endingForm = nullptr;
// A signal's number goes from its handler to the event loop through this pipe.
int signalPipe[2] = {-1, -1};

extern "C" void PassSignalOn(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Qt ends the program with exit() when the display goes away: the note in flight, and
// what waits, are written first (a write takes milliseconds).
void FinishWritesAtExit() {
  if (TForm1* form = std::exchange(endingForm, nullptr)) form->FinishWritesAtExit();
}

// SIGTERM, SIGINT and SIGHUP (a log-out, Ctrl+C, a closed terminal) end the game as they
// would have, once its writes are finished; nothing is asked.
void EndGracefullyOnSignals() {
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    unsigned char number = 0;
    if (::read(signalPipe[0], &number, 1) != 1) return;
    FinishWritesAtExit();
    std::signal(number, SIG_DFL);
    std::raise(number);
  });
  struct sigaction action {};
  action.sa_handler = PassSignalOn;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int number : kEndingSignals) {
    // A signal ignored from the start (nohup) stays ignored.
    struct sigaction before {};
    if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(number, &action, nullptr);
  }
}

// Clears endingForm before the form it names is destroyed.
struct EndingFormScope {
  explicit EndingFormScope(TForm1& form) {
    endingForm = &form;
    static const bool registered = std::atexit(FinishWritesAtExit) == 0;
    (void)registered;
  }
  // After the window, a signal ends the program at once, as it would have.
  ~EndingFormScope() {
    endingForm = nullptr;
    for (int number : kEndingSignals) {
      struct sigaction now {};
      if (::sigaction(number, nullptr, &now) == 0 && now.sa_handler == PassSignalOn) std::signal(number, SIG_DFL);
    }
  }
};

}  // namespace

int RunGame(QtPlatform& platform) {
  QApplication::setApplicationName(QStringLiteral("jukugo-rakka"));
  // No application display name: Qt would append it to every title bar, boxes included.
  // The title goes to the notice boxes instead, and the desktop entry gives compositors
  // and task bars the game's name and icon.
  platform.SetTitle(QStringLiteral("熟語落下"));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(app::kAppId.data(), static_cast<qsizetype>(app::kAppId.size())));

  InstallAccessibleLabels();
  TForm1 form(platform);
  const EndingFormScope ending(form);
  EndGracefullyOnSignals();
  GameWindow window(form);
  OpenGameWindow(platform, form, window);
  return QApplication::exec();
}

void OpenGameWindow(QtPlatform& platform, TForm1& form, GameWindow& window) {
  platform.Attach(&window, window.Area(), [&window] { window.Sync(true); });
  AttachStudyWindows(form, window);

  form.FormCreate();
  if (!form.Icon.Empty()) {
    QIcon icon(QPixmap::fromImage(ToQImage(form.Icon, false)));
    if (const ui::Picture* twice = form.Icon.Twice()) icon.addPixmap(QPixmap::fromImage(ToQImage(*twice, false)));
    window.setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
  }
  window.Sync();
  window.Centre();
  window.show();
  form.FormShow();
  window.Sync();
}

}  // namespace qtfront

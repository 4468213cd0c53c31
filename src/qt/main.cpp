// Program start: the application, its title, the main window with its start-up, then
// the event loop until the main window closes.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/form1.h"
#include "qt/form_painter.h"
#include "qt/game_window.h"
#include "qt/qt_platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("jukugo-rakka"));
  // The title shown on the task bar and by ShowMessage boxes.
  QApplication::setApplicationDisplayName(QStringLiteral("熟語落下"));

  qtfront::QtPlatform platform;
  TForm1 form(platform);
  qtfront::GameWindow window(form);
  platform.Attach(&window, window.Area(), [&window] { window.Sync(true); });

  form.FormCreate();
  if (!form.Icon.Empty()) {
    const QIcon icon(QPixmap::fromImage(qtfront::ToQImage(form.Icon, false)));
    window.setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
  }
  window.Sync();
  window.Centre();
  window.show();
  form.FormShow();
  window.Sync();

  return QApplication::exec();
}

#include "qt/run_game.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/form1.h"
#include "qt/form_painter.h"
#include "qt/game_window.h"

namespace qtfront {

int RunGame(QtPlatform& platform) {
  QApplication::setApplicationName(QStringLiteral("jukugo-rakka"));
  // The title shown on the task bar and by ShowMessage boxes.
  QApplication::setApplicationDisplayName(QStringLiteral("熟語落下"));

  TForm1 form(platform);
  GameWindow window(form);
  platform.Attach(&window, window.Area(), [&window] { window.Sync(true); });

  form.FormCreate();
  if (!form.Icon.Empty()) {
    const QIcon icon(QPixmap::fromImage(ToQImage(form.Icon, false)));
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

}  // namespace qtfront

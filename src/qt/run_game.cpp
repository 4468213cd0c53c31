#include "qt/run_game.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/data_files.h"
#include "app/form1.h"
#include "qt/form_painter.h"
#include "qt/game_window.h"
#include "qt/missed_idioms_dialog.h"

namespace qtfront {

int RunGame(QtPlatform& platform) {
  QApplication::setApplicationName(QStringLiteral("jukugo-rakka"));
  // No application display name: Qt would append it to every title bar, boxes included.
  // The title goes to the notice boxes instead, and the desktop entry gives compositors
  // and task bars the game's name and icon.
  platform.SetTitle(QStringLiteral("熟語落下"));
  QGuiApplication::setDesktopFileName(QString::fromUtf8(app::kAppId.data(), static_cast<qsizetype>(app::kAppId.size())));

  TForm1 form(platform);
  GameWindow window(form);
  OpenGameWindow(platform, form, window);
  return QApplication::exec();
}

void OpenGameWindow(QtPlatform& platform, TForm1& form, GameWindow& window) {
  platform.Attach(&window, window.Area(), [&window] { window.Sync(true); });
  AttachMissedIdiomsWindow(form, window);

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

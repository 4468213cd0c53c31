#include "qt/qt_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <climits>

#include <unistd.h>

#include "qt/form_painter.h"
#include "qt/game_window.h"
#include "ui/file_io.h"
#include "ui/user_folders.h"

namespace qtfront {

namespace {

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

QString FromStd(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The bytes of the executable's real path, whatever their encoding: a folder unpacked
// from a CP932 archive has a name that is not UTF-8 and would not survive a QString.
// Empty when the system does not tell.
std::string ProgramPath() {
  std::string path(PATH_MAX, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// A box belongs to the window in front: the main window, or a modal window of the game
// open over it, so that the desktop keeps the box above that window.
QWidget* BoxOwner(QWidget* mainWindow) {
  if (QWidget* front = QApplication::activeModalWidget()) return front;
  return mainWindow;
}

// The question boxes' icon, 32 px square: a tofu block bearing a question mark, as the
// program's icon bears the title's first character. Drawn at the screen's own device
// pixels, so it is as crisp at ratio 2 as at ratio 1 (the desktop style's icon is a
// 32-px bitmap that a scaled screen enlarges).
QPixmap QuestionIcon(qreal ratio) {
  constexpr int kSide = 32;
  QPixmap icon(QSize(kSide, kSide) * ratio);
  icon.setDevicePixelRatio(ratio);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(112, 112, 112), 1.5));
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(2.75, 2.75, kSide - 5.5, kSide - 5.5), 6, 6);
  const OutlinedText mark = Outline(ToQFont(ui::Font{u"ＭＳ Ｐゴシック", 24, 0, true, false, false}), {{QPointF(), QStringLiteral("?")}});
  const QRectF ink = mark.letters.boundingRect() | mark.rim.boundingRect();
  p.translate(QPointF(kSide, kSide) / 2 - ink.center());
  mark.Fill(p, QColor(0, 0, 128));
  return icon;
}

}  // namespace

QtPlatform::QtPlatform()
    : QtPlatform([](std::string& why) {
        std::string module = ProgramPath();
        module = module.substr(0, module.rfind('/') + 1) + kSoundModule;
        return LoadSoundModule(module, why);
      }) {}

QtPlatform::QtPlatform(SoundPlayer::Loader sound, SoundClock clock) : sound_(std::move(sound), std::move(clock)) {
  Randomize();
}

QtPlatform::~QtPlatform() = default;

void QtPlatform::Attach(QWidget* window, QWidget* gameArea, std::function<void()> beforeModal) {
  window_ = window;
  gameArea_ = gameArea;
  beforeModal_ = std::move(beforeModal);
}

void QtPlatform::PlaySound(const std::string& path) { sound_.Play(path); }

std::optional<ui::Picture> QtPlatform::LoadPicture(const std::string& path) {
  auto bytes = ui::ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  return ui::DecodePicture(AsBytes(*bytes));
}

ui::ModalResult QtPlatform::MessageDlg(std::u16string_view text, ui::MsgButtons buttons, ui::MsgDefault initial) {
  if (beforeModal_) beforeModal_();
  QWidget* owner = BoxOwner(window_);
  QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), ToQString(text).replace(QChar(QChar::LineSeparator), u'\n'),
                  QMessageBox::NoButton, owner);
  QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
  QPushButton* cancel = nullptr;
  if (buttons == ui::MsgButtons::YesNoCancel) {
    cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
  }
  // The screen the box opens on is its owner's.
  box.setIconPixmap(QuestionIcon(owner ? owner->devicePixelRatio() : qApp->devicePixelRatio()));
  box.setDefaultButton(initial == ui::MsgDefault::No ? no : yes);
  box.setEscapeButton(cancel ? cancel : no);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == yes) return ui::ModalResult::Yes;
  if (cancel && (clicked == cancel || clicked == nullptr)) return ui::ModalResult::Cancel;
  return ui::ModalResult::No;
}

void QtPlatform::ShowMessage(std::u16string_view text) {
  if (beforeModal_) beforeModal_();
  QMessageBox box(QMessageBox::NoIcon, title_,
                  ToQString(text).replace(QChar(QChar::LineSeparator), u'\n'), QMessageBox::NoButton,
                  BoxOwner(window_));
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

void QtPlatform::ShowModalForm(ui::Form& form) {
  if (beforeModal_) beforeModal_();
  FormDialog dialog(form, window_);
  dialog.exec();
}

namespace {

// The desktop's late answer reaches the game only while no box or window of its own is
// open, so that the player never sees two boxes at once.
void WhenNoBoxIsOpen(std::function<void()> then) {
  if (QApplication::activeModalWidget() == nullptr) return then();
  QTimer::singleShot(100, qApp, [then = std::move(then)]() mutable { WhenNoBoxIsOpen(std::move(then)); });
}

}  // namespace

void QtPlatform::ShellOpen(const std::string& target, std::function<void()> failed) {
  const QString t = FromStd(target);
  const bool isAddress = t.startsWith(u"http://") || t.startsWith(u"https://") || t.startsWith(u"mailto:");
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    // Without the freedesktop opener Qt tries the desktop's own, and knows only whether
    // one could be started.
    if (!QDesktopServices::openUrl(isAddress ? QUrl(t) : QUrl::fromLocalFile(t)) && failed) failed();
    return;
  }
  // The opener is watched rather than detached: its exit status is the only word the
  // desktop gives on whether anything could open the file. Some openers stay until the
  // editor closes; the game never waits for them.
  auto* process = new QProcess(qApp);
  process->setProgram(opener);
  process->setArguments({t});
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  auto report = [process, failed] {
    process->deleteLater();
    if (failed) WhenNoBoxIsOpen(failed);
  };
  QObject::connect(process, &QProcess::finished, process, [process, report](int code, QProcess::ExitStatus status) {
    if (status == QProcess::NormalExit && code == 0) {
      process->deleteLater();
    } else {
      report();
    }
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [report](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) report();
  });
  process->start();
}

bool QtPlatform::LoadCursorFile(const std::string& path) {
  playCursor_.reset();
  auto bytes = ui::ReadFileBytes(path);
  if (!bytes) return false;
  auto cursor = ui::DecodeCursor(AsBytes(*bytes));
  if (!cursor) return false;
  QImage image = ToQImage(cursor->image, false);
  playCursor_ = QCursor(QPixmap::fromImage(image), cursor->HotX, cursor->HotY);
  return true;
}

void QtPlatform::SetCursor(int number) {
  cursor_ = number;
  if (!gameArea_) return;
  // Only the game area takes the play pointer; the menu bar and boxes keep theirs.
  if (number == 1 && playCursor_) {
    gameArea_->setCursor(*playCursor_);
  } else {
    gameArea_->unsetCursor();
  }
}

int QtPlatform::Random(int n) {
  if (n <= 1) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(random_);
}

void QtPlatform::Randomize() {
  random_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

std::string QtPlatform::ExeName() { return ProgramPath(); }

std::string QtPlatform::UserDataFolder() { return ui::XdgDataHomeOfThisProcess(); }

std::string QtPlatform::HomeFolder() { return ui::HomeFolderOfThisProcess(); }

std::chrono::sys_days LocalDay(std::chrono::system_clock::time_point when) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  const QDate d = QDateTime::fromMSecsSinceEpoch(ms).date();  // in local time
  return std::chrono::year{d.year()} / d.month() / d.day();
}

std::chrono::sys_days QtPlatform::Today() { return LocalDay(std::chrono::system_clock::now()); }

ui::Size QtPlatform::TextExtent(const ui::Font& font, std::u16string_view text) {
  const QFontMetrics metrics(ToQFont(font));
  const QStringList lines = ToQString(text).split(QChar(QChar::LineSeparator));
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  return {width, metrics.height() * static_cast<int>(lines.size())};
}

}  // namespace qtfront

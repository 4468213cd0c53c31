// The real side effects: sounds through the sound module, Qt message boxes with Japanese
// buttons, the desktop's opener, the pointer, a clock-seeded generator and font metrics.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "qt/sound_player.h"
#include "ui/platform.h"

namespace qtfront {

// The sound module's file name; it lies beside the program.
inline constexpr char kSoundModule[] = "jukugo-rakka-sound.so";

// The player's calendar day at `when`, by the local clock and time zone (TZ included).
std::chrono::sys_days LocalDay(std::chrono::system_clock::time_point when);

class QtPlatform : public ui::Platform {
 public:
  QtPlatform();
  // Plays the sounds through `sound` instead of the sound module, and judges how late
  // they are by `clock`, for the tests.
  explicit QtPlatform(SoundPlayer::Loader sound, SoundClock clock = std::chrono::steady_clock::now);
  ~QtPlatform() override;

  // The window that owns boxes and shows the pointer; `beforeModal` brings it up to date
  // (a full repaint, menus and pointer) before any box opens.
  void Attach(QWidget* window, QWidget* gameArea, std::function<void()> beforeModal);
  // The application's title, the caption of every ShowMessage box.
  void SetTitle(const QString& title) { title_ = title; }

  void PlaySound(const std::string& path) override;
  std::optional<ui::Picture> LoadPicture(const std::string& path) override;
  ui::ModalResult MessageDlg(std::u16string_view text, ui::MsgButtons buttons, ui::MsgDefault initial) override;
  void ShowMessage(std::u16string_view text) override;
  void ShellOpen(const std::string& target, std::function<void()> failed) override;
  void ShowModalForm(ui::Form& form) override;
  bool LoadCursorFile(const std::string& path) override;
  void SetCursor(int number) override;
  int Random(int n) override;
  void Randomize() override;
  std::string ExeName() override;
  std::string UserDataFolder() override;
  std::string HomeFolder() override;
  std::chrono::sys_days Today() override;
  ui::Size TextExtent(const ui::Font& font, std::u16string_view text) override;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> gameArea_;
  std::function<void()> beforeModal_;
  QString title_;
  // Sounds go through the sound module beside the program, loaded with the first sound.
  SoundPlayer sound_;
  std::optional<QCursor> playCursor_;
  int cursor_ = 0;
  std::mt19937 random_;
};

}  // namespace qtfront

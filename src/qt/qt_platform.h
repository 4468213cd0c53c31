// The real side effects: Qt Multimedia for sound, Qt message boxes with Japanese
// buttons, the desktop's opener, the pointer, a clock-seeded generator and font metrics.
#pragma once

#include <QCursor>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <utility>

#include "ui/platform.h"

namespace qtfront {

// A file kept open for as long as something names it through /proc/self/fd.
class HeldFile {
 public:
  HeldFile() = default;
  explicit HeldFile(int fd) : fd_(fd) {}
  HeldFile(HeldFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  HeldFile& operator=(HeldFile&& other) noexcept;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile();

 private:
  int fd_ = -1;
};

// The URL of a local file for Qt, which takes file names as UTF-8 text. A path whose
// bytes are not UTF-8 (a folder unpacked from a CP932 archive) cannot be written so; that
// file is opened here instead and named by its descriptor, which `held` keeps open.
QUrl LocalFileUrl(const std::string& path, HeldFile& held);

class QtPlatform : public ui::Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  // The window that owns boxes and shows the pointer; `beforeModal` brings it up to date
  // (a full repaint, menus and pointer) before any box opens.
  void Attach(QWidget* window, QWidget* gameArea, std::function<void()> beforeModal);
  // The application's title, the caption of every ShowMessage box.
  void SetTitle(const QString& title) { title_ = title; }

  void PlaySound(const std::string& path) override;
  std::optional<ui::Picture> LoadPicture(const std::string& path) override;
  ui::ModalResult MessageDlg(std::u16string_view text, ui::MsgButtons buttons) override;
  void ShowMessage(std::u16string_view text) override;
  void ShellOpen(const std::string& target, std::function<void()> failed) override;
  void ShowModalForm(ui::Form& form) override;
  bool LoadCursorFile(const std::string& path) override;
  void SetCursor(int number) override;
  int Random(int n) override;
  void Randomize() override;
  std::string ExeName() override;
  std::string UserDataFolder() override;
  ui::Size TextExtent(const ui::Font& font, std::u16string_view text) override;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> gameArea_;
  std::function<void()> beforeModal_;
  QString title_;
  std::unique_ptr<QSoundEffect> sound_;
  HeldFile soundFile_;  // the sound's file, while a path that is not UTF-8 names it
  std::optional<QCursor> playCursor_;
  int cursor_ = 0;
  std::mt19937 random_;
};

}  // namespace qtfront

// Every side effect the game has goes through this one seam: sound, pictures, boxes,
// the desktop's opener, the pointer, randomness, text measuring and the program's own
// location, and the calendar. The Qt front end implements it for real; tests use FakePlatform.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/picture.h"

namespace ui {

class Form;

enum class MsgButtons { YesNo, YesNoCancel };
// The button that Return presses when the box opens: はい for the game's own questions,
// いいえ where yes cannot be undone.
enum class MsgDefault { Yes, No };

// The answers of a message box, with the toolkit's numeric values.
enum class ModalResult { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class Platform : public TextMetrics {
 public:
  // Starts playing a WAV file without waiting. A new request stops and discards the
  // sound in progress; a missing file plays nothing.
  virtual void PlaySound(const std::string& path) = 0;
  // Reads a picture file; nothing when it is missing or cannot be decoded.
  virtual std::optional<Picture> LoadPicture(const std::string& path) = 0;
  // A modal confirmation with Japanese buttons; "\r" in the text is a line break.
  virtual ModalResult MessageDlg(std::u16string_view text, MsgButtons buttons, MsgDefault initial) = 0;
  // A modal note with one OK button, captioned with the application's title.
  virtual void ShowMessage(std::u16string_view text) = 0;
  // Shows another window of the game modally until the player closes it.
  virtual void ShowModalForm(Form& form) = 0;
  // Hands a document path or a web address to the desktop without waiting for it. When
  // the desktop reports that it cannot open it, `failed` (if given) runs once on the
  // game's thread: at once, or later when the desktop's opener gives up.
  virtual void ShellOpen(const std::string& target, std::function<void()> failed) = 0;
  // Installs the pointer file as cursor number 1; false when it cannot be loaded, in
  // which case number 1 shows the default arrow.
  virtual bool LoadCursorFile(const std::string& path) = 0;
  // 0 is the default arrow, 1 the pointer loaded by LoadCursorFile.
  virtual void SetCursor(int number) = 0;
  // Uniform over 0 .. n-1.
  virtual int Random(int n) = 0;
  // Re-seeds the generator from the clock.
  virtual void Randomize() = 0;
  // Full path of the running executable, as the bytes the file system holds.
  virtual std::string ExeName() = 0;
  // The player's own data folder ($XDG_DATA_HOME, by default ~/.local/share; see
  // ui/user_folders.h), without a trailing "/": where an installed game keeps the
  // player's files, and an uninstalled one when its own folder is read-only. Empty when
  // no home folder is known.
  virtual std::string UserDataFolder() = 0;
  // The player's home folder without a trailing "/", as UserDataFolder finds it; empty
  // when none is known. Paths under it are shown to the player from "~" (ShownPath).
  virtual std::string HomeFolder() = 0;
  // The player's calendar day now, by the local clock and time zone.
  virtual std::chrono::sys_days Today() = 0;
};

}  // namespace ui

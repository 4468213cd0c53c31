// The game's own settings, 設定.ini beside the player's other files: the choices of the
// menu that outlive a run (復習, 辞書の四字熟語). Never in TuikaMondai.ini, whose contents
// belong to the saved game. Like every study file it is read again before each change, so
// that a player's lines stay, and replaced whole; a file that cannot be read is left as it
// is, reads as the defaults, and is named once.
//
// Every call runs where it is called; the study room writes it beside the game's thread
// with the folder's save lock held.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "study/file_place.h"
#include "study/stored_values.h"
#include "study/troubles.h"

namespace study {

struct SettingValues {
  bool Review = false;
  bool Dictionary = false;
  friend bool operator==(const SettingValues&, const SettingValues&) = default;
};

// SetPath, SetNoPlace and Path as FilePlace has them; with no place the settings are
// the defaults.
class SettingsFile : public FilePlace {
 public:

  // As the file holds them, with what is held put in.
  SettingValues Read();
  // A choice of the menu, to go in with the next change.
  void Hold(Setting which, bool on) { held_[which] = on; }
  bool HasChanges() const { return !held_.empty(); }
  // Reads the file, puts in what is held and writes it; false, with the trouble, when it
  // cannot be read or written (what is held stays held).
  bool Change();
  // Every change fails for this reason (another game holds the folder's lock).
  bool Fail(std::string reason);
  // The choices not yet written.
  std::size_t WaitingCount() const { return held_.size(); }
  bool Waiting(Setting which) const { return held_.contains(which); }
  const std::string& LastFailure() const { return lastFailure_; }

  TroubleLog Troubles;

  // Far beyond a few keys and a player's comments.
  static constexpr std::size_t kMaxBytes = 64u << 10;

 private:
  // The file's text; nothing when it is there but cannot be read (the trouble reported).
  std::optional<std::string> ReadBytes();

  std::map<Setting, bool> held_;
  std::string lastFailure_;
};

}  // namespace study

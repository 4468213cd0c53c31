// The notebook file of missed idioms and every change made to it. The file is the
// player's as much as the game's: it is read again before each change, so that what the
// player wrote into it stays, and it is replaced whole, so that it is never torn.
//
// Every call here runs where it is called; the study room (study/study.h) runs the
// changes beside the game's thread, one at a time, with the folder's save lock held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "study/missed_idioms.h"
#include "study/file_place.h"
#include "study/troubles.h"

namespace study {

// SetPath, SetNoPlace and Path as FilePlace has them; with no place the notebook reads
// as empty.
class MissedIdiomsNotebook : public FilePlace {
 public:

  // A miss to go in with the next change; the most recent on top. It stays in the
  // notebook though its idiom was to be taken out before it.
  void Hold(MissedIdiom miss);
  // An idiom to take out with the next change (learned, or 覚えた).
  void HoldForget(std::u16string jukugo);
  // Reads the file, puts the held notes in, takes out the idioms held to go (every idiom
  // when `forgetAll`) and writes it. A file that cannot be read, or not whole, is first
  // kept aside under a name of its own. False when the file could not be written; what
  // is held stays held, and the troubles say why.
  bool Change(bool forgetAll = false);
  bool HasChanges() const { return !waiting_.empty() || !forgetting_.empty(); }
  // Every change fails for this reason (another game holds the folder's lock).
  bool Fail(std::string reason);

  // How many notes wait for a write that can be done, and why the last write failed.
  std::size_t WaitingCount() const { return waiting_.size(); }
  // Idioms to be taken out (覚えた) that the file still holds, as far as the last write knew.
  std::size_t ForgettingCount() const { return forgetting_.size(); }
  const std::string& LastFailure() const { return lastFailure_; }

  struct View {
    MissedIdiomList Entries;  // the file's, with the waiting notes on top, the idioms to go gone
    bool Readable = true;     // false: the file is there but cannot be read
  };
  // The notebook as the file holds it now; reading changes nothing.
  View Read() const;

  TroubleLog Troubles;

  // The largest notebook read: some 40,000 entries, read in about two seconds; the game's
  // own idioms and a player's added ones come nowhere near.
  static constexpr std::uint64_t kMaxBytes = 8u << 20;

 private:
  struct Contents {
    MissedIdiomList Entries;
    bool Exists = false;
    bool Readable = true;
    bool Whole = true;  // every line of text is in the entries
  };
  Contents ReadFile() const;

  MissedIdiomList waiting_;  // most recent first
  std::vector<std::u16string> forgetting_;
  std::string lastFailure_;
};

}  // namespace study

// The notebook file of missed idioms and every change made to it. The file is the
// player's as much as the game's: it is read again before each change, so that what the
// player wrote into it stays, and it is replaced whole, so that it is never torn.
//
// A note is written beside the game's thread: flushing a file to the disk can take longer
// than a frame, and play never waits for it. One write at a time; every other call first
// waits for the one in flight, so nothing here is ever touched by two threads at once.
// Each read-change-write holds the folder's save lock, so a second game on the same
// folder takes turns with this one and no entry of either is lost.
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "study/missed_idioms.h"

namespace study {

// What a change of the notebook could not do, or had to do first, for the player to be
// told when the game next waits for them.
struct NotebookTrouble {
  enum class Kind {
    NotWritten,  // Detail: the reason
    Unreadable,  // it could not be read and was kept aside; Detail: the name it got
    Misshapen,   // it held lines outside the groups and was kept aside; Detail: as above
  };
  Kind What;
  std::string Path;
  std::string Detail;
  friend bool operator==(const NotebookTrouble&, const NotebookTrouble&) = default;
};

class MissedIdiomsNotebook {
 public:
  MissedIdiomsNotebook() = default;
  MissedIdiomsNotebook(const MissedIdiomsNotebook&) = delete;
  MissedIdiomsNotebook& operator=(const MissedIdiomsNotebook&) = delete;
  // A note still being written is finished first: quitting right after a miss keeps it.
  ~MissedIdiomsNotebook() { Settle(); }

  // `lockPath`: the folder's save lock, taken around every change; none in tests that
  // look at the file alone.
  void SetPath(std::string path, std::string lockPath = {}) {
    Settle();
    path_ = std::move(path);
    lockPath_ = std::move(lockPath);
    noPlace_.clear();
  }
  // The notebook has no file the game may touch (no home folder is known): it reads as
  // empty, and every change fails with the reason, naming the file it would have had.
  void SetNoPlace(std::string shownPath, std::string reason) {
    Settle();
    path_ = std::move(shownPath);
    noPlace_ = std::move(reason);
  }
  const std::string& Path() const { return path_; }

  // Notes a miss in the file, the write starting at once and ending without the caller.
  // A note that cannot be written waits, and goes in with the next change that can be.
  void Note(study::MissedIdiom miss);
  // Waits until the note in flight, if any, is in the file or has failed.
  void Settle();
  // Takes the idiom out of the notebook, or every idiom. False when the file could not
  // be written; the trouble says why.
  bool Forget(std::u16string_view jukugo);
  bool ForgetAll();
  // Writes the notes that wait, if any; false when some still wait.
  bool WriteWaitingNotes();
  // How many notes wait for a write that can be done, and why the last write failed.
  std::size_t WaitingCount() {
    Settle();
    return waiting_.size();
  }
  std::string LastFailure() {
    Settle();
    return lastFailure_;
  }

  struct View {
    MissedIdiomList Entries;  // the file's, with the waiting notes on top
    bool Readable = true;           // false: the file is there but cannot be read
  };
  // The notebook as the file holds it now; reading changes nothing.
  View Read();

  // The troubles since the last call. A trouble once taken is not given again until a
  // write succeeds: a file that cannot be written is told once, not after every miss.
  std::vector<NotebookTrouble> TakeTroubles();

  // The largest notebook read: some 40,000 entries, read in about two seconds; the game's
  // own idioms and a player's added ones come nowhere near.
  static constexpr std::uint64_t kMaxBytes = 8u << 20;
  // How long a change waits for another game's save or note: as long as a save does.
  static constexpr int kLockWaitSteps = 300;

 private:
  struct Contents {
    MissedIdiomList Entries;
    bool Exists = false;
    bool Readable = true;
    bool Whole = true;  // every line of text is in the entries
  };
  Contents ReadFile() const;
  // Reads the file, puts the waiting notes in, lets `edit` change the list and writes it.
  // A file that cannot be read, or not whole, is first kept aside under a name of its own.
  template <typename Edit>
  bool Change(Edit edit);
  void Report(NotebookTrouble::Kind what, std::string detail);

  // The change itself, with the lock held (or none to take).
  template <typename Edit>
  bool ChangeLocked(Edit edit);
  bool Fail(std::string reason);

  std::string path_;
  std::string lockPath_;
  std::string noPlace_;  // why there is no file to touch; empty when there is one
  MissedIdiomList waiting_;  // most recent first
  std::vector<NotebookTrouble> troubles_;
  std::vector<NotebookTrouble> told_;  // taken since the last write that succeeded
  std::string lastFailure_;
  std::future<void> writing_;  // the note in flight
};

}  // namespace study

// The study room: what the game adds for learners, met by the game's own code at one
// member of the main window and one call per game event. A verdict goes on from here to
// the progress record, to the notebook of missed idioms when it is a miss, and out of the
// notebook when it retires an idiom.
//
// The files are written beside the game's thread, one change at a time, each holding the
// folder's save lock across both files, so that a second game on the same folder takes
// turns with this one and no entry of either is lost. Every call here first waits for the
// change in flight, so nothing is ever touched by two threads at once; quitting right
// after a verdict keeps it.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "study/notebook.h"
#include "study/progress_record.h"
#include "study/settings.h"
#include "study/todays_reviews.h"

namespace study {

// A verdict of the game, with the texts the player saw.
struct Verdict {
  std::u16string Jukugo;
  std::u16string Imi;
  std::u16string Yomi;
  Answer Given = Answer::Right;
};

// A review question: the idiom due, and its texts.
struct ReviewQuestion {
  std::u16string Jukugo;
  std::u16string Imi;
  std::u16string Yomi;
};

// The question PickReview drew, and its place in today's list (none: it came due after the
// day's first review question).
struct PickedReview {
  ReviewQuestion Question;
  std::optional<ReviewPlace> Place;
};

class Study {
 public:
  Study() = default;
  Study(const Study&) = delete;
  Study& operator=(const Study&) = delete;
  ~Study() { Settle(); }

  struct Paths {
    std::string Notebook;
    std::string Record;
    std::string DayLog;
    std::string Lock;  // the folder's save lock; empty: none taken (tests of a file alone)
    std::string Settings;  // 設定.ini; empty: the defaults, never written
  };
  void SetPaths(Paths paths);
  // No file may be touched (no home folder is known): everything reads as empty and every
  // change fails with the reason, naming the file it would have had.
  void SetNoPlace(Paths shown, std::string reason);

  // One verdict, on the player's calendar day `today`, held until the change that writes
  // it starts (StartWriting); reading the files shows it at once. What cannot be written
  // waits and goes in with the next change. For the question PickReview drew from today's
  // list: the words the review line says after it (see TodaysReviews::Answered).
  std::optional<ReviewLine> Hold(Verdict v, Day today);
  // The change of what is held starts and ends without the caller; nothing when nothing
  // is held.
  void StartWriting();
  // Hold and StartWriting together.
  std::optional<ReviewLine> Judged(Verdict v, Day today) {
    auto words = Hold(std::move(v), today);
    StartWriting();
    return words;
  }
  // Waits until the change in flight, if any, is in the files or has failed.
  void Settle();
  // The same, waiting no longer than `within`; false when the change is still in flight
  // (it waits for another game's lock, which it may hold for seconds).
  bool SettleWithin(std::chrono::milliseconds within);
  // Writes what waits; false when some still waits.
  bool WriteWaiting();
  // 覚えた: the idiom leaves the notebook and review. すべて消す: every idiom leaves the
  // notebook (the record keeps their schedule). False when a file could not be written.
  bool Remembered(std::u16string_view jukugo);
  bool ForgetAll();

  // The game's own settings as the file holds them, with a choice not yet written.
  SettingValues ReadSettings();
  // 復習 or 辞書の四字熟語 checked or unchecked by the player (復習 also by a resumed game's
  // own mark): remembered for the next run, written beside the game's thread.
  void Choose(Setting which, bool on);

  MissedIdiomsNotebook::View ReadNotebook();
  ProgressRecord::View ReadRecord();
  // The rows of ReadRecord in review, in its order: the rows this game last read or wrote
  // while the file stays as it left it, so that a window over a large record reads it only
  // when it changed.
  std::shared_ptr<const std::vector<Progress>> ReadRowsInReview();

  using Texts = std::function<std::optional<ReviewQuestion>(std::u16string_view)>;
  // Where the texts of an idiom come from when neither the pool nor the notebook has them
  // (the dictionary pack); asked only then.
  void SetLastTexts(Texts last) { lastTexts_ = std::move(last); }

  // The question a review game asks next: the idiom due by the schedule's order, with its
  // texts from `texts` (the question pool), else from the notebook, else from the last
  // texts; an idiom found in none is passed over. Nothing when no idiom can be asked. The day's first fixes
  // today's list: the idioms due and askable then.
  std::optional<PickedReview> PickReview(Day today,
                                           const std::function<std::optional<ReviewQuestion>(std::u16string_view)>& texts,
                                           const std::function<int(int)>& random);

  // How many idioms are due on `today` that a review question could ask (their texts in
  // `texts`, the notebook or the last texts): the count the menu and the title show.
  std::size_t DueCount(Day today, const std::function<std::optional<ReviewQuestion>(std::u16string_view)>& texts);

  // The troubles of both files since the last call, each told once (see TroubleLog).
  std::vector<FileTrouble> TakeTroubles();

  // Settled views of the two files' states, for the messages at the close.
  const MissedIdiomsNotebook& Notebook() {
    Settle();
    return notebook_;
  }
  const ProgressRecord& Record() {
    Settle();
    return record_;
  }
  const SettingsFile& Settings() {
    Settle();
    return settings_;
  }

  // How long a change waits for another game's save or note: as long as a save does.
  static constexpr int kLockWaitSteps = 300;

 private:
  // Runs `change` with the folder's lock held; a lock held by another game all the while
  // fails both files' changes.
  bool Locked(const std::function<bool()>& change);
  // Both files take what is held: the record first, so that what it retires leaves the
  // notebook in the same change.
  bool ChangeBoth(bool forgetAll = false);

  MissedIdiomsNotebook notebook_;
  ProgressRecord record_;
  SettingsFile settings_;
  TodaysReviews todays_;  // kept for this run only: a new run begins a new list
  Texts lastTexts_;
  bool hasSettings_ = false;
  std::string lockPath_;
  std::future<void> writing_;  // the change in flight
};

}  // namespace study

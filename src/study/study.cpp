/*
 * Joins the progress record, the notebook and the settings behind one object and writes their
 * changes on a second thread. Hold keeps a verdict in memory, StartWriting hands what is held to
 * ChangeBoth through std::async, and methods that touch the files first call Settle, which waits
 * for that thread. No mutex guards the members, so a new method that uses the three file objects
 * or lockPath_ has to settle first too.
 */
#include "study/study.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "ui/file_io.h"

namespace study {

void Study::SetPaths(Paths paths) {
  // The writing thread uses the paths and lockPath_, so it must be done before they are replaced.
  Settle();
  notebook_.SetPath(std::move(paths.Notebook));
  record_.SetPaths(std::move(paths.Record), std::move(paths.DayLog));
  lockPath_ = std::move(paths.Lock);
  hasSettings_ = !paths.Settings.empty();
  settings_.SetPath(std::move(paths.Settings));
}

void Study::SetNoPlace(Paths shown, std::string reason) {
  Settle();
  notebook_.SetNoPlace(std::move(shown.Notebook), reason);
  record_.SetNoPlace(std::move(shown.Record), std::move(shown.DayLog), reason);
  hasSettings_ = !shown.Settings.empty();
  settings_.SetNoPlace(std::move(shown.Settings), std::move(reason));
  lockPath_.clear();
}

// Callers settle first. This may run on the writing thread itself, where a call to Settle would
// wait for its own end.
bool Study::ChangeBoth(bool forgetAll) {
  const bool notebookAsked = notebook_.HasChanges() || forgetAll;
  const bool settingsAsked = settings_.HasChanges();
  if (!notebookAsked && record_.HeldCount() == 0 && !settingsAsked) return true;
  // Declared outside the block so that the lock lasts until the function returns, across all three
  // files.
  std::optional<ui::FileLock> lock;
  if (!lockPath_.empty()) {
    lock.emplace(ui::FileLock::Take(lockPath_, kLockWaitSteps));
    if (lock->GetState() == ui::FileLock::State::Busy) {
      const std::string busy(ui::FileLock::kBusyReason);
      // Only the files with something to write are told of the busy lock; what they hold is not
      // touched here.
      if (notebookAsked) notebook_.Fail(busy);
      if (record_.HeldCount() > 0) record_.Fail(busy);
      if (settingsAsked) settings_.Fail(busy);
      return false;
    }
  }
  std::vector<std::u16string> learned;
  bool written = true;
  if (record_.HeldCount() > 0) written = record_.Change(&learned);
  for (std::u16string& jukugo : learned) notebook_.HoldForget(std::move(jukugo));
  // HasChanges is asked again because the idioms just learned may have given the notebook its
  // first change. Change stands before && written so that it runs even after the record failed;
  // the settings below do the same.
  if (notebook_.HasChanges() || forgetAll) written = notebook_.Change(forgetAll) && written;
  if (settingsAsked) written = settings_.Change() && written;
  return written;
}

std::optional<ReviewLine> Study::Hold(Verdict v, Day today) {
  Settle();
  auto words = todays_.Answered(v.Jukugo, v.Given, today);
  // The notebook gets copies, since the next line moves the texts out of v.
  if (v.Given == Answer::Wrong) notebook_.Hold({v.Jukugo, v.Imi, v.Yomi});
  record_.Hold({std::move(v.Jukugo), std::move(v.Yomi), v.Given, today});
  return words;
}

void Study::StartWriting() {
  Settle();
  if (!notebook_.HasChanges() && record_.HeldCount() == 0 && !settings_.HasChanges()) return;
  auto write = [this] {
    try {
      ChangeBoth();
    } catch (const std::bad_alloc&) {
      notebook_.Fail("メモリが足りません");
    }
  };
  // std::async throws system_error when it cannot start a thread; the change is then made before
  // StartWriting returns.
  try {
    writing_ = std::async(std::launch::async, write);
  } catch (const std::system_error&) {
    write();  // no thread to be had: written here, as any other change
  }
}

void Study::Settle() {
  // get leaves writing_ without a state, so a second call returns at once.
  if (writing_.valid()) writing_.get();
}

bool Study::SettleWithin(std::chrono::milliseconds within) {
  if (writing_.valid() && writing_.wait_for(within) != std::future_status::ready) return false;
  Settle();
  return true;
}

bool Study::WriteWaiting() {
  Settle();
  return ChangeBoth();
}

bool Study::Remembered(std::u16string_view jukugo) {
  Settle();
  // The player asked for this change: what it cannot do is told again.
  notebook_.Troubles.Forgive();
  record_.Troubles.Forgive();
  // Both are held before the one change, so the retirement and the removal are written under the
  // same lock.
  record_.HoldRetire(std::u16string(jukugo));
  notebook_.HoldForget(std::u16string(jukugo));
  return ChangeBoth();
}

bool Study::ForgetAll() {
  Settle();
  notebook_.Troubles.Forgive();
  return ChangeBoth(true);
}

SettingValues Study::ReadSettings() {
  Settle();
  return hasSettings_ ? settings_.Read() : SettingValues{};
}

void Study::Choose(Setting which, bool on) {
  Settle();
  // Without a settings path the choice is dropped, not held, so it never counts as a change still
  // waiting.
  if (!hasSettings_) return;
  settings_.Hold(which, on);
  StartWriting();
}

MissedIdiomsNotebook::View Study::ReadNotebook() {
  Settle();
  return notebook_.Read();
}

ProgressRecord::View Study::ReadRecord() {
  Settle();
  return record_.Read();
}

std::shared_ptr<const std::vector<Progress>> Study::ReadRowsInReview() {
  Settle();
  return record_.InReview();
}

namespace {

// A review question's texts: from the pool, else from the notebook, which is read only
// when an idiom is not in the pool, else from the last texts.
class ReviewTexts {
 public:
  using Pool = Study::Texts;
  ReviewTexts(const Pool& pool, const MissedIdiomsNotebook& notebook, const Pool& last)
      : pool_(pool), notebook_(notebook), last_(last) {}
  // One object serves a whole PickReview or DueCount. The notebook is read at the first idiom the
  // pool lacks and kept in noted_, so many such idioms cost one reading.
  std::optional<ReviewQuestion> operator()(std::u16string_view jukugo) {
    if (auto q = pool_(jukugo)) return q;
    if (!noted_) {
      noted_.emplace();
      // The key is copied before m is moved, because the map's pair builds its first member before
      // its second. Of two entries for one idiom the first stays.
      for (MissedIdiom& m : notebook_.Read().Entries) noted_->emplace(m.Jukugo, std::move(m));
    }
    const auto it = noted_->find(std::u16string(jukugo));
    if (it != noted_->end()) return ReviewQuestion{it->second.Jukugo, it->second.Imi, it->second.Yomi};
    // lastTexts_ may never have been set, and calling an empty std::function throws.
    return last_ ? last_(jukugo) : std::nullopt;
  }

 private:
  const Pool& pool_;
  const MissedIdiomsNotebook& notebook_;
  const Pool& last_;
  std::optional<std::unordered_map<std::u16string, MissedIdiom>> noted_;
};

}  // namespace

std::optional<PickedReview> Study::PickReview(
    Day today, const std::function<std::optional<ReviewQuestion>(std::u16string_view)>& texts,
    const std::function<int(int)>& random) {
  Settle();
  const std::shared_ptr<const std::vector<Progress>> inReview = record_.InReview();
  ReviewTexts find(texts, notebook_, lastTexts_);
  auto askable = [&](std::u16string_view j) { return find(j).has_value(); };
  const auto due = PickDue(*inReview, today, askable, random);
  if (!due) return std::nullopt;
  // PickDue returns only idioms that askable accepted, so the texts are looked up again here
  // expecting to find them.
  PickedReview picked{*find(*due), std::nullopt};
  // The idiom came from these same rows, so the search finds it. inReview keeps the rows alive for
  // the reference given to Drawn.
  const auto asked = std::find_if(inReview->begin(), inReview->end(), [&](const Progress& p) { return p.Jukugo == *due; });
  // The list is passed as a function, so the texts of all due idioms are looked up only if Drawn
  // asks for them.
  picked.Place = todays_.Drawn(today, *asked, [&] {
    std::vector<std::u16string> dueNow;
    for (const Progress& p : *inReview) {
      if (DueOn(p, today) && askable(p.Jukugo)) dueNow.push_back(p.Jukugo);
    }
    return dueNow;
  });
  return picked;
}

std::size_t Study::DueCount(Day today,
                            const std::function<std::optional<ReviewQuestion>(std::u16string_view)>& texts) {
  Settle();
  const std::shared_ptr<const std::vector<Progress>> inReview = record_.InReview();
  ReviewTexts find(texts, notebook_, lastTexts_);
  std::size_t n = 0;
  // The texts are looked up only for due idioms, so the notebook stays unread when the pool has
  // them all.
  for (const Progress& p : *inReview) n += DueOn(p, today) && find(p.Jukugo) ? 1 : 0;
  return n;
}

std::vector<FileTrouble> Study::TakeTroubles() {
  Settle();
  std::vector<FileTrouble> all = notebook_.Troubles.Take();
  for (FileTrouble& t : record_.Troubles.Take()) all.push_back(std::move(t));
  for (FileTrouble& t : settings_.Troubles.Take()) all.push_back(std::move(t));
  return all;
}

}  // namespace study

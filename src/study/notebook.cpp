#include "study/notebook.h"

#include <algorithm>
#include <iostream>
#include <new>
#include <system_error>
#include <utility>

#include "bank/added_questions.h"
#include "ui/file_io.h"

namespace study {

MissedIdiomsNotebook::Contents MissedIdiomsNotebook::ReadFile() const {
  Contents c;
  if (!noPlace_.empty() || !ui::PathExists(path_)) return c;
  c.Exists = true;
  try {
    // The reader of the added questions: regular files only, memory bounded by what is kept,
    // and time too: a notebook larger than the game ever writes reads as unreadable (and
    // so is kept aside whole at the next change), with one line on standard error.
    auto questions = bank::ReadAddedQuestionsFile(path_, kMaxBytes);
    if (!questions) {
      c.Readable = false;
      return c;
    }
    c.Entries = study::MissedIdiomsFrom(*questions);
    c.Whole = !questions->TextLeftOut;
  } catch (const std::bad_alloc&) {
    std::cerr << "jukugo-rakka: not enough memory to read " << path_ << "\n";
    c = Contents{{}, true, false, true};
  }
  return c;
}

MissedIdiomsNotebook::View MissedIdiomsNotebook::Read() {
  Settle();
  Contents c = ReadFile();
  View v{std::move(c.Entries), c.Readable};
  for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) study::NoteMiss(v.Entries, *it);
  return v;
}

void MissedIdiomsNotebook::Report(NotebookTrouble::Kind what, std::string detail) {
  NotebookTrouble t{what, path_, std::move(detail)};
  auto known = [&](const std::vector<NotebookTrouble>& list) { return std::find(list.begin(), list.end(), t) != list.end(); };
  if (!known(troubles_) && !known(told_)) troubles_.push_back(std::move(t));
}

bool MissedIdiomsNotebook::Fail(std::string reason) {
  lastFailure_ = reason;
  Report(NotebookTrouble::Kind::NotWritten, std::move(reason));
  return false;
}

template <typename Edit>
bool MissedIdiomsNotebook::Change(Edit edit) {
  if (!noPlace_.empty()) return Fail(noPlace_);
  if (lockPath_.empty()) return ChangeLocked(edit);
  const ui::FileLock lock = ui::FileLock::Take(lockPath_, kLockWaitSteps);
  if (lock.GetState() == ui::FileLock::State::Busy) return Fail(std::string(ui::FileLock::kBusyReason));
  return ChangeLocked(edit);
}

template <typename Edit>
bool MissedIdiomsNotebook::ChangeLocked(Edit edit) {
  Contents c = ReadFile();
  if (c.Exists && (!c.Readable || !c.Whole)) {
    // The player's file stays whole under another name; the notebook starts again with
    // what could be read of it.
    std::string keptAs, error;
    if (!ui::KeepAside(path_, ".unreadable", &keptAs, &error)) return Fail(error);
    if (!keptAs.empty()) {
      Report(c.Readable ? NotebookTrouble::Kind::Misshapen : NotebookTrouble::Kind::Unreadable, keptAs);
    }
  }
  study::MissedIdiomList list = std::move(c.Entries);
  for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) study::NoteMiss(list, *it);
  edit(list);
  std::string error;
  if (!ui::WriteFileAtomically(path_, study::MissedIdiomsText(list), &error)) return Fail(error);
  waiting_.clear();
  told_.clear();
  lastFailure_.clear();
  return true;
}

void MissedIdiomsNotebook::Note(study::MissedIdiom miss) {
  Settle();
  if (!study::NoteMiss(waiting_, std::move(miss))) return;
  auto write = [this] {
    try {
      Change([](study::MissedIdiomList&) {});
    } catch (const std::bad_alloc&) {
      Fail("メモリが足りません");
    }
  };
  try {
    writing_ = std::async(std::launch::async, write);
  } catch (const std::system_error&) {
    write();  // no thread to be had: written here, as any other change
  }
}

void MissedIdiomsNotebook::Settle() {
  if (writing_.valid()) writing_.get();
}

bool MissedIdiomsNotebook::Forget(std::u16string_view jukugo) {
  Settle();
  told_.clear();  // the player asked for this change: what it cannot do is told again
  return Change([&](study::MissedIdiomList& list) { study::ForgetIdiom(list, jukugo); });
}

bool MissedIdiomsNotebook::ForgetAll() {
  Settle();
  told_.clear();
  return Change([](study::MissedIdiomList& list) { list.clear(); });
}

bool MissedIdiomsNotebook::WriteWaitingNotes() {
  Settle();
  return waiting_.empty() || Change([](study::MissedIdiomList&) {});
}

std::vector<NotebookTrouble> MissedIdiomsNotebook::TakeTroubles() {
  Settle();
  told_.insert(told_.end(), troubles_.begin(), troubles_.end());
  return std::exchange(troubles_, {});
}

}  // namespace study

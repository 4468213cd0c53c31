#include "study/notebook.h"

#include <algorithm>
#include <iostream>
#include <new>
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
    c.Entries = MissedIdiomsFrom(*questions);
    c.Whole = !questions->TextLeftOut;
  } catch (const std::bad_alloc&) {
    std::cerr << "jukugo-rakka: not enough memory to read " << path_ << "\n";
    c = Contents{{}, true, false, true};
  }
  return c;
}

MissedIdiomsNotebook::View MissedIdiomsNotebook::Read() const {
  Contents c = ReadFile();
  View v{std::move(c.Entries), c.Readable};
  for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) NoteMiss(v.Entries, *it);
  for (const std::u16string& jukugo : forgetting_) ForgetIdiom(v.Entries, jukugo);
  return v;
}

bool MissedIdiomsNotebook::Fail(std::string reason) {
  lastFailure_ = reason;
  Troubles.Report({FileTrouble::Kind::NotWritten, path_, std::move(reason)});
  return false;
}

void MissedIdiomsNotebook::Hold(MissedIdiom miss) {
  std::erase(forgetting_, miss.Jukugo);
  NoteMiss(waiting_, std::move(miss));
}

void MissedIdiomsNotebook::HoldForget(std::u16string jukugo) {
  if (std::find(forgetting_.begin(), forgetting_.end(), jukugo) == forgetting_.end()) {
    forgetting_.push_back(std::move(jukugo));
  }
}

bool MissedIdiomsNotebook::Change(bool forgetAll) {
  if (!noPlace_.empty()) return Fail(noPlace_);
  Contents c = ReadFile();
  MissedIdiomList list = std::move(c.Entries);
  bool changed = !waiting_.empty() || forgetAll;
  for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) NoteMiss(list, *it);
  if (forgetAll) list.clear();
  for (const std::u16string& jukugo : forgetting_) changed = ForgetIdiom(list, jukugo) || changed;
  if (!changed) forgetting_.clear();  // none of them is in the file
  if (!changed) return true;  // the file stays as the player left it
  if (c.Exists && (!c.Readable || !c.Whole)) {
    // The player's file stays whole under another name; the notebook starts again with
    // what could be read of it.
    std::string keptAs, error;
    if (!ui::KeepAside(path_, ".unreadable", &keptAs, &error)) return Fail(error);
    if (!keptAs.empty()) {
      Troubles.Report({c.Readable ? FileTrouble::Kind::Misshapen : FileTrouble::Kind::Unreadable, path_, keptAs});
    }
  }
  std::string error;
  if (!ui::WriteFileAtomically(path_, MissedIdiomsText(list), &error)) return Fail(error);
  waiting_.clear();
  forgetting_.clear();
  Troubles.Passed(path_);
  Troubles.Forgive();
  lastFailure_.clear();
  return true;
}

}  // namespace study

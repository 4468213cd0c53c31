#include "study/progress_record.h"

#include <sys/stat.h>

#include <iostream>
#include <new>

#include "bank/added_questions.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace study {

namespace {

// A text as a column holds it: cut as every reader of the game cuts it, and without the
// tabs and line breaks that would cut the line apart.
std::u16string AsColumn(std::u16string_view text) {
  std::u16string t(bank::CapText(text));
  for (char16_t& c : t) {
    if (c == u'\t' || c == u'\r' || c == u'\n' || c == 0) c = u' ';
  }
  return t;
}

int Plus(int n) { return n < kMaxCount ? n + 1 : kMaxCount; }

constexpr std::string_view kLeftAloneReason = "読み込めないファイルがあるため、上書きせずにそのまま残しています";

}  // namespace

void ProgressRecord::Hold(Judgement j) {
  j.Jukugo = AsColumn(j.Jukugo);
  j.Yomi = AsColumn(j.Yomi);
  if (j.Jukugo.size() != kIdiomLength) return;  // no question of the game; nothing to learn
  held_.push_back(j);
  heldDays_.push_back(std::move(j));
}

void ProgressRecord::HoldRetire(std::u16string jukugo) {
  Judgement j;
  j.Jukugo = std::move(jukugo);
  j.Retiring = true;
  held_.push_back(std::move(j));
}

template <typename T>
std::optional<T> ProgressRecord::ReadTable(const std::string& path) const {
  if (!noPlace_.empty() || !ui::PathExists(path)) return T{};
  try {
    const std::optional<std::string> bytes = ui::ReadFileBytes(path, kMaxBytes);
    if (!bytes) return std::nullopt;
    T table = T::Parse(*bytes);
    if (!table.Whole()) {
      std::cerr << "jukugo-rakka: " << path << " holds a NUL character, after which nothing is read\n";
      return std::nullopt;
    }
    NameKeptLines(table, path);
    return table;
  } catch (const std::bad_alloc&) {
    std::cerr << "jukugo-rakka: not enough memory to read " << path << "\n";
    return std::nullopt;
  }
}

template <typename T>
void ProgressRecord::NameKeptLines(const T& table, const std::string& path) const {
  for (const auto& line : table.Kept()) {
    if (!namedLines_.insert(path + '\n' + line.Text).second) continue;
    std::cerr << "jukugo-rakka: " << path << ": line " << line.Number
              << " is not a line the game reads; it is kept as it is: " << line.Text << "\n";
  }
}

std::vector<Judgement> ProgressRecord::ApplyTo(ProgressTable& record, std::vector<std::u16string>* retired) const {
  std::vector<std::u16string> learned;
  std::vector<Judgement> waiting;
  for (const Judgement& j : held_) {
    Progress* p = record.Find(j.Jukugo);
    if (!p && record.KeptFor(j.Jukugo)) {
      waiting.push_back(j);
      continue;
    }
    if (j.Retiring) {
      if (p) Retire(*p);
      continue;
    }
    if (!p) {
      Progress first;
      first.Jukugo = j.Jukugo;
      first.Yomi = j.Yomi;
      p = &record.Add(std::move(first));
    }
    if (p->Yomi.empty()) p->Yomi = j.Yomi;  // a reading the player wrote stays
    if (Judge(*p, j.Given, j.On) == ReviewChange::Retired) learned.push_back(j.Jukugo);
  }
  // Learned as the last of the verdicts left it: one missed again after it is not.
  if (!retired) return waiting;
  for (const std::u16string& jukugo : learned) {
    if (!study::InReview(*record.Find(jukugo))) retired->push_back(jukugo);
  }
  return waiting;
}

void ProgressRecord::ApplyTo(DayLog& days) const {
  for (const Judgement& j : heldDays_) {
    const std::u16string key = DayRows::Key({j.On});
    DayCount* d = days.Find(key);
    if (!d) d = &days.Add({j.On});
    int& count = j.Given == Answer::Right ? d->Right : d->Wrong;
    count = Plus(count);
  }
}

bool ProgressRecord::Fail(std::string reason) {
  // The file a change would have written first: the record, unless only the day log waits.
  return FailOn(held_.empty() && !heldDays_.empty() ? dayLogPath_ : path_, std::move(reason));
}

bool ProgressRecord::FailOn(const std::string& path, std::string reason) {
  (path == dayLogPath_ ? dayLogFailure_ : recordFailure_) = reason;
  Troubles.Report({FileTrouble::Kind::NotWritten, path, std::move(reason)});
  return false;
}

bool ProgressRecord::LeftAlone(const std::string& path) {
  (path == dayLogPath_ ? dayLogFailure_ : recordFailure_) = kLeftAloneReason;
  Troubles.Report({FileTrouble::Kind::LeftAlone, path, {}});
  return false;
}

void ProgressRecord::Written(const std::string& path) {
  (path == dayLogPath_ ? dayLogFailure_ : recordFailure_).clear();
  Troubles.Passed(path);
}

ProgressRecord::Waiting ProgressRecord::WaitingCounts() const {
  Waiting w;
  // An answer that waits for the record also waits for the day log, unless it is in the
  // log already (held back by its idiom's unreadable line): those are told with the record.
  std::size_t forBoth = 0;
  for (const Judgement& j : held_) {
    ++(j.Retiring ? w.Learned : w.Answers);
    if (!j.Retiring && !j.InDayLog) ++forBoth;
  }
  w.DayLogOnly = heldDays_.size() - std::min(forBoth, heldDays_.size());
  return w;
}

bool ProgressRecord::Change(std::vector<std::u16string>* retired) {
  if (!noPlace_.empty()) return Fail(noPlace_);
  std::string error;
  if (!held_.empty()) {
    std::optional<ProgressTable> record = ReadTable<ProgressTable>(path_);
    if (!record) return LeftAlone(path_);
    std::vector<std::u16string> learned;
    std::vector<Judgement> waiting = ApplyTo(*record, &learned);
    if (!ui::WriteFileAtomically(path_, record->Text(), &error)) return FailOn(path_, std::move(error));
    Written(path_);
    // Under the folder's lock no other game changes the file between the write and this look.
    Know(*record, StampOf(path_));
    if (retired) retired->insert(retired->end(), learned.begin(), learned.end());
    held_ = std::move(waiting);
  }
  if (!heldDays_.empty()) {
    std::optional<DayLog> days = ReadTable<DayLog>(dayLogPath_);
    if (!days) return LeftAlone(dayLogPath_);
    ApplyTo(*days);
    if (!ui::WriteFileAtomically(dayLogPath_, days->Text(), &error)) return FailOn(dayLogPath_, std::move(error));
    Written(dayLogPath_);
    heldDays_.clear();
    for (Judgement& j : held_) j.InDayLog = true;
  }
  Troubles.Forgive();
  if (!held_.empty()) return HeldBack();
  return true;
}

bool ProgressRecord::HeldBack() {
  std::u16string idioms;
  for (const Judgement& j : held_) {
    const std::u16string named = u"「" + j.Jukugo + u"」";
    if (idioms.find(named) == std::u16string::npos) idioms += named;
  }
  recordFailure_ = ui::Utf16ToUtf8(idioms) + "の行を読み込めないため、その熟語の答えを書き込めません";
  return false;
}

ProgressRecord::View ProgressRecord::Read() const {
  View v;
  std::optional<ProgressTable> record = ReadTable<ProgressTable>(path_);
  std::optional<DayLog> days = ReadTable<DayLog>(dayLogPath_);
  v.Readable = record && days;
  if (!record) record.emplace();
  if (!days) days.emplace();
  for (const auto& line : record->Kept()) v.KeptLines.push_back(line.Number);
  for (const auto& line : days->Kept()) v.KeptDayLines.push_back(line.Number);
  ApplyTo(*record, nullptr);
  ApplyTo(*days);
  v.Entries = record->Entries();
  v.Days = days->Entries();
  return v;
}

std::optional<ProgressRecord::FileStamp> ProgressRecord::StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

void ProgressRecord::Know(const ProgressTable& record, std::optional<FileStamp> stamp) {
  auto known = std::make_shared<KnownRows>();
  for (Progress& p : record.Entries()) {
    if (study::InReview(p)) known->InReview.push_back(std::move(p));
  }
  known->Stamp = stamp;
  known_ = std::move(known);
}

std::shared_ptr<const std::vector<Progress>> ProgressRecord::InReview() {
  // The stamp is taken before the file is read: a file changed while it is read is read
  // again next time.
  const std::optional<FileStamp> stamp = noPlace_.empty() ? StampOf(path_) : std::nullopt;
  if (!known_ || known_->Stamp != stamp) {
    known_.reset();
    if (std::optional<ProgressTable> record = ReadTable<ProgressTable>(path_)) Know(*record, stamp);
  }
  if (held_.empty() && known_) return {known_, &known_->InReview};
  // What is held changes the rows of idioms out of review too: those are in the file only.
  std::vector<Progress> rows;
  for (Progress& p : Read().Entries) {
    if (study::InReview(p)) rows.push_back(std::move(p));
  }
  return std::make_shared<const std::vector<Progress>>(std::move(rows));
}

}  // namespace study

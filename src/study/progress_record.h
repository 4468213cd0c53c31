// The progress record, 学習記録.tsv, and its day log, 日ごとの記録.tsv, and every change
// made to them. Like the notebook, each change reads the files again, so that a player's
// edits stay, and replaces them whole. A line that is not a row stays as it stands, is
// named once on standard error and shown in the learning window, and an answer for an
// idiom whose line it is waits until it can be read; a file that cannot be read is left
// as it is, never overwritten, and what it should take waits until it can be read.
//
// Every call runs where it is called; the study room runs the changes beside the game's
// thread with the folder's save lock held.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "study/progress_table.h"
#include "study/troubles.h"

namespace study {

// One verdict of the game, as the record counts it; or, with Retiring, the player's 覚えた.
struct Judgement {
  std::u16string Jukugo;
  std::u16string Yomi;
  Answer Given = Answer::Right;
  Day On;
  bool Retiring = false;
  bool InDayLog = false;  // its answer is counted in the day log; it waits for the record alone
};

class ProgressRecord {
 public:
  void SetPaths(std::string record, std::string dayLog) {
    path_ = std::move(record);
    dayLogPath_ = std::move(dayLog);
    noPlace_.clear();
    known_.reset();
  }
  void SetNoPlace(std::string shownRecord, std::string shownDayLog, std::string reason) {
    SetPaths(std::move(shownRecord), std::move(shownDayLog));
    noPlace_ = std::move(reason);
  }
  const std::string& Path() const { return path_; }
  const std::string& DayLogPath() const { return dayLogPath_; }

  // To go in with the next change.
  void Hold(Judgement j);
  // The idiom leaves review as learned (覚えた in the notebook's window), in its turn
  // among the verdicts held.
  void HoldRetire(std::u16string jukugo);
  // Reads both files, puts in what is held, in the order it came, and writes them. The
  // idioms that held verdicts left learned are added to `retired`. False when either file could not be read or
  // written; what it should have taken stays held, and the troubles say why.
  bool Change(std::vector<std::u16string>* retired);
  bool Fail(std::string reason);

  struct View {
    std::vector<Progress> Entries;  // in the file's order, then the idioms first judged since
    std::vector<DayCount> Days;
    bool Readable = true;  // false: a file is there but cannot be read
    // The lines of each file kept as they stand, by number (1: the first); an answer for
    // an idiom whose line is among them waits, held, until the line can be read.
    std::vector<int> KeptLines;
    std::vector<int> KeptDayLines;
  };
  // As the files hold it now, with what is held put in; reading changes nothing.
  View Read() const;
  // The entries of Read() that are in review, in its order, the day log unread: what a
  // review question is picked from. The rows in review as this record last wrote or read
  // the file are kept, and stand for it while it stays the same file with the same size and
  // times of change, so that the question at each question's start does not read the whole
  // record again; a file changed since is read, as is one with something held.
  std::shared_ptr<const std::vector<Progress>> InReview();

  // The answers and retirements not yet in both files (a record written with a day log
  // that failed still holds its answers for the log; one held back from the record by its
  // idiom's unreadable line may be in the log already).
  std::size_t HeldCount() const {
    auto recordOnly = [](const Judgement& j) { return j.Retiring || j.InDayLog; };
    return heldDays_.size() + static_cast<std::size_t>(std::count_if(held_.begin(), held_.end(), recordOnly));
  }
  // What waits, by file and in the player's terms, for the message at the close: answers
  // and 覚えた marks not yet in the record, answers that only the day log lacks; and why
  // each file's last write failed.
  struct Waiting {
    std::size_t Answers = 0;
    std::size_t Learned = 0;
    std::size_t DayLogOnly = 0;
  };
  Waiting WaitingCounts() const;
  const std::string& RecordFailure() const { return recordFailure_; }
  const std::string& DayLogFailure() const { return dayLogFailure_; }

  TroubleLog Troubles;

  // The largest file read: some 150,000 idioms, far beyond every idiom a player meets.
  static constexpr std::size_t kMaxBytes = 8u << 20;

 private:
  // A file of the two could not be written, or read (and so is left as it is).
  bool FailOn(const std::string& path, std::string reason);
  // The file was written: its failure and troubles have passed.
  void Written(const std::string& path);
  bool LeftAlone(const std::string& path);
  // A file's table; nothing when it is there but cannot be read.
  template <typename T>
  std::optional<T> ReadTable(const std::string& path) const;
  // Applies what is held to the tables, the retired idioms into `retired`. Returns what
  // the record could not take: what came for an idiom whose own line is kept unread,
  // which a second row of that idiom would stand beside.
  std::vector<Judgement> ApplyTo(ProgressTable& record, std::vector<std::u16string>* retired) const;
  void ApplyTo(DayLog& days) const;
  // Change's answer while some of what is held waits for an unreadable line.
  bool HeldBack();
  // Names each kept line once on standard error.
  template <typename T>
  void NameKeptLines(const T& table, const std::string& path) const;

  // Which file the path leads to, its size and its times of change, to the nanosecond.
  struct FileStamp {
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t Modified = 0, Changed = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  // Nothing for a file that is not there (or cannot be looked at).
  static std::optional<FileStamp> StampOf(const std::string& path);
  // The record's rows in review as the file held them (nothing held put in), and its stamp
  // then; kept between changes, and handed to the game's thread only when none is running.
  struct KnownRows {
    std::vector<Progress> InReview;
    std::optional<FileStamp> Stamp;
  };
  void Know(const ProgressTable& record, std::optional<FileStamp> stamp);
  std::shared_ptr<const KnownRows> known_;

  std::string path_;
  std::string dayLogPath_;
  std::string noPlace_;
  std::vector<Judgement> held_;      // not yet in the record, in order
  std::vector<Judgement> heldDays_;  // answers not yet in the day log
  std::string recordFailure_;
  std::string dayLogFailure_;
  mutable std::set<std::string> namedLines_;  // kept lines already named, by path and text
};

}  // namespace study

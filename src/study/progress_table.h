// The study room's tab-separated files as lines: the rows read as values, each keyed by
// its first column, and every other line kept exactly as it stands, in the file's order.
// A spreadsheet opens what this writes as it is (UTF-8, LF, a line of column names), and
// what a spreadsheet or an editor saves reads back: a mark, CRLF, UTF-16, fields in
// double quotes, dates as 2026/12/1, numbers as " 3" or 3.0, the columns in another order
// and columns of the player's own. The file is written back in the player's order of
// columns, theirs kept in place, with the game's values in the game's own forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "study/calendar.h"
#include "study/schedule.h"

namespace study {

// How one kind of file reads and writes its rows.
struct RecordRows {  // 学習記録.tsv
  using Row = Progress;
  static constexpr std::string_view Header = kRecordHeader;
  static constexpr int Columns = kRecordColumns;
  // The fields in the order of Header, each as a spreadsheet's reader gives it (without
  // its quotes); and back, each as a spreadsheet reads it.
  static std::optional<Row> Read(const std::vector<std::u16string_view>& fields);
  static std::array<std::u16string, Columns> Write(const Row& row);
  static const std::u16string& Key(const Row& row) { return row.Jukugo; }
};

struct DayCount {
  Day Date;
  int Right = 0;
  int Wrong = 0;
  friend bool operator==(const DayCount&, const DayCount&) = default;
};
struct DayRows {  // 日ごとの記録.tsv
  using Row = DayCount;
  static constexpr std::string_view Header = kDayLogHeader;
  static constexpr int Columns = kDayLogColumns;
  static std::optional<Row> Read(const std::vector<std::u16string_view>& fields);
  static std::array<std::u16string, Columns> Write(const Row& row);
  static std::u16string Key(const Row& row);
};

template <typename Rows>
class Table {
 public:
  using Row = typename Rows::Row;

  // The file's bytes; empty for a file not yet written. A first line that names every
  // column of Header, in any order and among names of the player's own, is the line of
  // column names, and the rows are read by it; without one they are read in Header's order.
  static Table Parse(std::string_view bytes);
  // The line of column names, the player's when the file had one, then every line in
  // order; UTF-8 with LF.
  std::string Text() const;

  // The row of this key, or nothing.
  Row* Find(std::u16string_view key);
  // A new row at the end.
  Row& Add(Row row);
  // The rows read and added, in the file's order.
  std::vector<Row> Entries() const;
  std::size_t Size() const { return lines_.size(); }
  // False when the text stops before the file ends (a NUL byte, or a U+0000 in UTF-16):
  // what follows is no text to keep, and a file written from this table would lose it.
  bool Whole() const { return whole_; }

  // The lines kept as they stand because they are not rows (bad values, too few columns,
  // a second line for a key), by their line number in the file, 1 being the first.
  struct KeptLine {
    int Number;
    std::string Text;  // as the file held it (UTF-8 for a file of another encoding)
  };
  const std::vector<KeptLine>& Kept() const { return kept_; }
  // True when a kept line names this key in its key column: the key's own line, which
  // a row added for the key would stand beside.
  bool KeptFor(std::u16string_view key) const { return keptKeys_.contains(std::u16string(key)); }

 private:
  struct Line {
    std::optional<Row> Entry;
    // The whole line when kept; for a row, the whole line when the file has columns of
    // the player's or another order (their columns are written back as they stand), else
    // empty.
    std::string Text;
  };
  std::string RowText(const Line& line) const;

  std::vector<Line> lines_;
  std::vector<KeptLine> kept_;
  bool whole_ = true;
  std::unordered_map<std::u16string, std::size_t> index_;
  std::unordered_set<std::u16string> keptKeys_;
  // The columns as the player's line of names put them: where each of Header's stands,
  // and which of Header's each of theirs is (-1: one of the player's own; none at all
  // without a line of names, when the columns are read in Header's order).
  std::array<int, Rows::Columns> at_ = [] {
    std::array<int, Rows::Columns> in{};
    for (int k = 0; k < Rows::Columns; ++k) in[k] = k;
    return in;
  }();
  std::vector<int> owner_;
  std::string header_;  // the player's line of names as it stood; empty: Header
};

using ProgressTable = Table<RecordRows>;
using DayLog = Table<DayRows>;

}  // namespace study

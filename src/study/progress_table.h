// The study room's tab-separated files as lines: the rows read as values, each keyed by
// its first column, and every other line kept exactly as it stands, in the file's order.
// A spreadsheet opens what this writes as it is (UTF-8, LF, a line of column names), and
// what a spreadsheet or an editor saves reads back: a mark, CRLF, UTF-16, extra columns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "study/calendar.h"
#include "study/schedule.h"

namespace study {

// How one kind of file reads and writes its rows.
struct RecordRows {  // 学習記録.tsv
  using Row = Progress;
  static constexpr std::string_view Header = kRecordHeader;
  static constexpr int Columns = kRecordColumns;
  static std::optional<Row> Read(const std::vector<std::u16string_view>& fields);
  static std::u16string Write(const Row& row);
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
  static std::u16string Write(const Row& row);
  static std::u16string Key(const Row& row);
};

template <typename Rows>
class Table {
 public:
  using Row = typename Rows::Row;

  // The file's bytes; empty for a file not yet written. The line of column names is
  // recognised and dropped, wherever the file's first line is it.
  static Table Parse(std::string_view bytes);
  // Column names, then every line in order; UTF-8 with LF.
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

 private:
  struct Line {
    std::optional<Row> Entry;
    std::string Text;  // the whole line when kept, or the columns after the row's own
  };
  std::vector<Line> lines_;
  std::vector<KeptLine> kept_;
  bool whole_ = true;
  std::unordered_map<std::u16string, std::size_t> index_;
};

using ProgressTable = Table<RecordRows>;
using DayLog = Table<DayRows>;

}  // namespace study

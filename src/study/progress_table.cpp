#include "study/progress_table.h"

#include "bank/added_questions.h"
#include "ui/text.h"
#include "ui/text_encoding.h"
#include "ui/utf8.h"

namespace study {

namespace {

// A count as written: digits only, empty for 0, anything beyond the limit read as it.
std::optional<int> ReadCount(std::u16string_view field) {
  long long n = 0;
  for (char16_t c : field) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = std::min<long long>(n * 10 + (c - u'0'), kMaxCount);
  }
  return static_cast<int>(n);
}

// A date as written; an empty field is no date.
std::optional<std::optional<Day>> ReadDate(std::u16string_view field) {
  if (field.empty()) return std::optional<Day>{};
  for (char16_t c : field) {
    if (c > 0x7F) return std::nullopt;
  }
  const auto day = ParseDay(ui::Utf16ToUtf8(field));
  if (!day) return std::nullopt;
  return std::optional<Day>{day};
}

std::u16string Count(int n) { return ui::IntToStr(n); }
std::u16string Date(const std::optional<Day>& d) { return d ? ui::Utf8ToUtf16Lossy(FormatDay(*d)) : u""; }

std::vector<std::u16string_view> Split(std::u16string_view line, char16_t by) {
  std::vector<std::u16string_view> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = line.find(by, from);
    parts.push_back(line.substr(from, at == std::u16string_view::npos ? std::u16string_view::npos : at - from));
    if (at == std::u16string_view::npos) return parts;
    from = at + 1;
  }
}

// A line without its CR (a Windows line break) and any CR before it, so that what is
// kept reads back as kept under LF breaks.
template <typename T>
T WithoutCr(T line) {
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::optional<Progress> RecordRows::Read(const std::vector<std::u16string_view>& f) {
  Progress p;
  if (f[0].size() != kIdiomLength) return std::nullopt;
  p.Jukugo = f[0];
  p.Yomi = bank::CapText(f[1]);
  const auto asked = ReadCount(f[2]), right = ReadCount(f[3]), wrong = ReadCount(f[4]), run = ReadCount(f[5]),
             step = ReadCount(f[6]);
  const auto due = ReadDate(f[7]), last = ReadDate(f[8]);
  if (!asked || !right || !wrong || !run || !step || !due || !last) return std::nullopt;
  p.Asked = *asked;
  p.Right = *right;
  p.Wrong = *wrong;
  p.Run = *run;
  p.Step = std::min(*step, kLastStep);
  p.Last = *last;
  if (InReview(p)) {
    if (!*due) return std::nullopt;  // in review, but never due: no schedule to keep
    p.Due = *due;
  }
  return p;
}

std::u16string RecordRows::Write(const Progress& p) {
  return p.Jukugo + u'\t' + p.Yomi + u'\t' + Count(p.Asked) + u'\t' + Count(p.Right) + u'\t' + Count(p.Wrong) +
         u'\t' + Count(p.Run) + u'\t' + Count(p.Step) + u'\t' + (InReview(p) ? Date(p.Due) : u"") + u'\t' +
         Date(p.Last);
}

std::optional<DayCount> DayRows::Read(const std::vector<std::u16string_view>& f) {
  const auto date = ReadDate(f[0]);
  const auto right = ReadCount(f[1]), wrong = ReadCount(f[2]);
  if (!date || !*date || !right || !wrong) return std::nullopt;
  return DayCount{**date, *right, *wrong};
}

std::u16string DayRows::Write(const DayCount& d) { return Date(d.Date) + u'\t' + Count(d.Right) + u'\t' + Count(d.Wrong); }

std::u16string DayRows::Key(const DayCount& d) { return Date(d.Date); }

template <typename Rows>
Table<Rows> Table<Rows>::Parse(std::string_view bytes) {
  Table t;
  const ui::DecodedText decoded = ui::DecodeText(bytes);
  if (decoded.Encoding == ui::TextEncoding::Utf16Le || decoded.Encoding == ui::TextEncoding::Utf16Be) {
    t.whole_ = decoded.Text.size() * 2 + 3 >= bytes.size();  // its mark, and an odd last byte
  } else {
    t.whole_ = bytes.find('\0') == std::string_view::npos;
  }
  std::vector<std::u16string_view> lines = Split(decoded.Text, u'\n');
  // A UTF-8 file's lines are kept byte for byte, a stray bad sequence included; the lines
  // of a file in another encoding are kept as the same text in UTF-8.
  std::vector<std::string_view> raw;
  if (decoded.Encoding == ui::TextEncoding::Utf8) {
    std::string_view body = bytes;
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    std::size_t from = 0;
    for (;;) {
      const std::size_t at = body.find('\n', from);
      raw.push_back(body.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
      if (at == std::string_view::npos) break;
      from = at + 1;
    }
    if (raw.size() != lines.size()) raw.clear();
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the last line's break
  // A line each: a record of 10,000 idioms is not moved about as it grows.
  t.lines_.reserve(lines.size());
  t.index_.reserve(lines.size());
  const std::u16string header = ui::Utf8ToUtf16Lossy(Rows::Header);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view line = WithoutCr(lines[i]);
    if (i == 0 && line == header) continue;
    const std::vector<std::u16string_view> fields = Split(line, u'\t');
    std::optional<Row> row;
    if (fields.size() >= static_cast<std::size_t>(Rows::Columns)) row = Rows::Read(fields);
    if (row && !t.index_.contains(Rows::Key(*row))) {
      std::u16string_view extra;
      if (fields.size() > static_cast<std::size_t>(Rows::Columns)) {
        extra = line.substr(static_cast<std::size_t>(fields[Rows::Columns].data() - line.data()));
      }
      t.Add(std::move(*row));
      t.lines_.back().Text = ui::Utf16ToUtf8(extra);
      continue;
    }
    std::string text = raw.empty() ? ui::Utf16ToUtf8(line) : std::string(WithoutCr(raw[i]));
    if (!line.empty()) t.kept_.push_back({static_cast<int>(i) + 1, text});
    t.lines_.push_back({std::nullopt, std::move(text)});
  }
  return t;
}

template <typename Rows>
std::string Table<Rows>::Text() const {
  std::string text(Rows::Header);
  text += '\n';
  for (const Line& line : lines_) {
    if (line.Entry) {
      text += ui::Utf16ToUtf8(Rows::Write(*line.Entry));
      if (!line.Text.empty()) text += '\t';
    }
    text += line.Text;
    text += '\n';
  }
  return text;
}

template <typename Rows>
typename Table<Rows>::Row* Table<Rows>::Find(std::u16string_view key) {
  const auto it = index_.find(std::u16string(key));
  return it == index_.end() ? nullptr : &*lines_[it->second].Entry;
}

template <typename Rows>
typename Table<Rows>::Row& Table<Rows>::Add(Row row) {
  index_.emplace(Rows::Key(row), lines_.size());
  lines_.push_back({std::move(row), {}});
  return *lines_.back().Entry;
}

template <typename Rows>
std::vector<typename Table<Rows>::Row> Table<Rows>::Entries() const {
  std::vector<Row> rows;
  rows.reserve(index_.size());
  for (const Line& line : lines_) {
    if (line.Entry) rows.push_back(*line.Entry);
  }
  return rows;
}

template class Table<RecordRows>;
template class Table<DayRows>;

}  // namespace study

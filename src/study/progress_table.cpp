#include "study/progress_table.h"

#include <algorithm>

#include "bank/added_questions.h"
#include "ui/text.h"
#include "ui/text_encoding.h"
#include "ui/utf8.h"

namespace study {

namespace {

// A line's fields as a spreadsheet writes them: cut at tabs, and a field that begins with
// a double quote runs to the quote that closes it, tabs inside it, "" inside it standing
// for one quote.
template <typename C>
struct Fields {
  std::vector<std::basic_string_view<C>> Raw;   // each as it stands in the line
  std::vector<std::basic_string_view<C>> Text;  // each as it reads: without its quotes
  // False when a quote is left open (a field that goes on past the line's end) or text
  // follows a closing quote: the line is no row. The fields before that one are there.
  bool Whole = true;
};

// Cuts `line` into `out`. The texts unquoted live in `scratch`, reused from line to line.
template <typename C>
void SplitFields(std::basic_string_view<C> line, Fields<C>& out, std::basic_string<C>& scratch) {
  using View = std::basic_string_view<C>;
  out.Raw.clear();
  out.Text.clear();
  out.Whole = true;
  scratch.clear();
  scratch.reserve(line.size());  // never more than the line: the views into it stay put
  std::size_t at = 0;
  for (;;) {
    const std::size_t from = at;
    if (at < line.size() && line[at] == C('"')) {
      std::size_t close = at + 1;
      bool doubled = false;
      for (; close < line.size(); ++close) {
        if (line[close] != C('"')) continue;
        if (close + 1 < line.size() && line[close + 1] == C('"')) {
          doubled = true;
          ++close;
          continue;
        }
        break;
      }
      if (close >= line.size() || (close + 1 < line.size() && line[close + 1] != C('\t'))) {
        out.Raw.push_back(line.substr(from));
        out.Text.push_back(line.substr(from));
        out.Whole = false;
        return;
      }
      View inside = line.substr(at + 1, close - at - 1);
      if (doubled) {
        const std::size_t start = scratch.size();
        for (std::size_t i = 0; i < inside.size(); ++i) {
          scratch.push_back(inside[i]);
          if (inside[i] == C('"')) ++i;
        }
        inside = View(scratch).substr(start);
      }
      at = close + 1;
      out.Raw.push_back(line.substr(from, at - from));
      out.Text.push_back(inside);
    } else {
      at = std::min(line.find(C('\t'), at), line.size());
      out.Raw.push_back(line.substr(from, at - from));
      out.Text.push_back(out.Raw.back());
    }
    if (at == line.size()) return;
    ++at;  // the tab
  }
}

// A text as a spreadsheet reads it back: in quotes when it begins with one or holds a tab
// or a CR, which would end the field or the line.
std::u16string AsField(std::u16string_view text) {
  if (text.empty() || (text.front() != u'"' && text.find_first_of(u"\t\r") == std::u16string_view::npos)) {
    return std::u16string(text);
  }
  std::u16string quoted = u"\"";
  for (char16_t c : text) {
    quoted += c;
    if (c == u'"') quoted += u'"';
  }
  return quoted + u'"';
}

std::u16string_view WithoutBlanks(std::u16string_view field) {
  while (!field.empty() && field.front() == u' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == u' ') field.remove_suffix(1);
  return field;
}

// A count as written: digits, a spreadsheet's blanks around them and its ".0" after them
// allowed, empty for 0; anything beyond the limit read as it. A fraction is no count.
std::optional<int> ReadCount(std::u16string_view field) {
  field = WithoutBlanks(field);
  if (const std::size_t point = field.find(u'.'); point != std::u16string_view::npos) {
    const std::u16string_view fraction = field.substr(point + 1);
    if (point == 0 || fraction.empty() || fraction.find_first_not_of(u'0') != std::u16string_view::npos) {
      return std::nullopt;
    }
    field = field.substr(0, point);
  }
  long long n = 0;
  for (char16_t c : field) {
    if (c < u'0' || c > u'9') return std::nullopt;
    n = std::min<long long>(n * 10 + (c - u'0'), kMaxCount);
  }
  return static_cast<int>(n);
}

// A date as written (see ParseDay), blanks around it allowed; an empty field is no date.
std::optional<std::optional<Day>> ReadDate(std::u16string_view field) {
  field = WithoutBlanks(field);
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

// The names of Header's columns, in its order.
template <typename Rows>
const std::array<std::u16string, Rows::Columns>& ColumnNames() {
  static const std::array<std::u16string, Rows::Columns> names = [] {
    std::array<std::u16string, Rows::Columns> in;
    const std::u16string header = ui::Utf8ToUtf16Lossy(Rows::Header);
    const std::vector<std::u16string_view> parts = Split(header, u'\t');
    for (int k = 0; k < Rows::Columns; ++k) in[k] = std::u16string(parts[k]);
    return in;
  }();
  return names;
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

std::array<std::u16string, kRecordColumns> RecordRows::Write(const Progress& p) {
  return {AsField(p.Jukugo), AsField(p.Yomi), Count(p.Asked), Count(p.Right), Count(p.Wrong), Count(p.Run),
          Count(p.Step),     InReview(p) ? Date(p.Due) : u"", Date(p.Last)};
}

std::optional<DayCount> DayRows::Read(const std::vector<std::u16string_view>& f) {
  const auto date = ReadDate(f[0]);
  const auto right = ReadCount(f[1]), wrong = ReadCount(f[2]);
  if (!date || !*date || !right || !wrong) return std::nullopt;
  return DayCount{**date, *right, *wrong};
}

std::array<std::u16string, kDayLogColumns> DayRows::Write(const DayCount& d) {
  return {Date(d.Date), Count(d.Right), Count(d.Wrong)};
}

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
  Fields<char16_t> fields;
  std::u16string scratch;
  std::size_t first = 0;
  if (!lines.empty()) {
    const std::u16string_view line = WithoutCr(lines[0]);
    SplitFields(line, fields, scratch);
    // Each name's first column; a name again is a column of the player's.
    std::array<int, Rows::Columns> at;
    at.fill(-1);
    std::vector<int> owner(fields.Text.size(), -1);
    const auto& names = ColumnNames<Rows>();
    for (std::size_t c = 0; c < fields.Text.size() && fields.Whole; ++c) {
      const auto k = std::find(names.begin(), names.end(), WithoutBlanks(fields.Text[c])) - names.begin();
      if (k < Rows::Columns && at[k] < 0) {
        at[k] = static_cast<int>(c);
        owner[c] = static_cast<int>(k);
      }
    }
    if (fields.Whole && std::find(at.begin(), at.end(), -1) == at.end()) {
      t.at_ = at;
      t.owner_ = std::move(owner);
      t.header_ = ui::Utf16ToUtf8(line);
      first = 1;
    }
  }
  // The player's order, or columns of their own: each row keeps its line to write back.
  const bool theirs = !t.owner_.empty() && (t.owner_.size() != static_cast<std::size_t>(Rows::Columns) ||
                                            !std::is_sorted(t.owner_.begin(), t.owner_.end()));
  const auto needs = static_cast<std::size_t>(*std::max_element(t.at_.begin(), t.at_.end())) + 1;
  std::vector<std::u16string_view> ordered(Rows::Columns);
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::u16string_view line = WithoutCr(lines[i]);
    SplitFields(line, fields, scratch);
    std::optional<Row> row;
    if (fields.Whole && fields.Text.size() >= needs) {
      for (int k = 0; k < Rows::Columns; ++k) ordered[k] = fields.Text[t.at_[k]];
      row = Rows::Read(ordered);
    }
    if (row && !t.index_.contains(Rows::Key(*row))) {
      t.Add(std::move(*row));
      if (theirs || fields.Text.size() > static_cast<std::size_t>(Rows::Columns)) {
        t.lines_.back().Text = ui::Utf16ToUtf8(line);
      }
      continue;
    }
    std::string text = raw.empty() ? ui::Utf16ToUtf8(line) : std::string(WithoutCr(raw[i]));
    if (!line.empty()) {
      t.kept_.push_back({static_cast<int>(i) + 1, text});
      // Its key as a spreadsheet reads it; where a quote is left open, also the text in
      // the key's column up to its tab, without quotes.
      const auto keyAt = static_cast<std::size_t>(t.at_[0]);
      if (keyAt < fields.Text.size() && (fields.Whole || keyAt + 1 < fields.Text.size())) {
        t.keptKeys_.emplace(fields.Text[keyAt]);
      }
      if (!fields.Whole) {
        const std::vector<std::u16string_view> plain = Split(line, u'\t');
        if (keyAt < plain.size()) {
          std::u16string_view key = plain[keyAt];
          if (!key.empty() && key.front() == u'"') key.remove_prefix(1);
          if (!key.empty() && key.back() == u'"') key.remove_suffix(1);
          t.keptKeys_.emplace(key);
        }
      }
    }
    t.lines_.push_back({std::nullopt, std::move(text)});
  }
  return t;
}

template <typename Rows>
std::string Table<Rows>::RowText(const Line& line) const {
  const std::array<std::u16string, Rows::Columns> values = Rows::Write(*line.Entry);
  // The column of the player's line at `c`: one of the game's, or -1.
  auto owner = [&](std::size_t c) {
    if (owner_.empty()) return c < values.size() ? static_cast<int>(c) : -1;
    return c < owner_.size() ? owner_[c] : -1;
  };
  if (line.Text.empty()) {
    // A row the game added, or one of the game's columns only: the player's columns empty.
    std::u16string text;
    const std::size_t width = owner_.empty() ? values.size() : owner_.size();
    for (std::size_t c = 0; c < width; ++c) {
      if (c > 0) text += u'\t';
      if (const int k = owner(c); k >= 0) text += values[k];
    }
    return ui::Utf16ToUtf8(text);
  }
  // The player's line, each of the game's columns in the game's form, theirs as they stand.
  Fields<char> fields;
  std::string scratch;
  SplitFields(std::string_view(line.Text), fields, scratch);
  std::string text;
  for (std::size_t c = 0; c < fields.Raw.size(); ++c) {
    if (c > 0) text += '\t';
    if (const int k = owner(c); k >= 0) {
      text += ui::Utf16ToUtf8(values[k]);
    } else {
      text += fields.Raw[c];
    }
  }
  return text;
}

template <typename Rows>
std::string Table<Rows>::Text() const {
  std::string text = header_.empty() ? std::string(Rows::Header) : header_;
  text += '\n';
  for (const Line& line : lines_) {
    text += line.Entry ? RowText(line) : line.Text;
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

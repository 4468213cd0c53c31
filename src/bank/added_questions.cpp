#include "bank/added_questions.h"

#include <iostream>
#include <vector>

#include "ui/file_io.h"
#include "ui/text_encoding.h"

namespace bank {

namespace {

constexpr std::size_t kHeaderLines = 15;
constexpr std::size_t kGroupLines = 3;
constexpr std::size_t kPieceBytes = 64u << 10;
// Units of a line kept while it is read: enough for any meaning or reading that fits
// kTextMaxUtf8Bytes (every unit is at least one UTF-8 byte), and for any idiom.
constexpr std::size_t kLineKeepUnits = kTextMaxUtf8Bytes + 1;

// Where the bytes come from. The text is walked more than once, so a piece is asked for
// by its offset.
class Source {
 public:
  virtual ~Source() = default;
  // Bytes from offset on, at least one unless at the end; nothing on a read error.
  virtual std::optional<std::string_view> Piece(std::uint64_t offset) = 0;
  // The size when reading began: a file that grows meanwhile may hold more.
  virtual std::uint64_t Size() const = 0;
};

class MemorySource : public Source {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::string_view> Piece(std::uint64_t offset) override {
    if (offset >= bytes_.size()) return std::string_view();
    return bytes_.substr(static_cast<std::size_t>(offset), kPieceBytes);
  }
  std::uint64_t Size() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

class FileSource : public Source {
 public:
  explicit FileSource(const ui::ReadableFile& file) : file_(file), buffer_(kPieceBytes) {}
  std::optional<std::string_view> Piece(std::uint64_t offset) override {
    auto got = file_.ReadAt(offset, buffer_.data(), buffer_.size());
    if (!got) return std::nullopt;
    return std::string_view(buffer_.data(), *got);
  }
  std::uint64_t Size() const override { return file_.SizeWhenOpened(); }

 private:
  const ui::ReadableFile& file_;
  std::vector<char> buffer_;
};

enum class Walk { Done, TooLarge, Failed };

// Whether bytes hold anything but NULs and blanks: text that a NUL before it would hide.
bool HoldsText(std::string_view bytes) {
  return bytes.find_first_not_of(std::string_view("\0\r\n \t", 5)) != std::string_view::npos;
}

// Where the text ends in a piece that begins `along` bytes into it: at a NUL byte (units
// of 1 byte), at an aligned U+0000 (units of 2), or nowhere (units of 0).
std::size_t FindTerminator(std::string_view piece, int unitBytes, std::uint64_t along) {
  if (unitBytes == 1) return piece.find('\0');
  if (unitBytes == 2) {
    for (std::size_t p = along % 2; p + 1 < piece.size(); p += 2) {
      if (piece[p] == '\0' && piece[p + 1] == '\0') return p;
    }
  }
  return std::string_view::npos;
}

// Hands the text's bytes from `start` on to `take`, piece by piece, up to its end (see
// FindTerminator); `take` returns false to end the text early. More than maxBytes of
// text is TooLarge. With `textAfterEnd`, the bytes after an end are looked through (not
// kept) for text that the end hides.
template <typename Take>
Walk WalkBytes(Source& source, std::uint64_t start, int unitBytes, std::uint64_t maxBytes, Take take,
               bool* textAfterEnd = nullptr) {
  std::uint64_t offset = start;
  std::uint64_t text = 0;
  bool ended = false;
  for (;;) {
    auto piece = source.Piece(offset);
    if (!piece) return Walk::Failed;
    if (piece->empty()) return Walk::Done;
    const std::uint64_t along = offset - start;
    offset += piece->size();
    if (ended) {
      // Looked through within the same bound as text; past it, whatever follows counts as
      // hidden text, never read.
      text += piece->size();
      if (text > maxBytes) {
        *textAfterEnd = true;
        return Walk::Done;
      }
      if (HoldsText(*piece)) {
        *textAfterEnd = true;
        return Walk::Done;
      }
      continue;
    }
    std::string_view rest;
    const std::size_t end = FindTerminator(*piece, unitBytes, along);
    if (end != std::string_view::npos) {
      rest = piece->substr(end);
      *piece = piece->substr(0, end);
    }
    text += piece->size();
    if (text > maxBytes) return Walk::TooLarge;
    if (!take(*piece)) return Walk::Done;
    if (end == std::string_view::npos) continue;
    if (!textAfterEnd) return Walk::Done;
    if (HoldsText(rest)) {
      *textAfterEnd = true;
      return Walk::Done;
    }
    ended = true;
  }
}

// The encoding by the file's mark, or by how its text reads as UTF-8.
std::optional<ui::TextLayout> DetectLayout(Source& source, std::uint64_t maxBytes, Walk& status) {
  std::string head;
  while (head.size() < 3) {
    auto piece = source.Piece(head.size());
    if (!piece) {
      status = Walk::Failed;
      return std::nullopt;
    }
    if (piece->empty()) break;
    head.append(piece->substr(0, 3 - head.size()));
  }
  if (auto marked = ui::LayoutByMark(head)) return marked;
  ui::Utf8Tally tally;
  std::uint64_t seen = 0;
  const std::uint64_t size = source.Size();
  status = WalkBytes(source, 0, 1, maxBytes, [&](std::string_view piece) {
    tally.Feed(piece);
    seen += piece.size();
    // A CP932 file is told long before its end.
    return !ui::Cp932Settled(tally, size > seen ? size - seen : 0);
  });
  if (status != Walk::Done) return std::nullopt;
  tally.Finish();
  return ui::TextLayout{ui::UnmarkedEncoding(tally), 0};
}

// What a bad UTF-8 sequence decodes to here: a lone low surrogate, which no well-formed
// text yields, so that the line it stands in can be told and its group left out. The
// same unit after a high surrogate is the second half of a character.
constexpr char16_t kBadSequence = u'\xDFFF';

// A run of a line never splits a surrogate pair: decoders give both halves at once.
bool HoldsBadSequence(std::u16string_view run) {
  for (std::size_t i = run.find(kBadSequence); i != std::u16string_view::npos; i = run.find(kBadSequence, i + 1)) {
    if (i == 0 || run[i - 1] < 0xD800 || run[i - 1] > 0xDBFF) return true;
  }
  return false;
}

// Splits units into lines at CR LF, CR or LF. Of each line it keeps the first
// kLineKeepUnits units and counts the rest. A break at the very end starts no line.
class LineSplitter {
 public:
  template <typename OnLine>
  void Feed(std::u16string_view units, OnLine onLine) {
    std::size_t i = 0;
    if (afterCr_ && !units.empty()) {
      afterCr_ = false;
      if (units[0] == u'\n') i = 1;
    }
    while (i < units.size()) {
      std::size_t end = i;
      while (end < units.size() && units[end] != u'\r' && units[end] != u'\n') ++end;
      Take(units.substr(i, end - i));
      if (end == units.size()) return;
      onLine(std::u16string_view(line_), total_, bad_);
      line_.clear();
      total_ = 0;
      open_ = false;
      bad_ = false;
      i = end + 1;
      if (units[end] == u'\r') {
        if (i == units.size()) {
          afterCr_ = true;
        } else if (units[i] == u'\n') {
          ++i;
        }
      }
    }
  }
  template <typename OnLine>
  void Finish(OnLine onLine) {
    if (open_) onLine(std::u16string_view(line_), total_, bad_);
    line_.clear();
    total_ = 0;
    open_ = false;
    bad_ = false;
  }

 private:
  void Take(std::u16string_view run) {
    if (run.empty()) return;
    open_ = true;
    total_ += run.size();
    if (!bad_) bad_ = HoldsBadSequence(run);
    if (line_.size() < kLineKeepUnits) line_.append(run.substr(0, kLineKeepUnits - line_.size()));
  }

  std::u16string line_;
  std::size_t total_ = 0;
  bool open_ = false;     // units have come since the last break
  bool bad_ = false;      // a bad UTF-8 sequence stands in the line
  bool afterCr_ = false;  // the last piece ended with a CR, whose LF may open the next
};

}  // namespace

std::u16string_view CapText(std::u16string_view text) {
  std::size_t bytes = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    std::size_t units = 1, size = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 == text.size()) break;  // its low half was not kept
      units = 2;
      size = 4;
    }
    if (bytes + size > kTextMaxUtf8Bytes) break;
    bytes += size;
    i += units;
  }
  return text.substr(0, i);
}

namespace {

// Walks the text's groups and hands every complete group with a 4-unit idiom and no bad
// UTF-8 sequence to onGroup; the lines holding a bad sequence go to `badLines`, if given.
// *leftOut tells whether text outside those groups, or cut off inside them, was passed by.
template <typename OnGroup>
Walk WalkGroups(Source& source, const ui::TextLayout& layout, std::uint64_t maxBytes, BadLines* badLines,
                OnGroup onGroup, bool* leftOut) {
  ui::TextDecoder decoder(layout.encoding, kBadSequence);
  LineSplitter lines;
  std::uint64_t lineNo = 0;
  bool groupOk = false;
  bool groupHasText = false;  // a line of the group so far is not blank
  *leftOut = false;
  std::u16string idiom, meaning;
  // The kept part of a meaning or reading; a shorter one than the line leaves text out.
  auto capped = [&](std::u16string_view line, std::size_t total) {
    std::u16string_view kept = CapText(line);
    if (kept.size() != total) *leftOut = true;
    return kept;
  };
  auto onLine = [&](std::u16string_view line, std::size_t total, bool bad) {
    const std::uint64_t n = lineNo++;
    if (bad && badLines) badLines->Add(n + 1);
    if (n < kHeaderLines) return;
    const std::uint64_t place = (n - kHeaderLines) % kGroupLines;
    groupHasText = (place != 0 && groupHasText) || total > 0;
    switch (place) {
      case 0:
        groupOk = total == 4 && !bad;
        if (groupOk) idiom.assign(line);
        break;
      case 1:
        groupOk = groupOk && !bad;
        if (groupOk) meaning.assign(capped(line, total));
        break;
      default:
        groupOk = groupOk && !bad;
        if (groupOk) {
          onGroup(std::u16string_view(idiom), std::u16string_view(meaning), capped(line, total));
        } else if (groupHasText) {
          *leftOut = true;
        }
        break;
    }
  };
  std::u16string units;
  units.reserve(kPieceBytes + 2);
  const bool bytewise = layout.encoding == ui::TextEncoding::Cp932 || layout.encoding == ui::TextEncoding::Utf8;
  bool textAfterEnd = false;
  Walk status = WalkBytes(
      source, layout.markBytes, bytewise ? 1 : 2, maxBytes,
      [&](std::string_view piece) {
        units.clear();
        const bool more = decoder.Feed(piece, units);
        lines.Feed(units, onLine);
        return more;
      },
      &textAfterEnd);
  if (status != Walk::Done) return status;
  if (textAfterEnd) *leftOut = true;
  units.clear();
  decoder.Finish(units);
  lines.Feed(units, onLine);
  lines.Finish(onLine);
  // A last group of one or two lines is dropped, with whatever text it holds.
  if (lineNo > kHeaderLines && (lineNo - kHeaderLines) % kGroupLines != 0 && groupHasText) *leftOut = true;
  return Walk::Done;
}

// Two walks: one to size the lists exactly, so that nothing is allocated twice, and one
// to fill them. A file changed in between is still read safely; only the sizing is off.
std::optional<AddedQuestions> Load(Source& source, std::uint64_t maxBytes, Walk& status) {
  status = Walk::Done;
  auto layout = DetectLayout(source, maxBytes, status);
  if (!layout) return std::nullopt;
  std::size_t groups = 0, imiUnits = 0, yomiUnits = 0;
  BadLines bad;
  bool leftOut = false;
  status = WalkGroups(
      source, *layout, maxBytes, &bad,
      [&](std::u16string_view, std::u16string_view imi, std::u16string_view yomi) {
        ++groups;
        imiUnits += imi.size();
        yomiUnits += yomi.size();
      },
      &leftOut);
  if (status != Walk::Done) return std::nullopt;
  AddedQuestions out;
  out.NotUtf8 = std::move(bad);
  out.TextLeftOut = leftOut;
  if (groups == 0) return out;
  out.Jukugo.reserve(groups, groups * 4);
  out.Imi.reserve(groups, imiUnits);
  out.Yomi.reserve(groups, yomiUnits);
  status = WalkGroups(
      source, *layout, maxBytes, nullptr,
      [&](std::u16string_view jukugo, std::u16string_view imi, std::u16string_view yomi) {
        out.Jukugo.push_back(jukugo);
        out.Imi.push_back(imi);
        out.Yomi.push_back(yomi);
      },
      &leftOut);
  if (status != Walk::Done) return std::nullopt;
  // The file may have changed between the two walks; the text as filled is what counts.
  out.TextLeftOut = leftOut;
  return out;
}

// One line on standard error for each line named, so that the player can mend it.
void ReportNotUtf8(const std::string& path, const BadLines& bad) {
  for (std::uint64_t line : bad.First) {
    std::cerr << "jukugo-rakka: " << path << ", line " << line << ": not UTF-8";
    if (line > kHeaderLines) {
      const std::uint64_t first = kHeaderLines + 1 + (line - kHeaderLines - 1) / kGroupLines * kGroupLines;
      std::cerr << "; the question on lines " << first << " to " << first + kGroupLines - 1 << " is left out";
    }
    std::cerr << "\n";
  }
  if (bad.Count > bad.First.size()) {
    std::cerr << "jukugo-rakka: " << path << ": " << bad.Count - bad.First.size() << " more lines that are not UTF-8\n";
  }
}

}  // namespace

AddedQuestions ParseAddedQuestions(std::string_view bytes) {
  MemorySource source(bytes);
  Walk status;
  auto q = Load(source, UINT64_MAX, status);
  return q ? std::move(*q) : AddedQuestions{};
}

std::optional<AddedQuestions> ReadAddedQuestionsFile(const std::string& path, std::uint64_t maxTextBytes) {
  auto file = ui::ReadableFile::Open(path);
  if (!file) return std::nullopt;
  FileSource source(*file);
  Walk status;
  auto q = Load(source, maxTextBytes, status);
  if (status == Walk::TooLarge) {
    std::cerr << "jukugo-rakka: cannot read " << path << ": its text is longer than " << maxTextBytes
              << " bytes\n";
  }
  if (q) ReportNotUtf8(path, q->NotUtf8);
  return q;
}

}  // namespace bank

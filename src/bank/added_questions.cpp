#include "bank/added_questions.h"

#include <iostream>
#include <vector>

#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace bank {

namespace {

constexpr std::size_t kHeaderLines = 15;
constexpr std::size_t kGroupLines = 3;
constexpr std::size_t kPieceBytes = 64u << 10;
// Units of a line kept while it is read: enough for any meaning or reading that fits
// kTextMaxUtf8Bytes (every unit is at least one UTF-8 byte), and for any idiom.
constexpr std::size_t kLineKeepUnits = kTextMaxUtf8Bytes + 1;

enum class Encoding { Cp932, Utf8, Utf16Le, Utf16Be };

// Where the bytes come from. The text is walked more than once, so a piece is asked for
// by its offset.
class Source {
 public:
  virtual ~Source() = default;
  // Bytes from offset on, at least one unless at the end; nothing on a read error.
  virtual std::optional<std::string_view> Piece(std::uint64_t offset) = 0;
};

class MemorySource : public Source {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::optional<std::string_view> Piece(std::uint64_t offset) override {
    if (offset >= bytes_.size()) return std::string_view();
    return bytes_.substr(static_cast<std::size_t>(offset), kPieceBytes);
  }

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

 private:
  const ui::ReadableFile& file_;
  std::vector<char> buffer_;
};

enum class Walk { Done, TooLarge, Failed };

// Hands the text's bytes from `start` on to `take`, piece by piece, up to the first NUL
// byte when `stopAtNul`; nothing after that NUL is read. `take` returns false to end the
// text early. More than maxBytes of text is TooLarge.
template <typename Take>
Walk WalkBytes(Source& source, std::uint64_t start, bool stopAtNul, std::uint64_t maxBytes, Take take) {
  std::uint64_t offset = start;
  std::uint64_t text = 0;
  for (;;) {
    auto piece = source.Piece(offset);
    if (!piece) return Walk::Failed;
    if (piece->empty()) return Walk::Done;
    offset += piece->size();
    bool last = false;
    if (stopAtNul) {
      if (auto nul = piece->find('\0'); nul != std::string_view::npos) {
        *piece = piece->substr(0, nul);
        last = true;
      }
    }
    text += piece->size();
    if (text > maxBytes) return Walk::TooLarge;
    if (!take(*piece) || last) return Walk::Done;
  }
}

struct Layout {
  Encoding encoding = Encoding::Cp932;
  std::uint64_t start = 0;  // the mark's length
};

// The encoding by the file's mark, or by whether its text is well-formed UTF-8.
std::optional<Layout> DetectLayout(Source& source, std::uint64_t maxBytes, Walk& status) {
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
  if (head.starts_with("\xEF\xBB\xBF")) return Layout{Encoding::Utf8, 3};
  if (head.starts_with("\xFF\xFE")) return Layout{Encoding::Utf16Le, 2};
  if (head.starts_with("\xFE\xFF")) return Layout{Encoding::Utf16Be, 2};
  ui::Utf8Checker check;
  status = WalkBytes(source, 0, true, maxBytes, [&](std::string_view piece) {
    check.Feed(piece);
    return !check.Failed();
  });
  if (status != Walk::Done) return std::nullopt;
  return Layout{check.WellFormed() ? Encoding::Utf8 : Encoding::Cp932, 0};
}

// UTF-16 bytes to units: a lone surrogate becomes U+FFFD, and a U+0000 ends the text.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool bigEndian) : bigEndian_(bigEndian) {}
  // False once the text has ended.
  bool Feed(std::string_view piece, std::u16string& out) {
    for (char ch : piece) {
      const auto b = static_cast<unsigned char>(ch);
      if (byte_ < 0) {
        byte_ = b;
        continue;
      }
      const auto unit = static_cast<char16_t>(bigEndian_ ? (byte_ << 8) | b : (b << 8) | byte_);
      byte_ = -1;
      if (unit == 0) {
        Finish(out);
        return false;
      }
      Unit(unit, out);
    }
    return true;
  }
  void Finish(std::u16string& out) {
    if (high_) out.push_back(u'\uFFFD');
    if (byte_ >= 0) out.push_back(u'\uFFFD');  // half a unit at the end
    high_ = 0;
    byte_ = -1;
  }

 private:
  void Unit(char16_t unit, std::u16string& out) {
    const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
    const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high_) {
      if (isLow) {
        out.push_back(high_);
        out.push_back(unit);
        high_ = 0;
        return;
      }
      out.push_back(u'\uFFFD');
      high_ = 0;
    }
    if (isHigh) {
      high_ = unit;
    } else {
      out.push_back(isLow ? u'\uFFFD' : unit);
    }
  }

  bool bigEndian_;
  int byte_ = -1;      // the first byte of a unit cut between two pieces
  char16_t high_ = 0;  // a high surrogate waiting for its low one
};

// Bytes of any of the encodings to units.
class Decoder {
 public:
  explicit Decoder(Encoding e) : encoding_(e), utf16_(e == Encoding::Utf16Be) {}
  bool Feed(std::string_view piece, std::u16string& out) {
    switch (encoding_) {
      case Encoding::Cp932: cp932_.Feed(piece, out); return true;
      case Encoding::Utf8: utf8_.Feed(piece, out); return true;
      default: return utf16_.Feed(piece, out);
    }
  }
  void Finish(std::u16string& out) {
    switch (encoding_) {
      case Encoding::Cp932: cp932_.Finish(out); break;
      case Encoding::Utf8: utf8_.Finish(out); break;
      default: utf16_.Finish(out); break;
    }
  }

 private:
  Encoding encoding_;
  ui::Cp932Decoder cp932_;
  ui::Utf8Decoder utf8_;
  Utf16Decoder utf16_;
};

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
      onLine(std::u16string_view(line_), total_);
      line_.clear();
      total_ = 0;
      open_ = false;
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
    if (open_) onLine(std::u16string_view(line_), total_);
    line_.clear();
    total_ = 0;
    open_ = false;
  }

 private:
  void Take(std::u16string_view run) {
    if (run.empty()) return;
    open_ = true;
    total_ += run.size();
    if (line_.size() < kLineKeepUnits) line_.append(run.substr(0, kLineKeepUnits - line_.size()));
  }

  std::u16string line_;
  std::size_t total_ = 0;
  bool open_ = false;     // units have come since the last break
  bool afterCr_ = false;  // the last piece ended with a CR, whose LF may open the next
};

// The longest prefix of whole characters whose UTF-8 form fits kTextMaxUtf8Bytes.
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

// Walks the text's groups and hands every complete group with a 4-unit idiom to onGroup.
// *leftOut tells whether text outside those groups, or cut off inside them, was passed by.
template <typename OnGroup>
Walk WalkGroups(Source& source, const Layout& layout, std::uint64_t maxBytes, OnGroup onGroup, bool* leftOut) {
  Decoder decoder(layout.encoding);
  LineSplitter lines;
  std::size_t lineNo = 0;
  bool idiomOk = false;
  bool groupHasText = false;  // a line of the group so far is not blank
  *leftOut = false;
  std::u16string idiom, meaning;
  // The kept part of a meaning or reading; a shorter one than the line leaves text out.
  auto capped = [&](std::u16string_view line, std::size_t total) {
    std::u16string_view kept = CapText(line);
    if (kept.size() != total) *leftOut = true;
    return kept;
  };
  auto onLine = [&](std::u16string_view line, std::size_t total) {
    const std::size_t n = lineNo++;
    if (n < kHeaderLines) return;
    const std::size_t place = (n - kHeaderLines) % kGroupLines;
    groupHasText = (place != 0 && groupHasText) || total > 0;
    switch (place) {
      case 0:
        idiomOk = total == 4;
        if (idiomOk) idiom.assign(line);
        break;
      case 1:
        if (idiomOk) meaning.assign(capped(line, total));
        break;
      default:
        if (idiomOk) {
          onGroup(std::u16string_view(idiom), std::u16string_view(meaning), capped(line, total));
        } else if (groupHasText) {
          *leftOut = true;
        }
        break;
    }
  };
  std::u16string units;
  units.reserve(kPieceBytes + 2);
  const bool stopAtNul = layout.encoding == Encoding::Cp932 || layout.encoding == Encoding::Utf8;
  Walk status = WalkBytes(source, layout.start, stopAtNul, maxBytes, [&](std::string_view piece) {
    units.clear();
    const bool more = decoder.Feed(piece, units);
    lines.Feed(units, onLine);
    return more;
  });
  if (status != Walk::Done) return status;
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
  bool leftOut = false;
  status = WalkGroups(
      source, *layout, maxBytes,
      [&](std::u16string_view, std::u16string_view imi, std::u16string_view yomi) {
        ++groups;
        imiUnits += imi.size();
        yomiUnits += yomi.size();
      },
      &leftOut);
  if (status != Walk::Done) return std::nullopt;
  AddedQuestions out;
  out.TextLeftOut = leftOut;
  if (groups == 0) return out;
  out.Jukugo.reserve(groups, groups * 4);
  out.Imi.reserve(groups, imiUnits);
  out.Yomi.reserve(groups, yomiUnits);
  status = WalkGroups(
      source, *layout, maxBytes,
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
  return q;
}

}  // namespace bank

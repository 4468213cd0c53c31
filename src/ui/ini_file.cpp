/*
 * Reads and edits INI text held as one UTF-16 string. Nothing is parsed into a table: each read,
 * write or section removal splits the text into lines again and works on offsets into it, which is
 * how untouched lines keep their exact spelling and line breaks. IniText does the editing in
 * memory, while IniFile wraps it in loading and storing a whole file. The small helpers decide
 * what counts as a header, a key or a quoted value, so reading and writing agree on it.
 */
#include "ui/ini_file.h"

#include <algorithm>
#include <vector>

#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace ui {

namespace {

using Units = std::u16string_view;

// The body is a view into the split text, so that text must stay unchanged while the lines are in
// use. Since end counts the break, copying from one line's end to the next keeps the break as it
// was.
struct Line {
  Units body;        // without its line break
  std::size_t end;  // offset just past its line break
};

// Splits at CR LF, a lone LF or a lone CR. "a\r\nb" gives "a" with end 3 and "b" with end 4; a
// break at the very end of the text adds no empty last line.
std::vector<Line> SplitLines(Units text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find_first_of(u"\r\n", pos);
    if (eol == Units::npos) {
      lines.push_back({text.substr(pos), text.size()});
      break;
    }
    std::size_t next = eol + 1;
    // CR LF is one break; taken as two it would put an empty line between every pair of lines.
    if (text[eol] == u'\r' && next < text.size() && text[next] == u'\n') ++next;
    lines.push_back({text.substr(pos, eol - pos), next});
    pos = next;
  }
  return lines;
}

Units Trim(Units s) {
  const char16_t* ws = u" \t";
  auto b = s.find_first_not_of(ws);
  if (b == Units::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Names are ASCII: the game's own sections and keys.
bool EqualsNoCase(Units a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast keeps a byte above 0x7F from turning negative where char is signed, which would
    // widen to a wrong code.
    if (lower(a[i]) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The section a "[name]" line opens, if the line is a header.
std::optional<Units> SectionHeader(Units line) {
  line = Trim(line);
  // Blanks before the bracket are allowed and whatever follows the first "]" is ignored, so " [ a
  // ] x" opens section "a".
  if (line.size() < 2 || line.front() != u'[') return std::nullopt;
  auto close = line.find(u']');
  if (close == Units::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// Splits "key=value"; nothing for lines without "=" and for comments.
std::optional<std::pair<Units, Units>> KeyValue(Units line) {
  Units t = Trim(line);
  if (t.empty() || t.front() == u';') return std::nullopt;
  // Only the first "=" splits, so "a=b=c" is key "a" with value "b=c". An empty value is still a
  // value, not a missing key.
  auto eq = line.find(u'=');
  if (eq == Units::npos) return std::nullopt;
  return std::make_pair(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
}

// The bytes a unit takes in the file's encoding; a surrogate pair counts in its high half.
std::size_t EncodedBytes(char16_t c, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      // The high half already stands for all four bytes of the pair, so the low half adds none.
      if (c >= 0xDC00 && c <= 0xDFFF) return 0;
      if (c >= 0xD800 && c <= 0xDBFF) return 4;
      return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      return 2;
    default:
      // ASCII, half-width katakana and a bad byte (U+FFFD) took one byte; the rest two.
      return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) || c == 0xFFFD ? 1 : 2;
  }
}

// Cuts a value to the byte limit without splitting a character.
Units CapValue(Units v, TextEncoding encoding) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char16_t c = v[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < v.size() && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF;
    // Half of a surrogate pair on its own is no character, so it is measured as U+FFFD: 3 bytes in
    // UTF-8, 2 in UTF-16 and 1 in the default case.
    const bool lone = !pair && c >= 0xD800 && c <= 0xDFFF;
    const std::size_t size = pair ? EncodedBytes(c, encoding) + EncodedBytes(v[i + 1], encoding)
                                  : EncodedBytes(lone ? u'\uFFFD' : c, encoding);
    // A value that fills the limit exactly is kept whole. With 2046 bytes counted, a 1-byte
    // character still fits, but a 2-byte one ends the value before it.
    if (bytes + size > kIniValueMaxBytes) return v.substr(0, i);
    bytes += size;
    // Steps over the low half, which was counted together with the high one.
    if (pair) ++i;
  }
  return v;
}

// A value as the reader would change it is written in quotes.
std::u16string Quoted(Units value) {
  auto altered = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'"' || c == u'\''; };
  // One altered end is enough to need quotes. A value of "a with a quote only in front becomes
  // ""a", and Read takes off just the outer pair. Blanks and quotes inside the value need no care.
  if (value.empty() || (!altered(value.front()) && !altered(value.back()))) return std::u16string(value);
  return u"\"" + std::u16string(value) + u"\"";
}

// The file's own line break, for the lines we add.
std::u16string LineBreakOf(Units text) {
  std::size_t first = text.find_first_of(u"\r\n");
  // A text without any break, such as a new file, gets CR LF.
  if (first == Units::npos) return u"\r\n";
  if (text[first] == u'\n') return u"\n";
  return first + 1 < text.size() && text[first + 1] == u'\n' ? u"\r\n" : u"\r";
}

}  // namespace

bool FitsCp932(std::u16string_view text) { return Cp932ToUtf16(Utf16ToCp932(text)) == text; }

IniText IniText::FromBytes(std::string_view bytes) {
  DecodedText decoded = DecodeText(bytes);
  IniText ini;
  ini.text_ = std::move(decoded.Text);
  ini.encoding_ = decoded.Encoding;
  return ini;
}

std::optional<std::u16string> IniText::Read(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (const Line& line : SplitLines(text_)) {
    if (auto name = SectionHeader(line.body)) {
      // A section name that comes up again later is searched too, and the first matching key in
      // file order wins.
      inSection = EqualsNoCase(*name, section);
      continue;
    }
    if (!inSection) continue;
    if (auto kv = KeyValue(line.body); kv && EqualsNoCase(kv->first, key)) {
      Units v = kv->second;
      // A value wrapped in matching quotes is read without them.
      if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
      }
      // The cut comes after the quotes are off, so they don't count towards the limit.
      return std::u16string(CapValue(v, encoding_));
    }
  }
  return std::nullopt;
}

void IniText::Write(std::string_view section, std::string_view key, std::u16string_view value) {
  // A view of text_, which the lines point into as well; text_ may therefore be replaced only once
  // the new string is complete.
  const Units text = text_;
  const std::vector<Line> lines = SplitLines(text);
  const std::u16string newLine = Widen(key) + u"=" + Quoted(value);
  const std::u16string eol = LineBreakOf(text);

  bool inSection = false;
  std::optional<std::size_t> sectionEnd;  // offset after the section's last key line
  std::size_t lineStart = 0;
  for (const Line& line : lines) {
    if (auto name = SectionHeader(line.body)) {
      bool match = EqualsNoCase(*name, section);
      // The search stops at the first header of another name after the section, so a missing key
      // is added to the first section of that name, where Read meets it first.
      if (inSection && !match) break;
      inSection = match;
      if (match) sectionEnd = line.end;
    } else if (inSection) {
      if (auto kv = KeyValue(line.body); kv && EqualsNoCase(kv->first, key)) {
        // Swaps only the line's body; its old break is part of the copied tail.
        text_ = std::u16string(text.substr(0, lineStart)) + newLine + std::u16string(text.substr(lineStart + line.body.size()));
        return;
      }
      // Blank lines don't move the insertion point, so a new key goes above the gap before the
      // next section. In "[a]\nx=1\n\n[b]\n" it goes in at offset 8, right after "x=1\n".
      if (!Trim(line.body).empty()) sectionEnd = line.end;
    }
    lineStart = line.end;
  }

  std::u16string out(text);
  if (sectionEnd) {
    std::u16string insert = newLine + eol;
    // The section's last line may lack a break when it ends the file.
    if (*sectionEnd == text.size() && !text.empty() && text.back() != u'\n' && text.back() != u'\r') {
      // The break goes in front here: "[a]" becomes "[a]", a break and the new line, and the file
      // still ends without one.
      insert = eol + newLine;
    }
    out.insert(*sectionEnd, insert);
  } else {
    if (!out.empty() && out.back() != u'\n' && out.back() != u'\r') out += eol;
    out += u"[" + Widen(section) + u"]" + eol + newLine + eol;
  }
  text_ = std::move(out);
}

bool IniText::RemoveSection(std::string_view section) {
  std::u16string out;
  bool inSection = false;
  bool found = false;
  std::size_t lineStart = 0;
  for (const Line& line : SplitLines(text_)) {
    // Each header decides afresh, so all sections of this name go, while lines before the first
    // header stay.
    if (auto name = SectionHeader(line.body)) inSection = EqualsNoCase(*name, section);
    found = found || inSection;
    if (!inSection) out.append(text_, lineStart, line.end - lineStart);
    lineStart = line.end;
  }
  text_ = std::move(out);
  return found;
}

std::string IniText::ToBytes() const {
  if (FitsCp932(text_)) {
    std::string cp932 = Utf16ToCp932(text_);
    if (DecodeText(cp932).Text == text_) return cp932;
  }
  return std::string(kUtf8Mark) + Utf16ToUtf8(text_);
}

std::optional<std::u16string> IniReadString(std::string_view bytes, std::string_view section,
                                            std::string_view key) {
  return IniText::FromBytes(bytes).Read(section, key);
}

std::string IniWriteStrings(std::string_view bytes, std::string_view section,
                            const std::vector<std::pair<std::string, std::u16string>>& values) {
  IniText ini = IniText::FromBytes(bytes);
  for (const auto& [key, value] : values) ini.Write(section, key, value);
  return ini.ToBytes();
}

std::u16string IniFile::ReadString(std::string_view section, std::string_view key,
                                   std::u16string_view defaultValue) const {
  auto bytes = ReadFileBytes(path_, kIniFileMaxBytes);
  // A file that is there but can't be read also gives the default, with no error reported; Load
  // tells the two cases apart.
  if (!bytes) return std::u16string(defaultValue);
  return IniReadString(*bytes, section, key).value_or(std::u16string(defaultValue));
}

std::optional<IniText> IniFile::Load(std::string* error) const {
  // A missing file is a good start for a write, but an unreadable one must fail: taken as empty,
  // it would be replaced by the new keys alone.
  if (!PathExists(path_)) return IniText();
  auto bytes = ReadFileBytes(path_, kIniFileMaxBytes);
  if (!bytes) {
    if (error) *error = "今あるファイルを読み込めませんでした";
    return std::nullopt;
  }
  return IniText::FromBytes(*bytes);
}

bool IniFile::Store(const IniText& text, std::string* error) const {
  return WriteFileAtomically(path_, text.ToBytes(), error);
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::u16string_view value,
                          std::string* error) {
  return WriteStrings(section, {{std::string(key), std::u16string(value)}}, error);
}

bool IniFile::WriteStrings(std::string_view section,
                           const std::vector<std::pair<std::string, std::u16string>>& values,
                           std::string* error) {
  auto ini = Load(error);
  if (!ini) return false;
  // All edits happen in memory before the single Store, so a failed load leaves the file alone. If
  // a key is listed twice, the last value stays.
  for (const auto& [key, value] : values) ini->Write(section, key, value);
  return Store(*ini, error);
}

}  // namespace ui

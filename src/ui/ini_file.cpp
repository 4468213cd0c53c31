#include "ui/ini_file.h"

#include <algorithm>
#include <vector>

#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace ui {

namespace {

struct Line {
  std::string_view body;  // without its line break
  std::size_t end;        // offset just past its line break
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find_first_of("\r\n", pos);
    if (eol == std::string_view::npos) {
      lines.push_back({text.substr(pos), text.size()});
      break;
    }
    std::size_t next = eol + 1;
    if (text[eol] == '\r' && next < text.size() && text[next] == '\n') ++next;
    lines.push_back({text.substr(pos, eol - pos), next});
    pos = next;
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  const char* ws = " \t";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The section a "[name]" line opens, if the line is a header.
std::optional<std::string_view> SectionHeader(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// Splits "key=value"; nothing for lines without "=" and for comments.
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return std::make_pair(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
}

// Cuts a value to the byte limit without splitting a character of the file's encoding.
std::string_view CapValue(std::string_view v, bool utf8) {
  if (v.size() <= kIniValueMaxBytes) return v;
  std::size_t i = 0;
  if (utf8) {
    i = kIniValueMaxBytes;
    while (i > 0 && (static_cast<unsigned char>(v[i]) & 0xC0) == 0x80) --i;
    return v.substr(0, i);
  }
  while (i < kIniValueMaxBytes) {
    auto b = static_cast<unsigned char>(v[i]);
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    std::size_t width = lead ? 2 : 1;
    if (i + width > kIniValueMaxBytes) break;
    i += width;
  }
  return v.substr(0, i);
}

// A value as the reader would change it is written in quotes. No byte checked here can
// be the second byte of a CP932 or UTF-8 character.
std::string Quoted(std::string_view value) {
  auto altered = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
  if (value.empty() || (!altered(value.front()) && !altered(value.back()))) return std::string(value);
  return "\"" + std::string(value) + "\"";
}

}  // namespace

bool FitsCp932(std::u16string_view text) { return Cp932ToUtf16(Utf16ToCp932(text)) == text; }

std::optional<std::string> IniReadValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
  const bool utf8 = text.starts_with(kUtf8Mark);
  if (utf8) text.remove_prefix(kUtf8Mark.size());
  bool inSection = false;
  for (const Line& line : SplitLines(text)) {
    if (auto name = SectionHeader(line.body)) {
      inSection = EqualsNoCase(*name, section);
      continue;
    }
    if (!inSection) continue;
    if (auto kv = KeyValue(line.body); kv && EqualsNoCase(kv->first, key)) {
      std::string_view v = kv->second;
      // A value wrapped in matching quotes is read without them.
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
      }
      return std::string(CapValue(v, utf8));
    }
  }
  return std::nullopt;
}

namespace {

// IniWriteValue on the text behind the mark, if the file has one.
std::string ReplaceValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const std::string newLine = std::string(key) + "=" + Quoted(value);
  // Keep the file's own line break style for what we add.
  std::string eol = "\r\n";
  if (!lines.empty()) {
    std::size_t firstBreak = text.find_first_of("\r\n");
    if (firstBreak != std::string_view::npos) {
      eol = (text[firstBreak] == '\n') ? "\n"
            : (firstBreak + 1 < text.size() && text[firstBreak + 1] == '\n') ? "\r\n" : "\r";
    }
  }

  bool inSection = false;
  std::optional<std::size_t> sectionEnd;  // offset after the section's last key line
  std::size_t lineStart = 0;
  for (const Line& line : lines) {
    if (auto name = SectionHeader(line.body)) {
      bool match = EqualsNoCase(*name, section);
      if (inSection && !match) break;
      inSection = match;
      if (match) sectionEnd = line.end;
    } else if (inSection) {
      if (auto kv = KeyValue(line.body); kv && EqualsNoCase(kv->first, key)) {
        std::string out(text.substr(0, lineStart));
        out += newLine;
        out += text.substr(lineStart + line.body.size());
        return out;
      }
      if (!Trim(line.body).empty()) sectionEnd = line.end;
    }
    lineStart = line.end;
  }

  std::string out(text);
  if (sectionEnd) {
    std::string insert = newLine + eol;
    // The section's last line may lack a break when it ends the file.
    if (*sectionEnd == text.size() && !text.empty() && text.back() != '\n' && text.back() != '\r') {
      insert = eol + newLine;
    }
    out.insert(*sectionEnd, insert);
    return out;
  }
  if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
  out += "[" + std::string(section) + "]" + eol + newLine + eol;
  return out;
}

}  // namespace

std::string IniWriteValue(std::string_view text, std::string_view section, std::string_view key,
                          std::string_view value) {
  if (!text.starts_with(kUtf8Mark)) return ReplaceValue(text, section, key, value);
  return std::string(kUtf8Mark) + ReplaceValue(text.substr(kUtf8Mark.size()), section, key, value);
}

std::optional<std::u16string> IniReadString(std::string_view text, std::string_view section,
                                            std::string_view key) {
  auto value = IniReadValue(text, section, key);
  if (!value) return std::nullopt;
  return text.starts_with(kUtf8Mark) ? Utf8ToUtf16Lossy(*value) : Cp932ToUtf16(*value);
}

std::string IniWriteStrings(std::string_view text, std::string_view section,
                            const std::vector<std::pair<std::string, std::u16string>>& values) {
  const bool wasUtf8 = text.starts_with(kUtf8Mark);
  const bool valuesFit =
      std::all_of(values.begin(), values.end(), [](const auto& kv) { return FitsCp932(kv.second); });
  if (!wasUtf8 && valuesFit) {
    // The common case, byte for byte as the file always was.
    std::string out(text);
    for (const auto& [key, value] : values) out = ReplaceValue(out, section, key, Utf16ToCp932(value));
    return out;
  }
  // Otherwise the whole file is edited as UTF-8, so that no line is left in the other
  // encoding, and goes back to CP932 only when everything in it fits.
  std::string body = wasUtf8 ? std::string(text.substr(kUtf8Mark.size())) : Utf16ToUtf8(Cp932ToUtf16(text));
  for (const auto& [key, value] : values) body = ReplaceValue(body, section, key, Utf16ToUtf8(value));
  if (valuesFit) {
    if (auto wide = Utf8ToUtf16(body); wide && FitsCp932(*wide)) return Utf16ToCp932(*wide);
  }
  return std::string(kUtf8Mark) + body;
}

std::u16string IniFile::ReadString(std::string_view section, std::string_view key,
                                   std::u16string_view defaultValue) const {
  auto text = ReadFileBytes(path_, kIniFileMaxBytes);
  if (!text) return std::u16string(defaultValue);
  return IniReadString(*text, section, key).value_or(std::u16string(defaultValue));
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::u16string_view value,
                          std::string* error) {
  return WriteStrings(section, {{std::string(key), std::u16string(value)}}, error);
}

bool IniFile::WriteStrings(std::string_view section,
                           const std::vector<std::pair<std::string, std::u16string>>& values,
                           std::string* error) {
  std::string text;
  if (FileExists(path_)) {
    auto old = ReadFileBytes(path_, kIniFileMaxBytes);
    if (!old) {
      if (error) *error = "cannot read the file";
      return false;
    }
    text = std::move(*old);
  }
  return WriteFileAtomically(path_, IniWriteStrings(text, section, values), error);
}

}  // namespace ui

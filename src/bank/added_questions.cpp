#include "bank/added_questions.h"

#include "ui/cp932.h"

namespace bank {

namespace {

constexpr std::size_t kHeaderLines = 15;
constexpr std::size_t kGroupLines = 3;

// Lines of the decoded text. CR and LF bytes never occur inside a CP932 double-byte
// character, so splitting after decoding finds the same lines as splitting the bytes.
std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t eol = text.find_first_of(u"\r\n", pos);
    if (eol == std::u16string_view::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, eol - pos));
    pos = eol + 1;
    if (text[eol] == u'\r' && pos < text.size() && text[pos] == u'\n') ++pos;
  }
  return lines;
}

}  // namespace

AddedQuestions ParseAddedQuestions(std::string_view bytes) {
  AddedQuestions out;
  if (auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  const std::u16string text = ui::Cp932ToUtf16(bytes);
  std::vector<std::u16string_view> lines = SplitLines(text);
  if (lines.size() < kHeaderLines + kGroupLines) return out;
  lines.resize(lines.size() - (lines.size() - kHeaderLines) % kGroupLines);
  for (std::size_t g = kHeaderLines; g < lines.size(); g += kGroupLines) {
    if (lines[g].size() != 4) continue;
    out.Jukugo.emplace_back(lines[g]);
    out.Imi.emplace_back(lines[g + 1]);
    out.Yomi.emplace_back(lines[g + 2]);
  }
  return out;
}

}  // namespace bank

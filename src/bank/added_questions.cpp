#include "bank/added_questions.h"

#include "ui/cp932.h"

namespace bank {

namespace {

constexpr std::size_t kHeaderLines = 15;
constexpr std::size_t kGroupLines = 3;

// Walks the lines of the bytes. CR and LF never occur inside a CP932 double-byte
// character, so the bytes split into the same lines as the decoded text would. The
// walk stores nothing: a file of hundreds of thousands of lines costs no line table.
class LineWalker {
 public:
  explicit LineWalker(std::string_view text) : text_(text) {}
  // The next line without its break; false after the last one. A break at the very end
  // of the text does not start a further line.
  bool Next(std::string_view& line) {
    const std::size_t n = text_.size();
    if (pos_ >= n) return false;
    std::size_t i = pos_;
    while (i < n && text_[i] != '\r' && text_[i] != '\n') ++i;
    line = text_.substr(pos_, i - pos_);
    if (i < n && text_[i] == '\r' && i + 1 < n && text_[i + 1] == '\n') ++i;
    pos_ = i + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

AddedQuestions ParseAddedQuestions(std::string_view bytes) {
  AddedQuestions out;
  if (auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);

  std::size_t lineCount = 0;
  std::string_view line;
  for (LineWalker w(bytes); w.Next(line);) ++lineCount;
  if (lineCount < kHeaderLines + kGroupLines) return out;
  // A last group of one or two lines is dropped.
  const std::size_t usable = lineCount - (lineCount - kHeaderLines) % kGroupLines;

  // Count the accepted groups first, so the arrays are sized once.
  std::size_t accepted = 0;
  {
    LineWalker w(bytes);
    for (std::size_t i = 0; i < usable && w.Next(line); ++i) {
      if (i >= kHeaderLines && (i - kHeaderLines) % kGroupLines == 0 && ui::Cp932DecodedLength(line) == 4) {
        ++accepted;
      }
    }
  }
  if (accepted == 0) return out;
  out.Jukugo.reserve(accepted);
  out.Imi.reserve(accepted);
  out.Yomi.reserve(accepted);

  LineWalker w(bytes);
  for (std::size_t i = 0; i < kHeaderLines; ++i) w.Next(line);
  std::string_view idiom, meaning, reading;
  for (std::size_t g = kHeaderLines; g < usable; g += kGroupLines) {
    w.Next(idiom);
    w.Next(meaning);
    w.Next(reading);
    if (ui::Cp932DecodedLength(idiom) != 4) continue;
    out.Jukugo.push_back(ui::Cp932ToUtf16(idiom));
    out.Imi.push_back(ui::Cp932ToUtf16(meaning));
    out.Yomi.push_back(ui::Cp932ToUtf16(reading));
  }
  return out;
}

}  // namespace bank

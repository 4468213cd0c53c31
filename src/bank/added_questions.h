// The player's added questions: the text of 追加問題.txt, parsed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ini_file.h"
#include "ui/text_list.h"

namespace bank {

// The lines (from 1) of a UTF-8 text that hold a sequence that is not UTF-8: the first
// few, to be named to the player, and how many there are in all.
struct BadLines {
  static constexpr std::size_t kNamed = 10;
  std::vector<std::uint64_t> First;
  std::uint64_t Count = 0;
  void Add(std::uint64_t line) {
    if (First.size() < kNamed) First.push_back(line);
    ++Count;
  }
};

struct AddedQuestions {
  ui::TextList Jukugo;
  ui::TextList Imi;
  ui::TextList Yomi;
  BadLines NotUtf8;
  // Some line after the header that holds text went into no question, or went in
  // shortened: the questions written back alone would lose it. Blank lines outside the
  // groups are not text.
  bool TextLeftOut = false;
};

// A meaning or reading is kept to the whole characters whose UTF-8 form fits this many
// bytes: as much as a saved game's INI value holds, in whichever encoding it is written,
// and far more than a caption shows. A line of megabytes then costs nothing at each paint.
inline constexpr std::size_t kTextMaxUtf8Bytes = ui::kIniValueMaxBytes;
// The longest prefix of whole characters whose UTF-8 form fits kTextMaxUtf8Bytes: what a
// reader keeps of a meaning or reading, and so what a writer of such a file may write.
std::u16string_view CapText(std::u16string_view text);

// A text longer than this is not kept at all: the file is treated as unreadable.
inline constexpr std::uint64_t kAddedTextMaxBytes = 256u << 20;

// The file's bytes to its accepted questions.
// Encoding, decided per file by the rule of ui/text_encoding.h: a mark, or else how the
// text up to its first NUL reads as UTF-8; CP932 otherwise, where each bad byte becomes
// U+FFFD. A NUL byte ends the text, in UTF-16 a U+0000; text after it is left out
// (TextLeftOut), blanks and NULs aside.
// Lines end at CR LF, CR or LF; the first 15 lines are a header; then come groups of
// idiom, meaning and reading, and a group is kept only when its idiom is exactly 4 UTF-16
// units long. In a UTF-8 text, a group with a line that is not UTF-8 is left out (and the
// line is named in NotUtf8); the others are read as usual. A file of fewer than 18 lines
// gives nothing, and a last group of one or two lines is dropped. Nothing is trimmed.
AddedQuestions ParseAddedQuestions(std::string_view bytes);

// The same, read from the file piece by piece: memory goes to the questions kept, never
// to the file's size. Nothing, after one line on standard error, when the file is not a
// regular file, cannot be read, or its text is longer than maxTextBytes. Each line that
// is not UTF-8 is named on standard error (the first few, then their number).
std::optional<AddedQuestions> ReadAddedQuestionsFile(const std::string& path,
                                                     std::uint64_t maxTextBytes = kAddedTextMaxBytes);

}  // namespace bank

// The player's added questions: the text of 追加問題.txt, parsed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/ini_file.h"
#include "ui/text_list.h"

namespace bank {

struct AddedQuestions {
  ui::TextList Jukugo;
  ui::TextList Imi;
  ui::TextList Yomi;
  // Some line after the header that holds text went into no question, or went in
  // shortened: the questions written back alone would lose it. Blank lines outside the
  // groups are not text.
  bool TextLeftOut = false;
};

// A meaning or reading is kept to the whole characters whose UTF-8 form fits this many
// bytes: as much as a saved game's INI value holds, in whichever encoding it is written,
// and far more than a caption shows. A line of megabytes then costs nothing at each paint.
inline constexpr std::size_t kTextMaxUtf8Bytes = ui::kIniValueMaxBytes;

// A text longer than this is not kept at all: the file is treated as unreadable.
inline constexpr std::uint64_t kAddedTextMaxBytes = 256u << 20;

// The file's bytes to its accepted questions.
// Encoding, decided per file: a UTF-8 mark gives UTF-8 and a UTF-16 mark (LE or BE) gives
// UTF-16, the mark not being text; without one, text that is well-formed UTF-8 up to its
// first NUL byte is UTF-8, and anything else is CP932, where each bad byte becomes U+FFFD.
// A NUL byte ends the text, in UTF-16 a U+0000.
// Lines end at CR LF, CR or LF; the first 15 lines are a header; then come groups of
// idiom, meaning and reading, and a group is kept only when its idiom is exactly 4 UTF-16
// units long. A file of fewer than 18 lines gives nothing, and a last group of one or two
// lines is dropped. Nothing is trimmed.
AddedQuestions ParseAddedQuestions(std::string_view bytes);

// The same, read from the file piece by piece: memory goes to the questions kept, never
// to the file's size. Nothing, after one line on standard error, when the file is not a
// regular file, cannot be read, or its text is longer than maxTextBytes.
std::optional<AddedQuestions> ReadAddedQuestionsFile(const std::string& path,
                                                     std::uint64_t maxTextBytes = kAddedTextMaxBytes);

}  // namespace bank

// The player's added questions: the text of 追加問題.txt, parsed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bank {

struct AddedQuestions {
  std::vector<std::u16string> Jukugo;
  std::vector<std::u16string> Imi;
  std::vector<std::u16string> Yomi;
};

// The file's bytes, CP932, to its accepted questions. A NUL byte ends the text; lines
// end at CR LF, CR or LF; the first 15 lines are a header; then come groups of idiom,
// meaning and reading, and a group is kept only when its idiom is exactly 4 UTF-16
// units long. A file of fewer than 18 lines gives nothing, and a last group of one or
// two lines is dropped. Nothing is trimmed.
AddedQuestions ParseAddedQuestions(std::string_view bytes);

}  // namespace bank

// The notebook of missed idioms as a list and as the text of its file. The file is an
// added-questions file: a header of 15 lines, then the idiom, meaning and reading of each
// entry, most recent first, so that its groups can be copied into 追加問題.txt as they are.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "bank/added_questions.h"

namespace study {

struct MissedIdiom {
  std::u16string Jukugo;
  std::u16string Imi;
  std::u16string Yomi;
  friend bool operator==(const MissedIdiom&, const MissedIdiom&) = default;
};

// An entry as a failing test shows it: its three texts in UTF-8, quoted, control
// characters, quotes and backslashes escaped, so that a stray line break shows.
// (GoogleTest finds it by its name and namespace.)
void PrintTo(const MissedIdiom& entry, std::ostream* os);

// Most recent first; each idiom once.
using MissedIdiomList = std::vector<MissedIdiom>;

// Puts the miss at the top, in place of any entry of the same idiom. An idiom that is not
// 4 units long could not be read back as a question: it is not noted (false). Its texts
// are kept as the file gives them back (see MissedIdiomsText).
bool NoteMiss(MissedIdiomList& list, MissedIdiom miss);

// Takes every entry of the idiom out; false when there was none.
bool ForgetIdiom(MissedIdiomList& list, std::u16string_view jukugo);

// The entries of a file read as added questions, in the file's order.
MissedIdiomList MissedIdiomsFrom(const bank::AddedQuestions& questions);

// The file's bytes: UTF-8 with LF line breaks, the header, then one group per entry. A line
// break or NUL inside a text would cut the groups apart, so each becomes a blank; a text
// longer than a reader keeps (CapText) is cut where the reader would cut it.
std::string MissedIdiomsText(const MissedIdiomList& list);

}  // namespace study

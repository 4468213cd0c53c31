// Build-time rules that turn the EDICT dictionary (EUC-JP, one entry a line:
// `漢字 [よみ] /(tags) gloss/gloss/…/`) into the dictionary pack: four-kanji idioms with
// an English meaning short enough for the meaning label's two lines and a hiragana
// reading, in the layout of the added-questions file. Plain C++ and glibc's iconv; the
// game itself never links this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dictionary_pack {

// Characters of a shown meaning: what the meaning label (577 px wide, 24 px face, two
// lines) holds of English words wrapped between words, with room to spare for wide
// letters. The front-end tests lay out every meaning of the pack to hold us to it.
inline constexpr std::size_t kMeaningBudget = 90;

// One question of the pack, UTF-8.
struct Group {
  std::string idiom;    // four kanji
  std::string meaning;  // English, at most the budget's characters
  std::string reading;  // hiragana
};

// What a run did with the dictionary, for the build log and the tests.
struct Figures {
  std::uint64_t lines = 0;              // lines read
  std::uint64_t malformed = 0;          // lines not of the entry layout, or not EUC-JP
  std::uint64_t idiomLines = 0;         // well-formed lines tagged as four-kanji idioms
  std::uint64_t notFourKanji = 0;       // of those, headwords that are not four kanji
  std::uint64_t irregularKanji = 0;     // headwords the dictionary marks as a misspelling
  std::uint64_t readingNotKana = 0;     // lines whose reading is not kana
  std::uint64_t repeatedHeadword = 0;   // further lines of a headword already taken
  std::uint64_t laterReading = 0;       // groups whose first line's reading is marked irregular
  std::uint64_t builtinDuplicates = 0;  // headwords left out as one of the built-in idioms
  std::uint64_t noMeaning = 0;          // headwords whose first sense has no gloss left
  std::uint64_t trimmed = 0;            // meanings shortened to the budget
  std::uint64_t cutInsideAGloss = 0;    // of those, meanings whose only gloss was cut at a word
  std::size_t longestMeaning = 0;       // characters of the longest meaning written
};

struct Pack {
  std::vector<Group> groups;
  // Lines named to the builder, "line N: why", in the order met.
  std::vector<std::string> problems;
  Figures figures;
  // The dictionary's own date of issue from its first line ("2021-02-03"), if it has one.
  std::string edition;
};

// The meaning shown for an entry's gloss field (the text between its first and last '/'):
// the glosses of its first sense without the dictionary's tag codes, joined by "; ". While
// longer than `budget` characters, later glosses are dropped; a first gloss longer than
// the budget by itself is cut after a whole word and ends in "...". *trimmed tells whether
// anything was left out, *cut whether a gloss was cut.
std::string ShownMeaning(std::string_view glosses, std::size_t budget, bool* trimmed = nullptr, bool* cut = nullptr);

// Reads the dictionary and keeps one group per four-kanji idiom, in the dictionary's order,
// leaving out the headwords of `builtin` (UTF-8). A line that is not of the entry layout
// is named in `problems` and skipped.
Pack ReadEdict(std::istream& eucJp, const std::set<std::string>& builtin, std::size_t budget = kMeaningBudget);

// The whole pack file: a 15-line header naming the source, its licence and what was
// changed, then idiom, meaning and reading of each group; UTF-8 without mark, LF breaks.
std::string PackText(const Pack& pack);

inline constexpr std::size_t kHeaderLines = 15;

}  // namespace dictionary_pack

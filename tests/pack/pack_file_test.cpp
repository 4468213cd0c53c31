// The dictionary pack this build made from the installed EDICT file, read as the game
// reads it: through the added-questions reader.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "bank/added_questions.h"
#include "bank/builtin_idioms.h"
#include "dictionary_pack.h"
#include "pack/built_pack.h"

namespace {

// Accepts the unified ideographs, their Extension A, the compatibility ideographs and the repeat
// mark 々, which lies outside those blocks. It sees one UTF-16 unit at a time, so a kanji that
// needs a surrogate pair is refused.
bool IsBlockKanji(char16_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) || c == u'々';
}

// The long vowel mark ー belongs to the katakana block, so it has to be allowed by itself, as do
// the two repeat marks.
bool IsHiragana(char16_t c) { return (c >= u'ぁ' && c <= u'ゖ') || c == u'ゝ' || c == u'ゞ' || c == u'ー'; }

TEST(DictionaryPackFile, HoldsThreeThousandNewFourKanjiIdiomsWithKanaReadingsThatTheGameReadsWhole) {
  SKIP_WITHOUT_DICTIONARY_PACK();
  const std::string path = JUKUGO_PACK_FILE;
  const std::optional<bank::AddedQuestions> pack = bank::ReadAddedQuestionsFile(path);
  ASSERT_TRUE(pack.has_value()) << path;
  EXPECT_GE(pack->Jukugo.size(), 3000u);
  // Every line after the header went into a question, unshortened.
  EXPECT_FALSE(pack->TextLeftOut);
  EXPECT_EQ(pack->NotUtf8.Count, 0u);

  std::set<std::u16string_view> builtin;
  for (const auto& e : bank::kBuiltinIdioms) builtin.insert(e.Jukugo);
  // Holds views into the pack's own strings, so the pack must outlive it and stay unchanged during
  // the loop.
  std::set<std::u16string_view> seen;
  for (std::size_t k = 0; k < pack->Jukugo.size(); ++k) {
    const std::u16string_view idiom = pack->Jukugo[k], reading = pack->Yomi[k], meaning = pack->Imi[k];
    SCOPED_TRACE("question " + std::to_string(k + 1) + " of the pack");
    // Four UTF-16 units, which is four characters because the kanji check below lets no surrogates
    // through.
    ASSERT_EQ(idiom.size(), 4u);
    for (char16_t c : idiom) EXPECT_TRUE(IsBlockKanji(c)) << "a character of the idiom is not a kanji";
    EXPECT_FALSE(reading.empty());
    for (char16_t c : reading) EXPECT_TRUE(IsHiragana(c)) << "a character of the reading is not hiragana";
    EXPECT_FALSE(meaning.empty());
    EXPECT_LE(meaning.size(), dictionary_pack::kMeaningBudget);
    EXPECT_EQ(builtin.count(idiom), 0u) << "the pack repeats a built-in idiom";
    EXPECT_TRUE(seen.insert(idiom).second) << "the pack holds an idiom twice";
  }
}

}  // namespace

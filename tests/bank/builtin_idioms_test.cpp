#include <gtest/gtest.h>

#include <set>

#include "bank/builtin_idioms.h"

namespace {

using bank::kBuiltinIdioms;

bool IsHiragana(char16_t c) { return c >= u'ぁ' && c <= u'ゖ'; }

TEST(BuiltinIdioms, EveryRowKeepsTheFormTheGameRelysOn) {
  std::set<std::u16string_view> seen;
  for (std::size_t i = 0; i < kBuiltinIdioms.size(); ++i) {
    const auto& e = kBuiltinIdioms[i];
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    EXPECT_EQ(e.Jukugo.size(), 4u) << "one UTF-16 unit per tofu block";
    EXPECT_TRUE(seen.insert(e.Jukugo).second) << "no idiom appears twice";
    EXPECT_GE(e.Yomi.size(), 5u);
    EXPECT_LE(e.Yomi.size(), 10u);
    for (char16_t c : e.Yomi) EXPECT_TRUE(IsHiragana(c)) << "reading is hiragana only";
    EXPECT_GE(e.Imi.size(), 8u);
    EXPECT_LE(e.Imi.size(), 38u);
    for (char16_t c : e.Imi) EXPECT_GE(c, 0x3000) << "meanings are Japanese text throughout";
    // Adjacent equal characters would make a judgement by order differ from one by text.
    for (int k = 0; k + 1 < 4; ++k) EXPECT_NE(e.Jukugo[k], e.Jukugo[k + 1]);
  }
}

TEST(BuiltinIdioms, IterationMarksAndRepeatedCharactersAreWhereTheyBelong) {
  std::set<int> withMark;
  std::set<int> withRepeat;
  for (std::size_t i = 0; i < kBuiltinIdioms.size(); ++i) {
    std::u16string_view j = kBuiltinIdioms[i].Jukugo;
    if (j.find(u'々') != std::u16string_view::npos) withMark.insert(static_cast<int>(i + 1));
    std::set<char16_t> chars(j.begin(), j.end());
    if (chars.size() < 4) withRepeat.insert(static_cast<int>(i + 1));
  }
  EXPECT_EQ(withMark, (std::set<int>{18, 62, 70, 133, 142, 148}));
  EXPECT_EQ(withRepeat, (std::set<int>{3, 7, 16, 26, 32, 37, 41, 72, 73, 78, 82, 86, 104, 110, 116, 117, 118,
                                       122, 133, 148, 149}));
  EXPECT_EQ(kBuiltinIdioms[133 - 1].Jukugo[1], u'々');
  EXPECT_EQ(kBuiltinIdioms[133 - 1].Jukugo[3], u'々');
}

TEST(BuiltinIdioms, FixedRowsReadExactlyAsWritten) {
  struct Row {
    int index;
    std::u16string_view jukugo, yomi, imi;
  };
  const Row rows[] = {
      {1, u"挙措進退", u"きょそしんたい", u"日常のちょっとした動作、身のこなし"},
      {100, u"焼肉定食", u"やきにくていしょく", u"食堂のメニューの一つ"},
      {101, u"水戸黄門", u"みとこうもん", u"江戸時代の大名の一人の別名"},
      {133, u"虚々実々", u"きょきょじつじつ", u"計略や秘術の限りを尽くして戦うさま"},
      {150, u"試行錯誤", u"しこうさくご", u"ある目的を達成しようと、試みと失敗とを繰り返しながら進んでいくこと"},
  };
  for (const Row& r : rows) {
    const auto& e = kBuiltinIdioms[r.index - 1];
    EXPECT_EQ(e.Jukugo, r.jukugo);
    EXPECT_EQ(e.Yomi, r.yomi);
    EXPECT_EQ(e.Imi, r.imi);
  }
}

}  // namespace

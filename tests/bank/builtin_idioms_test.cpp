/*
 * Checks the built-in table of 150 idioms against the form and order that the rest of the game
 * depends on. One test applies general rules to each row, one lists the rows with iteration marks
 * or repeated characters, one compares chosen rows in full, and the last compares every idiom with
 * a written-out copy in order. Entries are numbered from 1 in the lists and messages, while the
 * table is indexed from 0.
 */
#include <gtest/gtest.h>

#include <set>

#include "bank/builtin_idioms.h"

namespace {

using bank::kBuiltinIdioms;

// The range runs from U+3041 to U+3096, so it leaves out the long-vowel mark ー and the iteration
// mark ゝ as well as katakana and kanji.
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
    // The bound admits the punctuation 、 and 。 as well as kana and kanji, and shuts out ASCII
    // letters, digits and spaces.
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
    // A repeat leaves fewer than four distinct characters. 余裕綽々, entry 18, has the mark but no
    // repeat and stands only in the first list; 虚々実々, entry 133, has 々 twice and stands in both.
    if (chars.size() < 4) withRepeat.insert(static_cast<int>(i + 1));
  }
  EXPECT_EQ(withMark, (std::set<int>{18, 62, 70, 133, 142, 148}));
  // A change to an idiom that adds or removes a repeated character has to be matched in this list.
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
      // Two senses: the primary one first, the secondary after 「また、」.
      {65, u"時代錯誤", u"じだいさくご", u"時代の違うものを混同すること。また、時代遅れの考え方"},
      {100, u"焼肉定食", u"やきにくていしょく", u"食堂のメニューの一つ"},
      {101, u"水戸黄門", u"みとこうもん", u"江戸時代の大名の一人の別名"},
      {102, u"無芸大食", u"むげいたいしょく", u"これといった特技もないのに、食べることだけは人並み以上であること"},
      {133, u"虚々実々", u"きょきょじつじつ", u"計略や秘術の限りを尽くして戦うさま"},
      {140, u"呉越同舟", u"ごえつどうしゅう", u"仲の悪い者同士が同じ場所に居合わせること。また、困難を前に協力し合うこと"},
      {146, u"誇大妄想", u"こだいもうそう", u"自分の能力や地位などを実際よりはるかに高く思い込むこと"},
      {150, u"試行錯誤", u"しこうさくご", u"ある目的を達成しようと、試みと失敗とを繰り返しながら進んでいくこと"},
  };
  for (const Row& r : rows) {
    // The row numbers count from 1, so entry 133 is element 132.
    const auto& e = kBuiltinIdioms[r.index - 1];
    EXPECT_EQ(e.Jukugo, r.jukugo);
    EXPECT_EQ(e.Yomi, r.yomi);
    EXPECT_EQ(e.Imi, r.imi);
  }
}

// The saved game indexes this table by position (drawn flags, question numbers), so the
// idioms' order is part of the file format: moving, inserting or removing one would make
// every saved game point at other questions.
TEST(BuiltinIdioms, IdiomsStayInTheOrderSavedGamesIndex) {
  // Ten idioms per line, entries 1 to 150.
  const std::u16string_view expected[] = {
      u"挙措進退気宇壮大半死半生千紫万紅剛毅木訥一心不乱海千山千同床異夢付和雷同縦横無尽",
      u"勢力伯仲浅学非才奇想天外月下氷人行雲流水全知全能人面獣心余裕綽々羊頭狗肉阿鼻叫喚",
      u"急転直下牛飲馬食人跡未踏順風満帆五里霧中三拝九拝巧言令色沈思黙考清廉潔白有為転変",
      u"雲散霧消空理空論群雄割拠軽挙妄動面従腹背無病息災無為無策大器晩成大言壮語意志薄弱",
      u"以心伝心紆余曲折切磋琢磨千客万来前人未踏隔靴掻痒我田引水画竜点睛喜色満面疑心暗鬼",
      u"喜怒哀楽孤立無援言語道断荒唐無稽枝葉末節頑固一徹旧態依然馬耳東風拍手喝采千載一遇",
      u"閑話休題興味津々旭日昇天公平無私時代錯誤終始一貫粗製濫造創意工夫温故知新気息奄々",
      u"博覧強記絶体絶命不撓不屈物情騒然一触即発一心同体栄枯盛衰栄耀栄華二律背反破顔一笑",
      u"博学多才一宿一飯一騎当千一挙両得一刻千金有象無象一気呵成不言実行夫唱婦随二股膏薬",
      u"天涯孤独電光石火天下泰平平穏無事平身低頭変幻自在傍若無人茫然自失満身創痍焼肉定食",
      u"水戸黄門無芸大食大同小異右往左往曖昧模糊悪戦苦闘悪口雑言暗中模索異口同音一期一会",
      u"一日千秋一念発起一網打尽一目瞭然一蓮托生一喜一憂一切合切一世一代一石二鳥一刀両断",
      u"円満具足岡目八目音信不通快刀乱麻偕老同穴臥薪嘗胆勧善懲悪完全無欠艱難辛苦危機一髪",
      u"起死回生起承転結虚々実々欣喜雀躍金科玉条苦心惨憺乾坤一擲権謀術数厚顔無恥呉越同舟",
      u"孤軍奮闘虎視眈々後生大事古色蒼然五臓六腑誇大妄想才色兼備三々五々自画自賛試行錯誤",
  };
  for (std::size_t i = 0; i < kBuiltinIdioms.size(); ++i) {
    // Each string holds ten idioms of four units. Entry 133 has i = 132, which gives string 13 and
    // offset 2 * 4 = 8, where 虚々実々 begins. The 15 strings cover exactly 150 entries, so a longer
    // table needs more strings here too.
    std::u16string_view want = expected[i / 10].substr((i % 10) * 4, 4);
    EXPECT_EQ(kBuiltinIdioms[i].Jukugo, want) << "entry " << i + 1;
  }
}

}  // namespace

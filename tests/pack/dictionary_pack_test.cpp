// The rules that make the dictionary pack from the EDICT file, over a small dictionary
// written here in EUC-JP as the Debian package ships it.
#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bank/added_questions.h"
#include "bank/builtin_idioms.h"
#include "dictionary_pack.h"
#include "ui/utf8.h"

namespace {

// Turns UTF-8 text written in this source into the EUC-JP bytes the pack reader expects. A
// character with no EUC-JP code makes iconv fail, and the EXPECT then prints the text it stopped
// on.
std::string EucJp(const std::string& utf8) {
  iconv_t cd = iconv_open("EUC-JP", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // EUC-JP needs at most three bytes for a character, and those that need two or three take at
  // least two in UTF-8, so twice the input length is enough. The 4 spare bytes keep the buffer
  // from being empty for empty input.
  std::string out(utf8.size() * 2 + 4, '\0');
  // iconv takes a pointer to non-const input although it only moves that pointer along, hence the
  // cast.
  char* src = const_cast<char*>(utf8.data());
  std::size_t srcLeft = utf8.size();
  char* dst = out.data();
  std::size_t dstLeft = out.size();
  EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<std::size_t>(-1)) << utf8;
  iconv_close(cd);
  // iconv lowers dstLeft by what it wrote, so the difference is the length of the result. For
  // "abc" the buffer holds 10 bytes, 7 stay unused and 3 are kept.
  out.resize(out.size() - dstLeft);
  return out;
}

// The bank keeps its idioms in UTF-16 while the pack works in UTF-8, so they are converted here
// before ReadEdict compares headwords with them.
std::set<std::string> BuiltinIdioms() {
  std::set<std::string> idioms;
  for (const auto& e : bank::kBuiltinIdioms) idioms.insert(ui::Utf16ToUtf8(e.Jukugo));
  return idioms;
}

// A dictionary of the EDICT layout with one line for each rule, numbered from 1 as an
// editor shows them.
const std::vector<std::string> kDictionary = {
    /* 1 */ "　？？？ /EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic Dictionary Files/Copyright "
            "Electronic Dictionary Research & Development Group - 2021/Created: 2021-02-03/",
    /* 2 */ "阿付迎合 [あふげいごう] /(n,vs) (yoji) ingratiation/sycophancy/(P)/",
    /* 3 */ "経済成長 [けいざいせいちょう] /(n) economic growth/",
    /* 4 */ "七転八倒 [しちてんばっとう] /(n,vs) (yoji) tossing oneself about in great pain/writhing in agony/",
    /* 5 */ "七転八倒 [しってんばっとう] /(n,vs) (yoji) tossing oneself about in great pain/writhing in agony/",
    /* 6 */ "悪逆無道 [あくぎゃくぶとう] /(ok) (adj-na,adj-no) (yoji) treacherous/heinous/",
    /* 7 */ "悪逆無道 [あくぎゃくむどう] /(adj-na,adj-no) (yoji) treacherous/heinous/",
    /* 8 */ "四苦八苦 [しくはっく] /(n,vs) (1) (yoji) being in dire distress/being hard put to it/(n,vs) (2) (Buddh) "
            "the four and eight kinds of suffering/",
    /* 9 */ "永代供養 [えいたいくよう] /(n) (yoji) services performed in perpetuity by a Buddhist temple for the repose "
            "of a departed soul (on the anniversary of a death)/",
    /* 10 */ "行住座臥 [ぎょうじゅうざが] /(n) (yoji) daily life/daily routine/while awake or asleep/at all times/day "
             "in, day out/constantly/the four cardinal behaviors: walking, standing, sitting and lying/",
    /* 11 */ "阿鼻叫喚 [あびきょうかん] /(n) (yoji) agonizing cries/pandemonium/",
    /* 12 */ "壊滅状態 [かいめつじょうたい /(n) (yoji) state of devastation/",
    /* 13 */ "危機一発 [ききいっぱつ] /(iK) (exp,n) (yoji) by a hair's breadth/",
    /* 14 */ "腹８分目 [はらはちぶんめ] /(n) (yoji) moderate eating/",
    /* 15 */ "一生不犯 [いっしょうふぼん] /(n) (Buddh) (yoji) (strict) observance of lifelong celibacy/",
    /* 16 */ "四字熟語 [ヨジジュクゴ] /(n) (yoji) four-character idiom/",
    /* 17 */ "不撓不屈精神 [ふとうふくつせいしん] /(n) (yoji) indomitable spirit/",
    /* 18 */ "＄° [しお] /",
};

// Line 19 is not EUC-JP at all: a lead byte with no trail.
const std::string kNotEucJp = "\xA4 [\xA4] /broken/";

// Joins the lines into one file image, with a newline after each. The broken line is added as raw
// bytes, past EucJp, because it is meant to be invalid and comes last so that the numbers of the
// others stay put.
std::string Fixture() {
  std::string bytes;
  for (const std::string& line : kDictionary) bytes += EucJp(line) + "\n";
  return bytes + kNotEucJp + "\n";
}

// Parses the fixture afresh on each call, so no test depends on what another did with its pack.
dictionary_pack::Pack ReadFixture() {
  std::istringstream in(Fixture());
  return dictionary_pack::ReadEdict(in, BuiltinIdioms());
}

// Runs the whole fixture once through ReadEdict, then looks up one idiom for each rule in the
// result. Idioms are checked both for being there and for being left out, and the counts after the
// loop catch groups that no case names. A line added to kDictionary needs a case here if it is
// kept, and may change the figures below.
TEST(DictionaryPack, KeepsOneGroupForEachFourKanjiIdiomOfTheDictionaryByItsRules) {
  struct Case {
    const char* rule;
    const char* idiom;
    std::optional<std::string> meaning;  // nothing: the idiom is left out
    // Not compared when there is no meaning, because the loop moves on before it gets that far.
    const char* reading;
  };
  const Case cases[] = {
      {"a four-kanji idiom is kept with its glosses joined, without codes or the frequency mark", "阿付迎合",
       "ingratiation; sycophancy", "あふげいごう"},
      {"four kanji that the dictionary does not tag as an idiom are left out", "経済成長", std::nullopt, ""},
      {"a headword on two lines is one group with the first line's reading", "七転八倒",
       "tossing oneself about in great pain; writhing in agony", "しちてんばっとう"},
      {"a reading marked as outdated gives way to the headword's next plain reading", "悪逆無道",
       "treacherous; heinous", "あくぎゃくむどう"},
      {"the first sense's glosses alone make the meaning", "四苦八苦", "being in dire distress; being hard put to it",
       "しくはっく"},
      {"a gloss longer than the budget by itself is cut after a whole word", "永代供養",
       "services performed in perpetuity by a Buddhist temple for the repose of a departed soul...", "えいたいくよう"},
      {"later glosses are dropped whole while the meaning is over the budget", "行住座臥",
       "daily life; daily routine; while awake or asleep; at all times; day in, day out",
       "ぎょうじゅうざが"},
      {"a built-in idiom is left out", "阿鼻叫喚", std::nullopt, ""},
      {"a malformed line is left out", "壊滅状態", std::nullopt, ""},
      {"a headword the dictionary marks as a misspelling is left out", "危機一発", std::nullopt, ""},
      {"an idiom with a character that is not a kanji is left out", "腹８分目", std::nullopt, ""},
      {"parentheses that are English, not codes, stay", "一生不犯", "(strict) observance of lifelong celibacy",
       "いっしょうふぼん"},
      {"a reading in katakana is given in hiragana", "四字熟語", "four-character idiom", "よじじゅくご"},
      {"a headword of more than four kanji is left out", "不撓不屈精神", std::nullopt, ""},
  };
  const dictionary_pack::Pack pack = ReadFixture();
  // Indexed by idiom for the lookups below. emplace refuses a key it already has, so a headword
  // split over two lines, such as 七転八倒, would show up here if it made two groups.
  std::map<std::string, dictionary_pack::Group> byIdiom;
  for (const auto& g : pack.groups) {
    EXPECT_TRUE(byIdiom.emplace(g.idiom, g).second) << g.idiom << " is in the pack twice";
  }
  // Counts the cases that expect a group, 8 of the 14, to be compared with the size of the whole
  // pack.
  std::size_t kept = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto found = byIdiom.find(c.idiom);
    if (!c.meaning) {
      EXPECT_EQ(found, byIdiom.end()) << c.idiom;
      continue;
    }
    ++kept;
    // Must be an ASSERT: the lines below read through the iterator, which is not allowed at the
    // end of the map.
    ASSERT_NE(found, byIdiom.end()) << c.idiom;
    EXPECT_EQ(found->second.meaning, *c.meaning);
    EXPECT_EQ(found->second.reading, c.reading);
    // The budget counts UTF-16 units, so the UTF-8 meaning is converted before it is measured.
    EXPECT_LE(ui::Utf8ToUtf16Lossy(found->second.meaning).size(), dictionary_pack::kMeaningBudget);
  }
  EXPECT_EQ(pack.groups.size(), kept) << "nothing else is in the pack";
  // In the dictionary's order.
  ASSERT_FALSE(pack.groups.empty());
  EXPECT_EQ(pack.groups.front().idiom, "阿付迎合");
  EXPECT_EQ(pack.groups.back().idiom, "四字熟語");

  const dictionary_pack::Figures& f = pack.figures;
  EXPECT_EQ(f.lines, kDictionary.size() + 1);
  EXPECT_EQ(f.malformed, 3u);
  EXPECT_EQ(f.builtinDuplicates, 1u);
  EXPECT_EQ(f.irregularKanji, 1u);
  // 永代供養 and 行住座臥 are both shortened, but just the first is cut inside a gloss. The second loses
  // its last gloss whole, so it adds to this figure and not to the next.
  EXPECT_EQ(f.trimmed, 2u);
  EXPECT_EQ(f.cutInsideAGloss, 1u);
  // Taken from the "Created:" part of the dictionary's first line.
  EXPECT_EQ(pack.edition, "2021-02-03");
}

TEST(DictionaryPack, NamesEachMalformedLineByItsNumberAndGoesOn) {
  const dictionary_pack::Pack pack = ReadFixture();
  ASSERT_EQ(pack.problems.size(), 3u);
  // rfind with start position 0 can match just at the beginning, so this asks whether the text
  // starts with the number. What follows the number may be reworded without touching this test.
  EXPECT_EQ(pack.problems[0].rfind("line 12: ", 0), 0u) << pack.problems[0];
  EXPECT_EQ(pack.problems[1].rfind("line 18: ", 0), 0u) << pack.problems[1];
  EXPECT_EQ(pack.problems[2], "line 19: not EUC-JP");
}

// Calls ShownMeaning directly, with glosses in the layout of a dictionary line after its first
// slash. Two glosses of 14 letters joined by "; " make 14 + 2 + 14 = 30, which just fits, and one
// letter more makes 31 and drops the second gloss. In the case of the seasons, "the slow passing
// of the..." would fit with 26 characters, but a cut must not end on words that lead to the
// missing part, so "of the" goes too.
TEST(DictionaryPack, ShortensAMeaningToTheBudgetAtWholeWordsAndNeverLeavesAParenthesisOpen) {
  struct Case {
    const char* what;
    const char* glosses;
    const char* shown;
    bool trimmed;
  };
  // A budget of 30 characters keeps the cases short.
  const Case cases[] = {
      {"glosses that fit are all kept", "(n) quick/fast/", "quick; fast", false},
      {"a meaning of exactly the budget is kept whole", "(n) abcdefghijklmn/abcdefghijklmn/",
       "abcdefghijklmn; abcdefghijklmn", false},
      {"one character over drops the last gloss", "(n) abcdefghijklmn/abcdefghijklmno/", "abcdefghijklmn", true},
      {"a long first gloss is cut after a word, with dots", "(n) the slow passing of the seasons in the mountains/",
       "the slow passing...", true},
      {"words that lead on to the cut part go with it", "(n) a house by the river at the foot of the hill/",
       "a house by the river...", true},
      {"a cut inside parentheses comes before them", "(n) observance (in the strict sense of the word)/",
       "observance...", true},
      {"a later sense never joins the first", "(n) (1) quick/(2) fast/", "quick", false},
      {"the frequency mark and a field code are no gloss", "(n) (Buddh) quick/(P)/", "quick", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that a true from one case can't pass for the result of the next.
    bool trimmed = false;
    const std::string shown = dictionary_pack::ShownMeaning(c.glosses, 30, &trimmed);
    EXPECT_EQ(shown, c.shown);
    // The texts are ASCII, so bytes and characters are the same number here, and the dots count
    // against the budget as well.
    EXPECT_LE(shown.size(), 30u);
    EXPECT_EQ(trimmed, c.trimmed);
  }
}

// Writes the pack as text and reads it with the parser the game uses for added questions, so the
// writer and that parser can't drift apart unnoticed.
TEST(DictionaryPack, ItsFileReadsBackThroughTheGamesAddedQuestionsReaderAsTheSameGroups) {
  const dictionary_pack::Pack pack = ReadFixture();
  const std::string text = dictionary_pack::PackText(pack);
  const bank::AddedQuestions read = bank::ParseAddedQuestions(text);
  // The loop indexes the reader's three parallel lists by the pack's positions, so a different
  // count has to end the test first.
  ASSERT_EQ(read.Jukugo.size(), pack.groups.size());
  for (std::size_t k = 0; k < pack.groups.size(); ++k) {
    EXPECT_EQ(ui::Utf16ToUtf8(read.Jukugo[k]), pack.groups[k].idiom);
    EXPECT_EQ(ui::Utf16ToUtf8(read.Imi[k]), pack.groups[k].meaning);
    EXPECT_EQ(ui::Utf16ToUtf8(read.Yomi[k]), pack.groups[k].reading);
  }
  // The reader took the texts in without shortening them, so the meaning budget fits what the game
  // accepts.
  EXPECT_FALSE(read.TextLeftOut);
  EXPECT_EQ(read.NotUtf8.Count, 0u);
  // The header credits the dictionary and names its licence and where its terms are.
  const std::string header = text.substr(0, text.find(pack.groups.front().idiom + "\n"));
  // The header is the part before the first idiom and has to be 15 lines long. A line more or less
  // would shift the idiom, meaning and reading lines that follow in threes.
  EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 15);
  for (const char* credit : {"EDICT", "Electronic Dictionary Research and Development Group", "CC BY-SA 3.0",
                             "https://www.edrdg.org/edrdg/licence.html", "https://creativecommons.org/licenses/by-sa/3.0/",
                             "2021-02-03"}) {
    EXPECT_NE(header.find(credit), std::string::npos) << credit;
  }
}

// The build's own tool: what it is given and what it says.
TEST(DictionaryPack, TheBuildToolWritesThePackNamesTheBadLinesOnStandardErrorAndSucceeds) {
  // The process number keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("jukugo-pack-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the tool starts.
    std::ofstream(dir / "edict", std::ios::binary) << Fixture();
  }
  // The paths are quoted for the shell. Standard output and standard error go to different files,
  // so the messages searched for below are known to have come through standard error.
  const std::string command = std::string("'") + JUKUGO_PACK_TOOL + "' '" + (dir / "edict").string() + "' '" +
                              (dir / "pack.txt").string() + "' >'" + (dir / "out").string() + "' 2>'" +
                              (dir / "err").string() + "'";
  // Zero means the tool exited with success although three of the lines are malformed.
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream err(dir / "err");
  // The extra parentheses keep the compiler from reading this as the declaration of a function.
  const std::string said((std::istreambuf_iterator<char>(err)), {});
  EXPECT_NE(said.find("line 12: "), std::string::npos) << said;
  EXPECT_NE(said.find("line 19: not EUC-JP"), std::string::npos) << said;
  std::ifstream written(dir / "pack.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(written)), {});
  // The tool's file must match, byte for byte, what the library makes of the same fixture in this
  // process.
  EXPECT_EQ(text, dictionary_pack::PackText(ReadFixture()));
  // A leftover under this name would mean that the finished pack had not taken its final place.
  EXPECT_FALSE(std::filesystem::exists(dir / "pack.txt.partial"));

  // A file that holds no idiom at all is the wrong file: the build stops there.
  std::ofstream(dir / "other", std::ios::binary) << "hello\n";
  const std::string wrong = std::string("'") + JUKUGO_PACK_TOOL + "' '" + (dir / "other").string() + "' '" +
                            (dir / "other.txt").string() + "' >/dev/null 2>&1";
  // A failing status is what stops the build, and no pack may be left that a later build step
  // could pick up.
  EXPECT_NE(std::system(wrong.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "other.txt"));
  // Reached even when a check above fails, since an EXPECT lets the test run on.
  std::filesystem::remove_all(dir);
}

}  // namespace

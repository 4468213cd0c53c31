// 辞書の四字熟語 on the scripted platform, over a small pack written for the test: the menu
// item, the pack joining the draw after the player's own questions and leaving it, the
// choice remembered, a due pack idiom asked in review, and a pack question saved and
// resumed. Nothing of the pack is read while the item is unchecked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "save/saved_question.h"
#include "support/study_game.h"
#include "ui/ini_file.h"

namespace {

using testing_support::StudyGame;
using testing_support::Verdict;
using ui::ModalResult;
using ui::MouseButton;
using namespace testing_support::questions;

// Each question file written here opens with these fifteen lines. After them an idiom takes three
// lines, in the order idiom, meaning, reading, so a fixture with another number of header lines
// would shift every entry.
std::string Header() {
  std::string h;
  for (int k = 1; k <= 15; ++k) h += "header line " + std::to_string(k) + "\n";
  return h;
}

// Three idioms of the dictionary, after the player's own two.
constexpr int kOwn = 2;
// Question numbers run on from the 150 built-ins, counted from 0: the player's own two are 150 and
// 151, the pack's three are 152 to 154. kPackIdiom is the pack's second, so the tests ask for it
// as 150 + kOwn + 1 = 153.
constexpr int kPackCount = 3;
const std::u16string kPackIdiom = u"木板一枚";

// The constructor writes its files before it calls Start(), so the form finds them in the folder
// from the outset.
struct PackGame : StudyGame {
  explicit PackGame(bool withPack = true) : StudyGame(false) {
    folder.Write("追加問題.txt", Header() + "自作問題\n自分で作った問題\nじさくもんだい\n"
                                            "自作熟語\n自分で作った熟語\nじさくじゅくご\n");
    if (withPack) {
      folder.Write("data/辞書の四字熟語.txt", Header() + "豆腐百丁\na hundred blocks of tofu\nとうふひゃくちょう\n"
                                                      "木板一枚\na single wooden board; the one thing that holds\nもくばんいちまい\n"
                                                      "熟語三昧\nspending one's days with idioms\nじゅくござんまい\n");
    }
    Start();
  }
  // Starts the game a second time over the same folder. The old form is destroyed here, so
  // references taken from it dangle and callers go on with the returned one. The answer is
  // scripted before Start() because the question about resuming comes up during the start.
  TForm1& Restart(ModalResult resume) {
    Written();
    form.reset();
    fake.Answers = {resume};
    return Start();
  }
  // Reads the settings file on disk, not the form's state. An unreadable file and a missing key
  // both give nullopt.
  std::optional<std::u16string> Setting() const {
    auto ini = ui::IniFile((folder.Path() / "data" / "設定.ini").string()).Load(nullptr);
    return ini ? ini->Read("Settings", "Dictionary") : std::nullopt;
  }
  int Flagged() const {
    return static_cast<int>(std::count(F().TuikaUsed.begin(), F().TuikaUsed.end(), true));
  }
};

TEST(DictionaryChoice, TheItemFollowsTheLearningRecordAndIsEnabledWithTheStudyItemsOnlyWhenThePackIsThere) {
  PackGame s;
  TForm1& f = s.F();
  const auto& items = f.G1.Items;
  const auto at = std::find(items.begin(), items.end(), &f.DictionaryItem);
  ASSERT_NE(at, items.end());
  EXPECT_EQ(*(at - 1), &f.ProgressItem);
  EXPECT_EQ(f.DictionaryItem.Caption, u"辞書の四字熟語(&J)");
  EXPECT_TRUE(f.DictionaryItem.Checkable);
  EXPECT_FALSE(f.DictionaryItem.Checked) << "a new player's first start";
  EXPECT_TRUE(f.DictionaryItem.Enabled);
  s.Answer(kIsseki, Verdict::Right, [&] { EXPECT_FALSE(f.DictionaryItem.Enabled) << "in play, as 復習"; });
  s.Press(MouseButton::Right);
  EXPECT_TRUE(f.DictionaryItem.Enabled) << "in a pause";

  // A build without the pack: the item stays off, whatever the settings say.
  s.folder.Write("data/設定.ini", "[Settings]\nDictionary=1\n");
  std::filesystem::remove(s.folder.Path() / "data" / "辞書の四字熟語.txt");
  TForm1& g = s.Restart(ModalResult::No);
  EXPECT_FALSE(g.DictionaryItem.Enabled || g.DictionaryItem.Checked);
  // A question has to be drawn before the count means anything, because a change of pool takes
  // effect only at a draw.
  s.Answer(150, Verdict::Right);
  EXPECT_EQ(g.TuikaCount, kOwn);
  EXPECT_EQ(s.Setting(), u"1") << "the file keeps the player's choice for a build that has the pack";
}

TEST(DictionaryChoice, ThePackJoinsTheDrawAfterThePlayersOwnAtTheNextQuestionAndLeavesItWithEveryOtherFlagKept) {
  PackGame s;
  TForm1& f = s.F();
  s.Answer(150, Verdict::Right);    // the player's first own question
  s.Answer(kIsseki, Verdict::Right);
  EXPECT_FALSE(f.Pack.Loaded()) << "nothing of the pack read while unchecked";

  s.Press(MouseButton::Right);
  f.DictionaryItem.Click();
  ASSERT_TRUE(f.DictionaryItem.Checked);
  EXPECT_EQ(f.TuikaCount, kOwn) << "the change waits for the next question";
  // Cleared so that at(0) is the bound of the very next draw, here 150 + 2 + 3 = 155.
  s.fake.RandomArgs.clear();
  s.Answer(150 + kOwn + 1, Verdict::Right);
  EXPECT_EQ(s.fake.RandomArgs.at(0), 150 + kOwn + kPackCount) << "one pool, the pack after the player's own";
  EXPECT_EQ(f.CurJukugo, kPackIdiom);
  EXPECT_EQ(f.LblImi.Caption(), u"a single wooden board; the one thing that holds");
  EXPECT_EQ(f.LblYomi.Caption(), u"もくばんいちまい");
  EXPECT_EQ(f.TuikaCount, kOwn + kPackCount);
  // A flag's index is the question number less 150: the own question 150 set flag 0 and the pack's
  // 153 set flag 3. The built-in kIsseki is flagged in Used instead.
  EXPECT_EQ(f.TuikaUsed, (std::vector<bool>{true, false, false, true, false}));
  EXPECT_EQ(f.TuikaUsedCount, 2);
  EXPECT_TRUE(f.Used[kIsseki]);
  s.Written();
  EXPECT_EQ(s.Setting(), u"1");

  s.Press(MouseButton::Right);
  f.DictionaryItem.Click();
  EXPECT_EQ(f.QNo, 150 + kOwn + 1) << "the question just answered keeps its number";
  s.fake.RandomArgs.clear();
  // This draw drops the pack's three flags, among them the set one at index 3, so the count must
  // fall from 2 to 1 before question 151 raises it to 2 again. The bound is back to 152.
  s.Answer(151, Verdict::Right);
  EXPECT_EQ(s.fake.RandomArgs.at(0), 150 + kOwn);
  EXPECT_EQ(f.TuikaUsed, (std::vector<bool>{true, true}));
  EXPECT_EQ(f.TuikaUsedCount, 2) << "the counters stay equal to their flags";
  EXPECT_EQ(f.UsedCount, 1);
  s.Written();
  EXPECT_EQ(s.Setting(), u"0");
}

TEST(DictionaryChoice, IsRememberedAndAResumedPackQuestionComesBackWithItsTextsAndTheDrawFromThePackPool) {
  PackGame s;
  TForm1& f = s.F();
  s.Press(MouseButton::Right);
  f.DictionaryItem.Click();
  s.ScriptQuestion(150 + kOwn + 1, 3);
  s.Press(MouseButton::Left);
  ASSERT_EQ(f.CurJukugo, kPackIdiom);
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  ASSERT_TRUE(s.SaidSomething("保存しました。"));

  TForm1& g = s.Restart(ModalResult::Yes);
  EXPECT_TRUE(g.DictionaryItem.Checked) << "remembered";
  EXPECT_FALSE(g.Pack.Loaded()) << "not read at start-up, checked or not";
  // None of the scripted values is 153, so the idiom has to come from the saved question and not
  // from a new draw.
  s.fake.RandomScript = {100, 1, 0};
  s.Press(MouseButton::Left);
  EXPECT_EQ(g.CurJukugo, kPackIdiom);
  EXPECT_EQ(g.LblImi.Caption(), u"a single wooden board; the one thing that holds");
  s.FallToTheEnd();
  // Cleared only after the resumed question has ended, so the first bound recorded belongs to the
  // draw that follows it.
  s.fake.RandomArgs.clear();
  s.Answer(150, Verdict::Right);
  EXPECT_EQ(s.fake.RandomArgs.at(0), 150 + kOwn + kPackCount) << "the next draw takes the pack's pool";
}

TEST(DictionaryChoice, ADuePackIdiomIsCountedAndAskedInReviewFromThePackWhenOnlyThePackHasItsTexts) {
  PackGame s;
  // The record makes the idiom due but carries no meaning, and the player's own file does not have
  // the idiom, so its meaning can come only from the pack.
  s.folder.Write("data/学習記録.tsv", "熟語\t読み\t出題\t正解\tまちがい\t連続正解\t段階\t次の復習\t最後\n"
                                      "木板一枚\tもくばんいちまい\t1\t0\t1\t0\t1\t2026-01-01\t2026-01-01\n");
  TForm1& f = s.Restart(ModalResult::No);
  ASSERT_FALSE(f.DictionaryItem.Checked);
  f.G1.Click();
  EXPECT_EQ(f.ReviewItem.Caption, u"復習(&R)　今日 1語") << "counted with the pack's texts";
  f.ReviewItem.Click();
  s.Answer(StudyGame::kDrawnByTheGame, Verdict::Right);
  EXPECT_EQ(f.CurJukugo, kPackIdiom);
  EXPECT_EQ(f.LblImi.Caption(), u"a single wooden board; the one thing that holds");
  // The number is 155, one past the pack's last (154), although TuikaCount stays at 2. Such a
  // question therefore has no flag of its own in TuikaUsed.
  EXPECT_EQ(f.QNo, 150 + kOwn + kPackCount) << "past the pack's numbers";
  EXPECT_EQ(f.TuikaCount, kOwn) << "the pack did not join the draw";
}

}  // namespace

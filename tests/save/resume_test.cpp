// Resuming at the title: the record check, the question and the restore.
#include <gtest/gtest.h>

#include "save/record_check.h"
#include "support/scenario.h"
#include "ui/file_io.h"

namespace {

using save::TSaveRec;
using testing_support::Scenario;
using ui::ModalResult;
using ui::MouseButton;

// A game saved while the block of question 42 fell: sprite 2 falling, stage 2, hard.
TSaveRec SavedMidQuestion() {
  TSaveRec r;
  r.Used[42] = 1;
  r.Used[7] = 1;
  r.QNo = 42;
  r.UsedCount = 2;
  r.SeikaiCount = 9;
  r.StageSeikaiCount = 6;
  r.Points = 610;
  r.Elapsed = 77;
  r.Stage = 2;
  r.StageStartScore = 420;
  r.HintShown = 1;
  r.MovePattern = 2;
  r.HighScore = {1400, 1700};
  // The -1 marks the falling sprite, here sprite 2. The other three entries must count 0, 1, 2
  // from left to right, or the record is refused.
  r.Slot = {0, 1, -1, 2};
  // Only the falling sprite has a sideways step, and it may be up to 23 pixels either way.
  r.Dx = {0, 0, -6, 0};
  r.Interval = 41;
  r.QuestionActive = 1;
  r.Level = 1;
  return r;
}

// Each row changes one thing in a record that is otherwise valid, so a refusal can be put down to
// that change alone. The rows for an end screen and for the time between questions show that the
// slots, step and interval are not checked while no question is active: there {7, 7, 7, 7} and a
// step of 99 pass.
TEST(RecordCheck, OnlyValuesTheGameCouldHaveSavedAreResumable) {
  struct Row {
    const char* what;
    void (*change)(TSaveRec&);
    bool resumable;
  };
  const Row rows[] = {
      {"a game saved during a built-in question", [](TSaveRec&) {}, true},
      {"a game saved during an added question", [](TSaveRec& r) { r.QNo = 150 + 3000; }, true},
      {"all 150 built-in idioms drawn", [](TSaveRec& r) { r.Used.fill(1); r.UsedCount = 150; }, true},
      {"saved on an end screen", [](TSaveRec& r) { r.Elapsed = 180; r.QuestionActive = 0; r.Slot = {7, 7, 7, 7}; r.Interval = 0; }, true},
      {"saved between questions", [](TSaveRec& r) { r.QuestionActive = 0; r.Dx = {99, 0, 0, 0}; }, true},
      {"stage 0", [](TSaveRec& r) { r.Stage = 0; }, false},
      {"stage 4", [](TSaveRec& r) { r.Stage = 4; }, false},
      {"level 2", [](TSaveRec& r) { r.Level = 2; }, false},
      {"negative question number", [](TSaveRec& r) { r.QNo = -1; }, false},
      {"negative points", [](TSaveRec& r) { r.Points = -5; }, false},
      {"points above 10^9", [](TSaveRec& r) { r.Points = 1'000'000'001; }, false},
      {"negative start score", [](TSaveRec& r) { r.StageStartScore = -1; }, false},
      {"negative count", [](TSaveRec& r) { r.SeikaiCount = -1; }, false},
      {"huge drawn count", [](TSaveRec& r) { r.UsedCount = 2'000'000'000; }, false},
      {"negative elapsed time", [](TSaveRec& r) { r.Elapsed = -1; }, false},
      {"no falling block", [](TSaveRec& r) { r.Slot = {0, 1, 2, 3}; }, false},
      {"two falling blocks", [](TSaveRec& r) { r.Slot = {-1, 0, -1, 1}; }, false},
      {"slots out of order", [](TSaveRec& r) { r.Slot = {1, 0, -1, 2}; }, false},
      {"interval below 27 ms", [](TSaveRec& r) { r.Interval = 26; }, false},
      {"interval above 50 ms", [](TSaveRec& r) { r.Interval = 51; }, false},
      {"a step beyond 23 px", [](TSaveRec& r) { r.Dx = {0, 0, -24, 0}; }, false},
  };
  for (const Row& row : rows) {
    // A new record for each row, so the changes don't add up.
    TSaveRec r = SavedMidQuestion();
    row.change(r);
    EXPECT_EQ(save::IsResumable(r), row.resumable) << row.what;
  }
}

// Starts the game on a folder that already holds the given record. The record and the answers have
// to be in place before Start, because the resume question is asked and answered during it.
struct Resume : Scenario {
  explicit Resume(const TSaveRec& r, std::deque<ModalResult> answers) {
    auto bytes = save::PackSaveRec(r);
    // The packed bytes are kept so that a test can tell later whether the file on disk was
    // touched.
    record = std::string(bytes.begin(), bytes.end());
    folder.Write("data/record1.dat", record);
    fake.Answers = std::move(answers);
    Start();
  }
  std::string record;
};

// Checks the restore in two steps: what the title shows once the player has said yes, and what the
// first click makes of it. The fall timer has its saved interval but stays off until that click.
TEST(Resume, TheRestoreBringsBackAHardLevelGameMidQuestion) {
  Resume s(SavedMidQuestion(), {ModalResult::Yes});
  TForm1& f = s.F();
  ASSERT_EQ(s.fake.Boxes.size(), 1u);
  EXPECT_EQ(s.fake.Boxes[0].Text, u"前回の続きからゲームを始めますか？");
  EXPECT_TRUE(f.Resumed);
  EXPECT_EQ(f.Level, 1);
  EXPECT_TRUE(f.N4.Checked);
  EXPECT_FALSE(f.N3.Checked);
  EXPECT_EQ(f.LblLevel.Caption(), u"むずかしい");
  for (const auto& img : f.TofuImg) EXPECT_EQ(img->Width, 48);
  EXPECT_EQ(f.ImgTofu0.Width, 48);
  // The label follows the saved level: 1700 is the hard level's best, 1400 the easy one's.
  EXPECT_EQ(f.LblHighScore.Caption(), u"1700 ");
  EXPECT_TRUE(f.H1.Checked) << "a saved hint checks the hint display";
  EXPECT_EQ(f.Score[0], 610);
  EXPECT_EQ(f.Score[4], 77);
  EXPECT_EQ(f.Score[5], 2);
  EXPECT_EQ(f.LblStage.Caption(), u"Stage2");
  EXPECT_EQ(f.Timer1.Interval(), 41u);
  EXPECT_FALSE(f.Timer1.Enabled());
  EXPECT_TRUE(f.Used[42] && f.Used[7]);

  // The first left click continues the saved question from the top.
  s.fake.RandomScript = {100, 1, 0};
  s.Press(MouseButton::Left);
  // Question number 42 is found at index 43 of the form's list.
  EXPECT_EQ(f.CurJukugo, f.Jukugo[43]);
  EXPECT_EQ(s.Falling(), 2);
  EXPECT_EQ(f.TofuImg[2]->Top, 0);
  // The record held a step of -6 for this sprite.
  EXPECT_EQ(f.Tofu[2].Dx, 6) << "motion 2 with direction drawn 0 turns the saved step round";
  EXPECT_EQ(f.Score[0], 610) << "a stage under way is not reset";
  EXPECT_TRUE(f.LblImi.Visible);
  EXPECT_FALSE(f.Resumed);
}

// 180 seconds is a full stage, so a clock restored as 180 would already be at its end. It is read
// as 0, and since the record says the stage was cleared, the click moves from stage 2 to stage 3.
TEST(Resume, AnEndScreenSavedAt180ReadsAsZeroAndTheClickGoesToTheNextStage) {
  TSaveRec r = SavedMidQuestion();
  r.Elapsed = 180;
  r.QuestionActive = 0;
  r.StageCleared = 1;
  Resume s(r, {ModalResult::Yes});
  EXPECT_EQ(s.F().Score[4], 0);
  s.ScriptQuestion(3, 0);
  s.Press(MouseButton::Left);
  EXPECT_EQ(s.F().Score[5], 3);
  EXPECT_EQ(s.F().LblStage.Caption(), u"Stage3");
}

// A Yes is queued even where no question is expected, so a question asked by mistake would resume
// the game and fail the checks below.
TEST(Resume, StageZeroOrABadRecordAsksNothingAndDecliningChangesNothing) {
  TSaveRec cleared = SavedMidQuestion();
  cleared.Stage = 0;
  TSaveRec bad = SavedMidQuestion();
  // With no -1 among the slots nothing is falling, although the record says a question is active.
  bad.Slot = {0, 0, 0, 0};
  for (const TSaveRec& r : {cleared, bad}) {
    Resume s(r, {ModalResult::Yes});
    EXPECT_TRUE(s.fake.Boxes.empty());
    EXPECT_FALSE(s.F().Resumed);
    EXPECT_EQ(s.F().Score[5], 1);
    EXPECT_EQ(s.F().HighScore[1], 1700) << "the best scores are still taken";
    // Neither refusing the record nor starting without it may write to the file.
    EXPECT_EQ(ui::ReadFileBytes(s.RecordPath()), s.record);
  }
  Resume declined(SavedMidQuestion(), {ModalResult::No});
  EXPECT_EQ(declined.fake.Boxes.size(), 1u);
  EXPECT_FALSE(declined.F().Resumed);
  EXPECT_EQ(declined.F().Level, 0);
  // 40 pixels is the easy level's block width, against 48 after a hard game has been restored.
  EXPECT_EQ(declined.F().TofuImg[0]->Width, 40);
  EXPECT_EQ(ui::ReadFileBytes(declined.RecordPath()), declined.record);
}

TEST(Resume, AfterAGameOverEndScreenTheTitleSaysTheGameResumes) {
  TSaveRec r = SavedMidQuestion();
  r.Elapsed = 180;
  r.QuestionActive = 0;
  r.GameOver = 1;
  Resume s(r, {ModalResult::Yes});
  // The message is looked at after a mouse move over the title, with the game over flag still set
  // in the record.
  s.Move(300, 200);
  EXPECT_EQ(s.F().LblMsg.Caption(), u"左クリックでゲームを再開します。");
}

}  // namespace

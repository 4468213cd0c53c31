// Scenarios of the stage clock and the stage results.
#include <gtest/gtest.h>

#include <algorithm>

#include "bank/builtin_idioms.h"
#include "save/save_record.h"
#include "support/scenario.h"
#include "ui/file_io.h"

namespace {

using testing_support::Scenario;
using ui::MouseButton;

// A game in stage `stage` with `points`, one question falling (sprite 3 of 一石二鳥).
struct Stage : Scenario {
  // The record file must exist before Start(), which reads it. Only StageStartScore is set for the
  // points, because the press that starts play takes the score from there; a test that wants
  // another score sets Score[0] afterwards.
  Stage(int stage, int points, bool withRecordFile = false) {
    if (withRecordFile) {
      save::TSaveRec r;
      r.HighScore = {1500, 1600};
      r.Reserved150 = {0xAA, 0xBB};
      r.QNo = 77;
      auto bytes = save::PackSaveRec(r);
      folder.Write("data/record1.dat", std::string(bytes.begin(), bytes.end()));
    }
    Start();
    F().Score[5] = stage;
    F().StageStartScore = points;
    ScriptQuestion(118, 3);
    Press(MouseButton::Left);
  }
  // Ticks only the clock, for the 180 seconds of a stage. No frame runs in between, so a falling
  // block is still in the air when the stage ends.
  void RunOut() {
    for (int s = 0; s < 180; ++s) F().Timer2.Tick();
  }
  // Gives an empty optional when no record was written. The size is checked before unpacking, as
  // the record has a fixed length.
  std::optional<save::TSaveRec> Record() {
    auto bytes = ui::ReadFileBytes((folder.Path() / "data" / "record1.dat").string());
    if (!bytes) return std::nullopt;
    EXPECT_EQ(bytes->size(), save::kSaveRecSize);
    return save::UnpackSaveRec(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  }
};

TEST(StageClock, CountsDownAndTheLastSecondEndsTheStage) {
  Stage s(1, 0);
  TForm1& f = s.F();
  f.Timer2.Tick();
  EXPECT_EQ(f.LblTimeCount.Caption(), u"2\"59 ");
  // 178 more ticks make 179 in total, one second short, so the next tick alone must end the stage.
  for (int t = 1; t < 179; ++t) f.Timer2.Tick();
  EXPECT_TRUE(f.Playing);
  f.Timer2.Tick();
  EXPECT_EQ(f.LblTimeCount.Caption(), u"0\"00 ");
  EXPECT_EQ(f.Score[4], 180);
  EXPECT_FALSE(f.Playing);
  EXPECT_FALSE(f.Timer1.Enabled());
  EXPECT_FALSE(f.Timer2.Enabled());
  EXPECT_EQ(s.fake.Cursor, 0);
  EXPECT_TRUE(f.A1.Enabled && f.Help1.Enabled && f.N3.Enabled && f.N4.Enabled);
  EXPECT_TRUE(f.ImgClear.Visible);
  // During the stage-over display a left press and mouse movement do nothing.
  const int board = f.ImgIta.Left;
  s.Move(100, 300);
  s.Press(MouseButton::Left);
  EXPECT_EQ(f.ImgIta.Left, board);
  EXPECT_FALSE(f.Timer1.Enabled());
}

TEST(StageResults, TheTargetItselfClearsAndOnePointLessIsGameOver) {
  struct Row {
    int stage, points;
    bool cleared;
    std::string picture;
    std::u16string imi;
  };
  // The target is 400 points per stage: 400, 800 and 1200. Reaching it exactly counts as cleared,
  // and only stage 3 leads to the game-clear picture.
  const Row rows[] = {
      {1, 400, true, "StageClear.bmp", u"免許皆伝目指してがんばりましょう！"},
      {1, 399, false, "GameOver.bmp", u"豆腐の角に頭をぶつけてから再チャレンジしましょう！"},
      {2, 800, true, "StageClear.bmp", u"免許皆伝目指してがんばりましょう！"},
      {3, 1199, false, "GameOver.bmp", u"豆腐の角に頭をぶつけてから再チャレンジしましょう！"},
      {3, 1200, true, "GameClear.bmp", u"おめでとうございます！"},
  };
  for (const Row& r : rows) {
    Stage s(r.stage, r.points);
    s.RunOut();
    TForm1& f = s.F();
    EXPECT_EQ(f.StageCleared, r.cleared) << r.stage << "/" << r.points;
    EXPECT_EQ(f.GameOver, !r.cleared);
    EXPECT_EQ(f.AllCleared, r.cleared && r.stage == 3);
    EXPECT_EQ(s.fake.PicturesLoaded.back(), s.folder.Path().string() + "/data/" + r.picture);
    EXPECT_EQ(f.LblImi.Caption(), r.imi);
    EXPECT_TRUE(f.LblImi.Visible);
    // A cleared stage stores its score as the starting value of the next one, which a retry after
    // a game over falls back to.
    if (r.cleared) {
      EXPECT_EQ(f.StageStartScore, r.points);
    }
  }
}

// Two separate steps: Space or the middle button leaves the result display and sets the clock to
// 0, and only the following left press raises the stage number and starts play.
TEST(StageResults, AClearedFirstStageLeadsThroughTheStageOverDisplayIntoStage2) {
  for (const bool bySpace : {false, true}) {
    Stage s(1, 430);
    TForm1& f = s.F();
    f.Score[0] = 430;
    s.RunOut();
    ASSERT_TRUE(f.StageCleared);
    EXPECT_EQ(f.LblMsg.Caption(), u"マウスの中央ボタンかSpaceキーを押してください。");
    if (bySpace) {
      f.KeyDown(ui::keys::Space);
    } else {
      s.Press(MouseButton::Middle);
    }
    EXPECT_EQ(f.Score[4], 0);
    EXPECT_EQ(f.LblMsg.Caption(), u"どこかを左クリックしてください。");
    EXPECT_EQ(f.LblStage.Caption(), u"Stage1") << "the stage changes only with the next left click";

    s.ScriptQuestion(5, 2);
    s.Press(MouseButton::Left);
    EXPECT_EQ(f.Score[5], 2);
    EXPECT_EQ(f.LblStage.Caption(), u"Stage2");
    EXPECT_FALSE(f.StageCleared);
    EXPECT_TRUE(f.Playing && f.Timer2.Enabled() && f.Timer1.Enabled());
    EXPECT_EQ(f.Score[0], 430) << "the points carry over into the next stage";
    EXPECT_EQ(f.LblScore.Caption(), u"430/800 ");
    EXPECT_EQ(f.LblTimeCount.Caption(), u"3\"00 ");
    EXPECT_EQ(f.CurJukugo, bank::kBuiltinIdioms[5].Jukugo);
  }
}

TEST(StageResults, AGameClearAsksForBothFanfaresInOneStepSoOnlyTheSecondIsHeard) {
  Stage s(3, 1300);
  // Forgets the sounds of start-up and set-up, so that the list compared below holds only what the
  // end of the stage asked for.
  s.fake.SoundsPlayed.clear();
  s.RunOut();
  const std::string data = s.folder.Path().string() + "/data/";
  EXPECT_EQ(s.fake.SoundsPlayed, (std::vector<std::string>{data + "fanfare4.wav", data + "fanfare5.wav"}));
}

// Hiding covers both picture and caption of the falling block. Resting blocks stay, and so does a
// landed one, whose points are not counted a second time when the clock runs out.
TEST(StageResults, AFallingBlockIsHiddenAtTheEndAndALandedOneStays) {
  Stage falling(1, 500);
  falling.Tick();
  falling.RunOut();
  EXPECT_FALSE(falling.F().TofuImg[3]->Visible);
  EXPECT_FALSE(falling.F().TofuLbl[3]->Visible);
  EXPECT_TRUE(falling.F().TofuImg[0]->Visible);

  Stage landed(1, 500);
  landed.F().TofuImg[3]->Left = landed.F().ImgIta.Left + 330;
  landed.FallToTheEnd();
  const int points = landed.F().Score[0];
  landed.RunOut();
  EXPECT_TRUE(landed.F().TofuImg[3]->Visible);
  EXPECT_EQ(landed.F().Score[0], points);
}

// 1300 beats the start-up best of 1200. The blink borrows the frame timer, so the timer keeps
// running after the stage has ended, and ending the blink must stop it and leave the score
// visible.
TEST(StageResults, ANewBestScoreBlinksUntilSpaceOrTheMiddleButtonButNotTheRightOne) {
  for (bool useSpace : {true, false}) {
    Stage s(3, 1300);
    s.RunOut();
    TForm1& f = s.F();
    ASSERT_TRUE(f.RecordBlink);
    EXPECT_EQ(f.HighScore[0], 1300);
    EXPECT_EQ(f.LblBonus.Caption(), u"記録更新!!");
    EXPECT_TRUE(f.Timer1.Enabled());
    const bool bonus = f.LblBonus.Visible;
    const bool score = f.LblScore.Visible;
    s.Tick();
    EXPECT_NE(f.LblBonus.Visible, bonus);
    EXPECT_NE(f.LblScore.Visible, score);
    s.Press(MouseButton::Right);
    EXPECT_TRUE(f.RecordBlink) << "the right button does not end the blink";
    if (useSpace) {
      f.KeyDown(ui::keys::Space);
    } else {
      s.Press(MouseButton::Middle);
    }
    EXPECT_FALSE(f.RecordBlink);
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_FALSE(f.LblBonus.Visible);
    EXPECT_TRUE(f.LblScore.Visible);
    EXPECT_EQ(f.Score[4], 0);
    // The next left press starts a new game whose block falls normally.
    s.ScriptQuestion(5, 0);
    s.Press(MouseButton::Left);
    EXPECT_EQ(f.Score[5], 1);
    EXPECT_EQ(f.Score[0], 0);
    EXPECT_EQ(f.SeikaiCount, 0);
    // Shows that the shared timer is back to its normal job: a tick moves the new block down by 7
    // instead of blinking labels.
    const int top = f.TofuImg[0]->Top;
    s.Tick();
    EXPECT_EQ(f.TofuImg[0]->Top, top + 7);
  }
}

TEST(StageResults, AGameClearWritesTheBestScoresAndStageZeroAndNothingElse) {
  {
    Stage s(3, 1300);  // no record file at start-up
    s.RunOut();
    auto rec = s.Record();
    ASSERT_TRUE(rec);
    // Fields left at their defaults are compared too, so anything else written into the record
    // would make the test fail.
    save::TSaveRec expected;
    expected.HighScore = {1300, 1200};  // the level not played keeps the start-up 1200
    EXPECT_EQ(*rec, expected);
  }
  {
    Stage s(3, 1550, true);
    s.F().Level = 1;  // a tie with the hard best score is no new record
    // Replaces the 1550 from the set-up with exactly the stored hard best score. Only a higher
    // score counts as a record, but the game clear still rewrites the file with stage 0.
    s.F().Score[0] = 1600;
    s.RunOut();
    EXPECT_FALSE(s.F().RecordBlink);
    auto rec = s.Record();
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->HighScore, (std::array<std::int32_t, 2>{1500, 1600}));
    EXPECT_EQ(rec->Stage, 0);
    EXPECT_EQ(rec->QNo, 77) << "the rest of the image is as read";
    EXPECT_EQ(rec->Reserved150, (std::array<std::uint8_t, 2>{0xAA, 0xBB}));
  }
  {
    // 900 points clear stage 2, yet the file keeps its old contents, since it is written only when
    // the whole game is cleared.
    Stage s(2, 900, true);
    s.RunOut();
    EXPECT_EQ(s.Record()->HighScore[0], 1500) << "stage 1 and 2 results write nothing";
    EXPECT_EQ(s.Record()->QNo, 77);
  }
}

// 700 is below the target of 800, so the stage is lost. The retry goes back to the 450 points and
// 7 right answers the stage began with and drops what was gained since.
TEST(StageResults, AfterAGameOverTheRetryStartsFromTheStagesStartingValues) {
  Stage s(2, 450);
  s.F().StageSeikaiCount = 7;
  s.F().Score[0] = 700;
  s.RunOut();
  ASSERT_TRUE(s.F().GameOver);
  s.F().KeyDown(ui::keys::Space);
  EXPECT_EQ(s.F().LblMsg.Caption(), u"左クリックでゲームを再開します。");
  s.ScriptQuestion(9, 1);
  s.Press(MouseButton::Left);
  EXPECT_EQ(s.F().Score[5], 2);
  EXPECT_EQ(s.F().Score[0], 450);
  EXPECT_EQ(s.F().SeikaiCount, 7);
  EXPECT_FALSE(s.F().GameOver);
}

TEST(StageResults, AResultPictureThatCannotBeLoadedShowsNoPictureRatherThanTheLastOne) {
  Stage s(1, 0);
  s.folder.AddShippedData("GameOver.bmp");  // and no Clear.bmp
  TForm1& f = s.F();
  s.RunOut();
  ASSERT_TRUE(f.GameOver);
  ASSERT_FALSE(f.ImgClear.GetPicture().Empty()) << "the game-over picture is up";
  f.KeyDown(ui::keys::Space);
  s.ScriptQuestion(7, 3);
  s.Press(MouseButton::Left);
  ASSERT_EQ(s.Falling(), 3);
  // The falling fourth character over its own gap.
  ui::Image& t = *f.TofuImg[3];
  t.Left = f.ImgIta.Left + 330;
  t.Top = 100;
  f.TofuLbl[3]->Top = 107;
  // Capturing starts just before the landing, so the single line counted below can only come from
  // the failed load of the result picture.
  testing::internal::CaptureStderr();
  s.FallToTheEnd();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(f.LblHantei.Caption(), u"○");
  EXPECT_TRUE(f.ImgClear.Visible);
  EXPECT_TRUE(f.ImgClear.GetPicture().Empty()) << "no stale game-over picture under ○";
  // The retry began at 0 points, so one right answer without hint or bonus gives 20.
  EXPECT_EQ(f.Score[0], 20) << "the rest of the handler still runs";
  EXPECT_EQ(f.SeikaiCount, 1);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_NE(err.find("Clear.bmp"), std::string::npos);
}

}  // namespace

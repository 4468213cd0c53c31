// Scenarios of play: a real main window on the scripted platform, driven by its handlers.
#include <gtest/gtest.h>

#include <random>

#include "support/scenario.h"
#include "ui/cp932.h"

namespace {

using testing_support::Scenario;
using ui::MouseButton;

// The board's upper edge. A landed block rests 5 px above it, at Top 386.
constexpr int kBoardTop = 391;

// A started game with one new question set up: built-in entry 119 (一石二鳥), sprite
// `falling` falling, below 200 points.
struct Play : Scenario {
  // The points go in before the press, because setting up the question picks speed and motion by
  // them. With the default 0 the block has no sideways step, so tests can place it and know its
  // column.
  explicit Play(int falling = 3, bool bonus = false, int points = 0) {
    Start();
    F().Score[0] = points;
    F().StageStartScore = points;
    ScriptQuestion(118, falling, bonus);
    Press(MouseButton::Left);
  }
  // Looks the falling sprite up on each call, so it also fits a question scripted later in the
  // same test.
  ui::Image& T() { return *F().TofuImg[Falling()]; }
  // Puts the falling block at (left, top) as the frames would have brought it there.
  void Put(int left, int top) {
    // The caption has to go along with the block at its usual 7 px below the block's Top. Only its
    // height is set here.
    T().Left = left;
    T().Top = top;
    F().TofuLbl[Falling()]->Top = top + 7;
  }
  // Also true when the block misses the board, since that shows the same picture; what tells both
  // from a landing is that no verdict is shown.
  bool Crashed() { return F().ImgHisan.Visible && !F().LblHantei.Visible; }
  // Holds for a right and a wrong order alike, as the verdict label shows either ○ or ×.
  bool Landed() { return F().LblHantei.Visible; }
};

// Slot -1 marks the falling sprite. The other three take slots 0 to 2 in sprite order, so with
// sprite 2 falling, sprite 3 moves up into slot 2.
TEST(QuestionSetUp, DealsTheIdiomAndPutsThreeBlocksOnTheBoardInOrder) {
  Play p(2);
  TForm1& f = p.F();
  EXPECT_EQ(f.CurJukugo, u"一石二鳥");
  EXPECT_EQ(f.QNo, 118);
  EXPECT_EQ(f.Tofu[2].Slot, -1);
  EXPECT_EQ(f.Tofu[0].Slot, 0);
  EXPECT_EQ(f.Tofu[1].Slot, 1);
  EXPECT_EQ(f.Tofu[3].Slot, 2);
  // Easy slots begin 55, 165 and 275 px from the board's left edge, 5 px above its top.
  EXPECT_EQ(f.TofuImg[0]->Left, f.ImgIta.Left + 55);
  EXPECT_EQ(f.TofuImg[1]->Left, f.ImgIta.Left + 165);
  EXPECT_EQ(f.TofuImg[3]->Left, f.ImgIta.Left + 275);
  EXPECT_EQ(f.TofuImg[3]->Top, kBoardTop - 5);
  EXPECT_EQ(f.TofuLbl[3]->Caption(), u"鳥");
  EXPECT_EQ(f.TofuLbl[3]->Top, kBoardTop - 5 + 7);
  // Falling block: Random(769 - 371 - 80) + 185 + 80, drawn 100 here, at the top.
  EXPECT_EQ(f.TofuImg[2]->Left, 100 + 185 + 80);
  EXPECT_EQ(f.TofuImg[2]->Top, 0);
  EXPECT_EQ(f.TofuImg[2]->Width, 40);
  EXPECT_EQ(f.LblYomi.Caption(), u"いっせきにちょう");
  EXPECT_FALSE(f.LblYomi.Visible);
  EXPECT_FALSE(f.LblImi.Visible);
  // 50 is the interval for scores below 200, where no speed is drawn.
  EXPECT_EQ(f.Timer1.Interval(), 50u);
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_TRUE(f.Timer2.Enabled());
  EXPECT_EQ(p.fake.Cursor, 1);
  // The ranges are part of the contract: a scripted value is only meaningful at its position in
  // this order. 318 is 769 - 371 - 80, and no step or interval range appears because the score is
  // below 200.
  EXPECT_EQ(p.fake.RandomArgs, (std::vector<int>{150, 4, 20, 318, 3})) << "draws in their order";
}

// Three questions in a row: the first is played before the picture file exists, the second finds
// it, and the third is a plain one that must bring all four sprites back to the normal picture.
TEST(QuestionSetUp, BonusBlockBringsItsPictureCaptionAndSoundForOneQuestion) {
  Play p(1, true);
  p.folder.AddShippedData("玉子豆腐.bmp");
  // The bonus of this first question found no picture file; the next one does.
  p.F().BonusTofu = false;
  p.FallToTheEnd();
  p.ScriptQuestion(5, 1, true);
  p.Press(MouseButton::Left);
  TForm1& f = p.F();
  EXPECT_TRUE(f.BonusTofu);
  EXPECT_NE(f.TofuImg[1]->GetPicture().Id(), f.ImgTofu0.GetPicture().Id());
  EXPECT_EQ(f.TofuImg[0]->GetPicture().Id(), f.ImgTofu0.GetPicture().Id());
  EXPECT_EQ(f.LblBonus.Caption(), u"特別加算");
  EXPECT_EQ(p.fake.SoundsPlayed.back(), p.folder.Path().string() + "/data/bonus2.wav");
  // Each frame flips the caption, so two ticks are needed to see both states.
  p.Tick();
  EXPECT_TRUE(f.LblBonus.Visible) << "the caption blinks at the frame rate";
  p.Tick();
  EXPECT_FALSE(f.LblBonus.Visible);

  p.FallToTheEnd();
  p.ScriptQuestion(6, 0);
  p.Press(MouseButton::Left);
  for (const auto& img : f.TofuImg) EXPECT_EQ(img->GetPicture().Id(), f.ImgTofu0.GetPicture().Id());
  EXPECT_FALSE(f.BonusTofu);
}

TEST(QuestionSetUp, FromTwoHundredPointsTheSetUpDrawsStepIntervalAndMotionInThatOrder) {
  // Easy level: the falling block starts at 265 + the start draw, so 247 and above lie in
  // the right third (x >= 512), where a straight drift turns to the left.
  struct Row {
    int points;
    int stepDraw, intervalDraw, motion, direction;  // direction: -1 when not drawn
    std::vector<int> ranges;                         // the n of every Random(n), in order
    int dx;
    unsigned interval;
    int pattern;
  };
  // First row: step 1 + 2 = 3, interval 48 - 4 = 44, start 265 + 300 = 565, which is at or past
  // 512, so the drift is -3. Third row: step 4 + 3 = 7, interval 42 - 15 = 27, and direction draw
  // 0 makes it -7.
  const Row rows[] = {
      {200, 2, 4, 0, -1, {150, 4, 20, 318, 5, 10, 3}, -3, 44, 1},   // right third: drifts left
      {500, 9, 0, 0, -1, {150, 4, 20, 318, 10, 12, 3}, 11, 46, 0},  // step 11 > 8: shakes
      {1000, 3, 15, 1, 0, {150, 4, 20, 318, 20, 16, 3, 2}, -7, 27, 2},  // turns once, starts left
      {1000, 19, 0, 1, 1, {150, 4, 20, 318, 20, 16, 3}, 23, 42, 0},  // step 23 > 10: shakes
  };
  for (const Row& r : rows) {
    // A new window for each row, so no scripted value or drawn range carries over from the row
    // before.
    Scenario s;
    s.Start();
    TForm1& f = s.F();
    f.Score[0] = r.points;
    f.StageStartScore = r.points;
    // One value for each range in the row, in the same order: question 118, sprite 3 falling, then
    // 300 as the start draw in fourth place, and the speed and motion draws last.
    for (int v : {118, 3, 1, 300, r.stepDraw, r.intervalDraw, r.motion}) s.fake.RandomScript.push_back(v);
    // A direction is drawn only when the turning pattern is really chosen. In the last row motion
    // 1 is refused for its step of 23, so no range of 2 is asked for.
    if (r.direction >= 0) s.fake.RandomScript.push_back(r.direction);
    s.Press(MouseButton::Left);
    SCOPED_TRACE("points " + std::to_string(r.points) + " step draw " + std::to_string(r.stepDraw));
    EXPECT_EQ(s.fake.RandomArgs, r.ranges);
    EXPECT_EQ(f.Tofu[3].Dx, r.dx);
    EXPECT_EQ(f.Timer1.Interval(), r.interval);
    EXPECT_EQ(f.MovePattern, r.pattern);
    const int start = f.TofuImg[3]->Left;
    EXPECT_EQ(start, 565);
    s.Tick();
    // The first frame moves by the step; a shaking block negates it first.
    EXPECT_EQ(f.TofuImg[3]->Left, start + (r.pattern == 0 ? -r.dx : r.dx));
  }
}

TEST(FrameStep, TheReadingSitsUnderTheCircleAfterARightAnswerAndAboveTheIdiomAfterAWrongOne) {
  for (const bool right : {true, false}) {
    // The block is dropped at offset 330, to the right of the resting ones at 55, 165 and 275, so
    // it becomes the last character. Sprite 3 belongs there and sprite 0 does not.
    Play p(right ? 3 : 0);
    TForm1& f = p.F();
    p.Put(f.ImgIta.Left + 330, 100);
    p.FallToTheEnd();
    ASSERT_TRUE(p.Landed());
    EXPECT_TRUE(f.LblYomi.Visible);
    EXPECT_EQ(f.LblYomi.Caption(), u"いっせきにちょう");
    if (right) {
      EXPECT_EQ(f.LblYomi.Left, f.LblHantei.Left + 8);
      EXPECT_EQ(f.LblYomi.Top, f.LblHantei.Top + 95);
    } else {
      EXPECT_EQ(f.LblYomi.Left, f.LblSeikai.Left);
      EXPECT_EQ(f.LblYomi.Top, f.LblSeikai.Top - 30);
    }
  }
}

// The check uses the position before the frame's fall. From 345 the block would drop 7 px past the
// limit of 346, yet that row does not crash in this tick.
TEST(FrameStep, ACollisionNeedsTheLowerEdgeAtTheBoardAndLeftsWithinTheBlockWidth) {
  struct Row {
    int offset;  // falling Left minus the right-most resting block's Left
    int top;
    bool crash;
  };
  const Row rows[] = {
      {40, kBoardTop - 45, true},    // exactly W apart
      {41, kBoardTop - 45, false},   // one pixel further
      {0, kBoardTop - 46, false},    // still above the board's upper edge
      {-40, kBoardTop - 5, true},    // at board level, before the landing
  };
  for (const Row& r : rows) {
    Play p(3);
    TForm1& f = p.F();
    // With sprite 3 falling, sprite 2 holds the right-most slot, so the offsets below are measured
    // from it and 40 is the width of an easy block.
    const int rest = f.TofuImg[2]->Left;
    p.Put(rest + r.offset, r.top);
    const int before = f.Score[0];
    p.Tick();
    EXPECT_EQ(p.Crashed(), r.crash) << "offset " << r.offset << " top " << r.top;
    if (r.crash) {
      EXPECT_FALSE(f.TofuImg[3]->Visible);
      EXPECT_FALSE(f.TofuImg[2]->Visible);
      // Only the two blocks that met disappear; the rest of the row stays.
      EXPECT_TRUE(f.TofuImg[0]->Visible);
      EXPECT_EQ(f.ImgHisan.Left, rest + r.offset);
      EXPECT_EQ(f.ImgHisan.Top, r.top - 100);
      EXPECT_EQ(f.LblSeikai.Caption(), u"一石二鳥");
      EXPECT_EQ(f.LblYomi.Top, f.LblSeikai.Top - 30);
      EXPECT_EQ(f.Score[0], std::max(0, before - 10));
      EXPECT_FALSE(f.Timer1.Enabled());
      // A crash ends the question but not the game, so the next left press can bring a new one.
      EXPECT_FALSE(f.QuestionActive);
      EXPECT_TRUE(f.Playing);
      EXPECT_EQ(p.fake.SoundsPlayed.back(), p.folder.Path().string() + "/data/impact09.wav");
    }
  }
}

TEST(FrameStep, TheBoardCatchesUpTo10PxOverEitherEnd) {
  struct Row {
    int falling;
    int leftFromBoard;  // falling Left minus ImgIta.Left
    bool lands;
  };
  const Row rows[] = {
      {0, -10, true}, {0, -11, false}, {3, 371 - 40 + 10, true}, {3, 371 - 40 + 11, false},
  };
  for (const Row& r : rows) {
    // Starting from 100 points makes both outcomes visible: 120 for a right landing, 90 for a
    // miss, with no clamping at zero.
    Play p(r.falling, false, 100);
    TForm1& f = p.F();
    // Both ends are clear of the resting blocks: -10 is 65 px from the first one at 55, and 341 is
    // 66 px from the last at 275. Both exceed the block width of 40, so only the board's edge
    // decides.
    p.Put(f.ImgIta.Left + r.leftFromBoard, kBoardTop - 12);
    p.Tick();  // falls 7 to board level - 5
    p.Tick();  // reaches board level
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_EQ(p.Landed(), r.lands) << r.leftFromBoard;
    EXPECT_EQ(f.ImgHisan.Visible, !r.lands);
    EXPECT_EQ(f.Score[0], r.lands ? 120 : 90) << "both ends are the right place here";
  }
}

TEST(FrameStep, ALandingIsJudgedByTheBlocksOrderAndScored) {
  struct Row {
    int falling;
    bool bonus;
    bool hint;
    int startPoints;
    int gapLeft;  // where it lands, from the board's left edge
    bool right;
    int points;
  };
  // A right order gives 20, or 15 once the hint was shown, and a bonus block doubles either to 40
  // or 30. A wrong order leaves the starting points as they were.
  const Row rows[] = {
      {3, false, false, 0, 330, true, 20},
      {3, false, true, 0, 330, true, 15},
      {3, true, false, 0, 330, true, 40},
      {3, true, true, 0, 330, true, 30},
      {0, false, false, 50, 330, false, 50},  // 一 landed last: the wrong order scores 0
      {0, true, false, 5, 330, false, 5},
  };
  for (const Row& r : rows) {
    Play p(r.falling, r.bonus, r.startPoints);
    TForm1& f = p.F();
    p.Put(f.ImgIta.Left + r.gapLeft, 100);
    // The hint has to come while the block is still falling, since the points are settled at the
    // landing.
    if (r.hint) p.Press(MouseButton::Middle);
    EXPECT_EQ(f.HintShown, r.hint);
    p.FallToTheEnd();
    ASSERT_TRUE(p.Landed());
    // The fall alone would not give this height: from 100 in steps of 7 the tops run 380, 387, so
    // the landing itself sets 386.
    EXPECT_EQ(p.T().Top, kBoardTop - 5) << "lands exactly 5 px above the board";
    // The landing offset is kept relative to the board, which lets the landed block follow later
    // board moves.
    EXPECT_EQ(f.LandOfs, r.gapLeft);
    EXPECT_EQ(f.Score[0], r.points) << "bonus " << r.bonus << " hint " << r.hint;
    EXPECT_EQ(f.LblHantei.Caption(), r.right ? u"○" : u"×");
    EXPECT_EQ(f.SeikaiCount, r.right ? 1 : 0);
    EXPECT_EQ(f.LblSeikaiCount.Caption(), r.right ? u"正解１語" : u"正解０語");
    EXPECT_EQ(f.ImgClear.Visible, r.right);
    EXPECT_EQ(f.LblSeikai.Visible, !r.right);
    EXPECT_TRUE(f.LblImi.Visible && f.LblYomi.Visible);
    EXPECT_EQ(f.LblMsg.Caption(), u"左クリックでゲームスタート・Escキーでゲーム終了\r右クリックでゲーム中断");
    const std::string sound = r.right ? "/data/seikai.wav" : "/data/buzz02.wav";
    EXPECT_EQ(p.fake.SoundsPlayed.back(), p.folder.Path().string() + sound);
  }
}

// A plain crash costs 10 points, so 5 points cannot cover even that; the score stops at zero
// instead of going negative, and the label shows the same.
TEST(FrameStep, ABonusCrashAtFivePointsLeavesZero) {
  Play p(3, true, 5);
  p.Put(p.F().TofuImg[2]->Left, kBoardTop - 45);
  p.Tick();
  EXPECT_EQ(p.F().Score[0], 0);
  EXPECT_EQ(p.F().LblScore.Caption(), u"0/400 ");
}

TEST(FrameStep, SidewaysPatternsZigzagDriftAndTurnOnceAtMidHeight) {
  // 391 - 45 - 14 = 332. Tops run in steps of 7, so 329 is the last frame with sideways movement
  // and 336 is the first without.
  constexpr int kDriftLimit = kBoardTop - 45 - 14;
  for (int pattern : {0, 1, 2}) {
    Play p(3);
    TForm1& f = p.F();
    // Pattern and step are set after the set-up, because a question below 200 points gets step 0
    // and would show no sideways movement.
    f.MovePattern = pattern;
    f.Tofu[3].Dx = 3;
    const int start = p.T().Left;
    std::vector<int> lefts;
    int turns = 0;
    int lastDx = 3;
    int before = start;
    for (;;) {
      // Kept from before the tick, so that after the loop ends the frame that crossed the limit
      // can be shown to have left the column unchanged.
      before = p.T().Left;
      p.Tick();
      if (p.T().Top >= kDriftLimit) break;
      lefts.push_back(p.T().Left);
      // Counts changes of the step's sign. The count matters for patterns 1 and 2; a zigzag
      // changes it in every frame and is checked by its columns instead.
      if (f.Tofu[3].Dx != lastDx) ++turns;
      lastDx = f.Tofu[3].Dx;
    }
    EXPECT_EQ(p.T().Left, before) << "the last stretch above the board falls straight";
    if (pattern == 0) {
      EXPECT_EQ(lefts[0], start - 3);
      EXPECT_EQ(lefts[1], start) << "zigzags between two columns";
    } else if (pattern == 1) {
      EXPECT_EQ(turns, 0);
      EXPECT_EQ(lefts.back(), start + 3 * static_cast<int>(lefts.size()));
    } else {
      EXPECT_EQ(turns, 1) << "turns exactly once";
      // The turn comes in the frame whose new Top lies in the 7-px band at mid height.
      const int m = (kBoardTop - 45 - 17) / 2;
      const int turnFrame = (m + 6) / 7;  // tops run 7, 14, 21, ...
      EXPECT_EQ(lefts[turnFrame - 2], start + 3 * (turnFrame - 1));
      EXPECT_EQ(lefts[turnFrame - 1], start + 3 * (turnFrame - 2));
    }
  }
}

// An unchanged number of random draws shows that no second question was set up under the falling
// block.
TEST(PlayerInput, ALeftPressWhileABlockFallsChangesNothing) {
  Play p(3);
  TForm1& f = p.F();
  p.Tick();
  p.Move(300, 300);
  const std::u16string msg = f.LblMsg.Caption();
  const int left = p.T().Left, top = p.T().Top, draws = static_cast<int>(p.fake.RandomArgs.size());
  p.Press(MouseButton::Left);
  EXPECT_EQ(f.LblMsg.Caption(), msg);
  EXPECT_EQ(p.T().Left, left);
  EXPECT_EQ(p.T().Top, top);
  EXPECT_EQ(static_cast<int>(p.fake.RandomArgs.size()), draws);
  EXPECT_TRUE(f.Timer1.Enabled());
}

// The same press is tried twice: during the fall it is ignored, and after the landing it stops the
// clock, gives the cursor back and enables the menu items.
TEST(PlayerInput, TheRightButtonPausesOnlyBetweenQuestions) {
  Play p(3);
  TForm1& f = p.F();
  p.Press(MouseButton::Right);
  EXPECT_TRUE(f.Playing) << "ignored while a block falls";
  EXPECT_TRUE(f.Timer2.Enabled());
  p.FallToTheEnd();
  p.Press(MouseButton::Right);
  EXPECT_FALSE(f.Playing);
  EXPECT_FALSE(f.Timer2.Enabled());
  EXPECT_EQ(p.fake.Cursor, 0);
  EXPECT_TRUE(f.A1.Enabled && f.Help1.Enabled && f.N3.Enabled && f.N4.Enabled);
  const int boardLeft = f.ImgIta.Left;
  p.Move(600, 300);
  EXPECT_EQ(f.ImgIta.Left, boardLeft) << "the paused board stays";
  EXPECT_EQ(f.LblMsg.Caption(), u"左クリックでゲームスタート・Escキーでゲーム終了\r右クリックでゲーム中断");
}

// Heights 50 to 455 count as good; one pixel outside either end swaps the guidance for a hint to
// move the pointer down or up.
TEST(PlayerInput, GuidanceMessagesByPointerHeight) {
  struct Row {
    int y;
    std::u16string msg;
  };
  const std::u16string falling = u"左クリックでゲームスタート・Escキーでゲーム終了\rマウス中央ボタンかSpaceキーでヒント表示";
  const Row rows[] = {
      {49, u"マウスをもう少し下へ動かしてください。"},
      {50, falling},
      {455, falling},
      {456, u"マウスをもう少し上へ動かしてください。"},
  };
  for (const Row& r : rows) {
    Play p(3);
    p.F().LblMsg.Visible = false;  // so that the move reaches the window itself at any height
    p.F().ImgIta.Visible = false;
    p.Move(700, r.y);
    EXPECT_EQ(p.F().LblMsg.Caption(), r.msg) << r.y;
    EXPECT_EQ(p.F().ImgIta.Left, 700 - 371 / 2) << "the board follows in every case";
  }
}

TEST(PlayerInput, ResterBlocksAndALandedOneFollowTheBoardButAFallingOneDoesNot) {
  Play p(3);
  TForm1& f = p.F();
  const int fallingLeft = p.T().Left;
  p.Move(300, 300);
  EXPECT_EQ(f.ImgIta.Left, 300 - 185);
  EXPECT_EQ(f.TofuImg[0]->Left, 300 - 185 + 55);
  // The caption is centred on the 40 px block by its own width, so it has to be placed again
  // whenever the block moves.
  EXPECT_EQ(f.TofuLbl[0]->Left, f.TofuImg[0]->Left + (40 - f.TofuLbl[0]->Width) / 2);
  EXPECT_EQ(p.T().Left, fallingLeft);
  p.Put(f.ImgIta.Left + 330, 100);
  p.FallToTheEnd();
  ASSERT_TRUE(p.Landed());
  p.Move(500, 300);
  // 500 - 185 + 330 = 645: board centre under the pointer, plus the offset stored at the landing.
  EXPECT_EQ(p.T().Left, 500 - 185 + 330) << "at its landing offset";
  // Over a control the pointer position is taken inside it, plus the control's Left.
  p.F().MouseMove(f.LblLevel.Left + 10, f.LblLevel.Top + 5);
  EXPECT_EQ(f.ImgIta.Left, f.LblStage.Left + 10 - 185) << "LblLevel measures against LblStage";
}

TEST(PlayerInput, SpaceShowsTheHintWhileTheClockRunsAndEscClosesTheWindow) {
  Play p(3);
  TForm1& f = p.F();
  int closes = 0;
  // The window only asks to be closed; the handler set here counts the request in place of a real
  // close.
  f.CloseRequested = [&] { ++closes; };
  f.KeyDown(ui::keys::Space);
  EXPECT_TRUE(f.HintShown);
  EXPECT_TRUE(f.LblImi.Visible);
  f.KeyDown(ui::keys::Escape);
  EXPECT_EQ(closes, 1);
}

TEST(Resume, AnAddedQuestionComesBackFromTheIniFileOrItsDefaults) {
  for (bool withFile : {true, false}) {
    Scenario s;
    if (withFile) {
      // The text is written in CP932, the encoding the reader has to turn back into UTF-16.
      s.folder.Write("data/TuikaMondai.ini", "[TuikaMondai]\r\nJukugo=" + ui::Utf16ToCp932(u"以心伝心") +
                                                 "\r\nImi=" + ui::Utf16ToCp932(u"心が通じ合う") + "\r\nYomi=" +
                                                 ui::Utf16ToCp932(u"いしんでんしん") + "\r\n");
    }
    TForm1& f = s.Start();
    // As the restore leaves it: a question was falling, sprite 1 was the falling one.
    f.Resumed = true;
    f.QuestionActive = true;
    // Random(150) yields 0 to 149, so 150 can never be drawn and stands for the added question.
    f.QNo = 150;
    f.Tofu[0].Slot = 0;
    f.Tofu[1].Slot = -1;
    f.Tofu[2].Slot = 1;
    f.Tofu[3].Slot = 2;
    f.Tofu[1].Dx = 4;
    f.MovePattern = 1;
    f.Timer1.SetInterval(33);
    // Two values are enough, for start position and motion. Question, falling sprite, step and
    // interval come from the restored state.
    s.fake.RandomScript = {200, 2};
    s.Press(MouseButton::Left);
    EXPECT_EQ(f.CurJukugo, withFile ? u"以心伝心" : u"熟語落下");
    EXPECT_EQ(f.LblImi.Caption(), withFile ? u"心が通じ合う" : u"");
    EXPECT_EQ(f.LblYomi.Caption(), withFile ? u"いしんでんしん" : u"じゅくごらっか");
    // Sprite 1 carries the second character of whichever idiom was loaded.
    EXPECT_EQ(f.TofuLbl[1]->Caption(), withFile ? u"心" : u"語");
    EXPECT_EQ(s.Falling(), 1);
    EXPECT_EQ(f.Tofu[1].Dx, 4) << "the saved step and interval are kept";
    EXPECT_EQ(f.Timer1.Interval(), 33u);
    EXPECT_FALSE(f.Resumed);
    EXPECT_TRUE(f.QuestionActive);
    EXPECT_EQ(s.fake.RandomArgs, (std::vector<int>{318, 3})) << "only the start and the motion are drawn";
  }
}

// Whatever the player does between ticks, a question has exactly one falling block with
// the other three on slots 0, 1, 2 in order, and the points never go negative.
TEST(PlayInvariants, HoldUnderRandomEventsFarOutsideTheWindow) {
  Scenario s;
  TForm1& f = s.Start();
  // The fixed seed makes a failing step number reproducible.
  std::mt19937 rng(4);
  for (int step = 0; step < 20000; ++step) {
    for (int k = 0; k < 3; ++k) s.fake.RandomScript.push_back(static_cast<int>(rng() % 4));
    switch (rng() % 6) {
      case 0: s.Move(static_cast<int>(rng() % 40000) - 20000, static_cast<int>(rng() % 2000) - 700); break;
      case 1: s.Press(static_cast<MouseButton>(rng() % 3), static_cast<int>(rng() % 763), static_cast<int>(rng() % 505)); break;
      case 2: f.KeyDown(rng() % 2 ? ui::keys::Space : 'A'); break;
      case 3: f.Timer2.Tick(); break;
      // Takes two of the six outcomes, so frames come twice as often as any other single event and
      // blocks do reach the board.
      default: s.Tick(); break;
    }
    // At 180 seconds the stage is over and left presses do nothing. Space leaves that display at
    // once, so the run goes back to playing questions.
    if (f.Score[4] >= 180) f.KeyDown(ui::keys::Space);  // the stage clock arrives with its own issue
    ASSERT_GE(f.Score[0], 0);
    if (f.QuestionActive) {
      std::vector<int> slots;
      int falling = 0;
      // Slots are gathered in sprite order, so the comparison below checks the order as well as
      // the set, and a duplicate or gap fails too.
      for (const auto& t : f.Tofu) {
        if (t.Slot == -1) ++falling; else slots.push_back(t.Slot);
      }
      ASSERT_EQ(falling, 1) << "step " << step;
      ASSERT_EQ(slots, (std::vector<int>{0, 1, 2})) << "step " << step;
    }
  }
}

}  // namespace

// The title sequence: blocks falling with their drift, the sliding board, the title end.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace {

using testing_support::Scenario;

// The drift and the picture have to be in place before Open, because the title is already running
// when the constructor returns. The form draws with Random(10), so r stands for a drift of 0 to 9
// pixels a frame.
struct Title : Scenario {
  explicit Title(int r) {
    fake.RandomScript = {r};
    folder.AddShippedData("Title.bmp");
    Open();
  }
  // Plays the title to its end and returns the number of frames, 0 if it is already over. It does
  // not return if TitleMode stays set.
  int Frames() {
    int frames = 0;
    while (F().TitleMode) {
      F().Timer1.Tick();
      ++frames;
    }
    return frames;
  }
};

TEST(TitleStart, BlocksStepBy107FromTheCentredBoardsLeftAndDriftOutward) {
  Title t(9);
  TForm1& f = t.F();
  EXPECT_EQ(t.fake.RandomArgs, std::vector<int>{10});
  EXPECT_EQ(t.fake.RandomizeCount, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.TofuImg[i]->Top, 3);
    // The window is 769 wide and the board 371, so the first block starts at 199 and the others at
    // 306, 413 and 520.
    EXPECT_EQ(f.TofuImg[i]->Left, (769 - 371) / 2 + 107 * i);
    EXPECT_EQ(f.TofuLbl[i]->Top, 10);
    EXPECT_EQ(f.Tofu[i].Dx, i < 2 ? -9 : 9);
    EXPECT_TRUE(f.TofuImg[i]->Visible);
  }
  EXPECT_EQ(f.TofuLbl[1]->Caption(), u"語");
  // The board starts just past the right edge of the window and slides in from there.
  EXPECT_EQ(f.ImgIta.Left, 769);
  EXPECT_FALSE(f.LblMsg.Visible);
  EXPECT_TRUE(f.TitleMode);
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_EQ(f.Timer1.Interval(), 50u);
}

// The drift is reversed once on the way down. With r = 9 the blocks spend 22 frames going out and
// 24 coming back, so they end (24 - 22) * 9 = 18 pixels further in than they started.
TEST(TitleFrames, EndInFrame55WithTheBlocksRestingWhereTheirDriftLeftThem) {
  struct Row {
    int r;
    int shiftOfFirstTwo;  // px right of the start, after 22 frames out and 24 back
  };
  for (const Row& row : {Row{0, 0}, Row{9, 18}}) {
    Title t(row.r);
    TForm1& f = t.F();
    std::vector<int> starts;
    for (int i = 0; i < 4; ++i) starts.push_back(f.TofuImg[i]->Left);
    // A turn is seen as a change of Dx. With r = 0 the reversed drift is still 0, so no turn is
    // counted.
    int turns = 0;
    int lastDx = f.Tofu[0].Dx;
    // Starts above any position of the board, so the first frame replaces it. A smallest value
    // equal to the final 199 shows that the slide stops without overshooting.
    int boardMin = 10000;
    int frames = 0;
    while (f.TitleMode) {
      f.Timer1.Tick();
      ++frames;
      if (f.Tofu[0].Dx != lastDx) ++turns;
      lastDx = f.Tofu[0].Dx;
      boardMin = std::min(boardMin, f.ImgIta.Left);
    }
    EXPECT_EQ(frames, 55) << "r " << row.r;
    EXPECT_EQ(turns, row.r == 0 ? 0 : 1) << "the drift turns exactly once";
    EXPECT_EQ(boardMin, 199) << "the board never passes the centre";
    EXPECT_EQ(f.ImgIta.Left, 199);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(f.TofuImg[i]->Top, 386);
      EXPECT_EQ(f.TofuLbl[i]->Top, 393);
      // The two halves move as mirror images: with r = 9 the first block goes from 199 to 217 and
      // the last from 520 to 502.
      EXPECT_EQ(f.TofuImg[i]->Left, starts[i] + (i < 2 ? row.shiftOfFirstTwo : -row.shiftOfFirstTwo));
    }
    EXPECT_FALSE(f.Timer1.Enabled());
  }
}

// The end of the title sets up a new game on the easy level: blocks 40 wide, stage 1 and a goal of
// 400. It also enables the menus.
TEST(TitleEnd, ShowsTheTitleScreenAndPreparesANewGameWithoutASave) {
  Title t(3);
  TForm1& f = t.F();
  t.Frames();
  EXPECT_TRUE(f.ImgClear.Visible);
  EXPECT_EQ(f.ImgClear.Left, (769 - f.ImgClear.Width) / 2);
  EXPECT_EQ(f.ImgClear.Top, 89);
  EXPECT_EQ(f.LblYomi.Caption(), u"じゅくごらっか");
  EXPECT_EQ(f.LblYomi.Top, 89 + 170);
  EXPECT_EQ(f.LblImi.Caption(), u"四字熟語クイズ風豆腐キャッチゲーム");
  EXPECT_TRUE(f.LblImi.Visible && f.LblYomi.Visible && f.ImgRogo.Visible && f.LblMsg.Visible);
  EXPECT_EQ(f.LblMsg.Caption(), u"左クリックでゲームスタート・Escキーでゲーム終了");
  EXPECT_EQ(f.Score[5], 1);
  EXPECT_EQ(f.Level, 0);
  EXPECT_EQ(f.TofuImg[0]->Width, 40);
  EXPECT_EQ(f.ImgTofu0.Width, 40);
  EXPECT_EQ(f.LblStage.Caption(), u"Stage1");
  EXPECT_EQ(f.LblScore.Caption(), u"0/400 ");
  EXPECT_TRUE(f.G1.Enabled && f.A1.Enabled && f.Help1.Enabled);
  EXPECT_TRUE(t.fake.Boxes.empty()) << "no resume is offered without a saved game";
  EXPECT_EQ(f.TofuLbl[0]->Caption(), u"熟") << "the blocks keep the title until the first question";
}

// The mouse move is remembered during the animation and shows up at its end as a second line about
// pausing. The click is dropped, not kept for later, so no question starts.
TEST(TitleAnimation, MovingTheMouseReplacesTheStartMessageAndClicksAreIgnored) {
  Title t(2);
  TForm1& f = t.F();
  f.Timer1.Tick();
  f.MouseMove(300, 200);
  f.MouseDown(ui::MouseButton::Left, 300, 200);
  EXPECT_FALSE(f.QuestionActive);
  t.Frames();
  EXPECT_EQ(f.LblMsg.Caption(), u"左クリックでゲームスタート・Escキーでゲーム終了\r右クリックでゲーム中断");
  EXPECT_EQ(f.ImgIta.Left, 199) << "the board stays while the clock stands";
}

TEST(TitleAnimation, ClosingDuringItAsksNothing) {
  Title t(2);
  EXPECT_TRUE(t.F().QueryClose());
  EXPECT_TRUE(t.fake.Boxes.empty());
}

}  // namespace

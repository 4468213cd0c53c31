// The player's mouse and keys: start and pause the stage clock, start each question,
// show the hint, end the stage-over display, and move the board with the pointer.
#include "app/form1.h"
#include "game/motion.h"

namespace {

constexpr char16_t kStartMsg[] = u"左クリックでゲームスタート・Escキーでゲーム終了";
constexpr char16_t kBetweenMsg[] = u"左クリックでゲームスタート・Escキーでゲーム終了\r右クリックでゲーム中断";
constexpr char16_t kHintClickMsg[] =
    u"左クリックでゲームスタート・Escキーでゲーム終了\rマウスの中央ボタンかSpaceキーでヒント表示";
constexpr char16_t kHintFallingMsg[] =
    u"左クリックでゲームスタート・Escキーでゲーム終了\rマウス中央ボタンかSpaceキーでヒント表示";
constexpr char16_t kMoveDownMsg[] = u"マウスをもう少し下へ動かしてください。";
constexpr char16_t kMoveUpMsg[] = u"マウスをもう少し上へ動かしてください。";
constexpr char16_t kResumeMsg[] = u"左クリックでゲームを再開します。";

// Once Score[4] reaches this, left clicks start nothing and FormMouseMove returns early, until
// EndStageOverDisplay sets it back to 0.
constexpr int kStageSeconds = 180;

}  // namespace

// Also called by PlayKeyDown with a null sender and position 0, 0, so the body must use neither.
// Timer2 is the stage clock and Timer1 the fall; a left click starts both, a pause stops only the
// clock.
void TForm1::FormMouseDown(ui::Control*, ui::MouseButton Button, int, int) {
  if (TitleMode) return;

  // Pause, only while no block falls and no record blinks.
  if (Button == ui::MouseButton::Right && !Timer1.Enabled()) {
    // Score[4] is kept, and clearing Playing sends the next left click through the branch that
    // restarts the clock.
    Timer2.SetEnabled(false);
    Env.SetCursor(0);
    Playing = false;
    EnableOffPlayMenus(true);
    ShowHeldNotices();
  }

  // PlayStep and Crash clear QuestionActive when a fall ends, so a click during a fall is ignored
  // unless the game was just resumed.
  if (Button == ui::MouseButton::Left && Score[4] < kStageSeconds && (Resumed || !QuestionActive)) {
    LblMsg.SetCaption(HintShown ? kStartMsg : kHintClickMsg);
    if (!Playing) {
      Timer2.SetEnabled(true);
      Playing = true;
      // At 0 seconds the stage starts from its beginning: the next one after a clear, otherwise
      // the same one again.
      if (Score[4] == 0) {
        if (StageCleared) {
          StageCleared = false;
          Resumed = false;
          // After stage 3 the game begins again at stage 1 with points and counts at zero; a
          // cleared stage 2 simply becomes 3.
          if (Score[5] >= 3) {
            AllCleared = false;
            Score[5] = 1;
            Score[0] = 0;
            SeikaiCount = 0;
            StageStartScore = 0;
            StageSeikaiCount = 0;
          } else {
            ++Score[5];
          }
          ShowStage();
        } else {
          GameOver = false;
          // Points and right answers go back to their values at the stage's start, so a failed try
          // adds nothing.
          Score[0] = StageStartScore;
          SeikaiCount = StageSeikaiCount;
        }
      }
      ShowScore();
      ShowSeikaiCount();
    }
    Env.SetCursor(1);
    Env.Randomize();
    StartQuestion();
    Resumed = false;
    QuestionActive = true;
    ShowTimeLeft();
    EnableOffPlayMenus(false);
    JustSaved = false;
    Timer1.SetEnabled(true);
  }

  if (Button == ui::MouseButton::Middle) {
    if (Score[4] >= kStageSeconds) EndStageOverDisplay();
    if (QuestionActive && !HintShown) {
      // Land reads this flag: a right answer then earns 5 extra points instead of 10, or 10
      // instead of 20 on a bonus block.
      HintShown = true;
      LblImi.Visible = true;
    }
  }
}

void TForm1::EndStageOverDisplay() {
  // This reopens the left button, whose handler then sees 0 and picks the next stage or a retry.
  Score[4] = 0;
  RecordBlink = false;
  Timer1.SetEnabled(false);
  // PlayStep blinks this label by toggling it each frame, so it may have been left showing.
  LblBonus.Visible = false;
  LblScore.Visible = true;
  if (StageCleared) LblMsg.SetCaption(u"どこかを左クリックしてください。");
  if (GameOver) LblMsg.SetCaption(kResumeMsg);
}

void TForm1::FormKeyDown(int Key) {
  if (Key == ui::keys::Escape) Close();
  // Unlike the middle button, Space needs only Playing, so it also works between two questions.
  if (Key == ui::keys::Space && Playing) {
    LblImi.Visible = true;
    HintShown = true;
  }
  if (Key == ui::keys::Space && Score[4] >= kStageSeconds) EndStageOverDisplay();
}

void TForm1::FormMouseMove(ui::Control*, int X, int Y) {
  if (Score[4] >= kStageSeconds) return;
  if (Playing) {
    if (Y < 50) {
      LblMsg.SetCaption(kMoveDownMsg);
    } else if (Y > ClientHeight - 50) {
      LblMsg.SetCaption(kMoveUpMsg);
    } else if (Timer1.Enabled()) {
      LblMsg.SetCaption(HintShown ? kStartMsg : kHintFallingMsg);
    } else {
      LblMsg.SetCaption(kBetweenMsg);
    }
    // No clamp: the board may leave the window partly.
    ImgIta.Left = X - ImgIta.Width / 2;
    FollowIta();
  } else {
    LblMsg.SetCaption(GameOver ? kResumeMsg : kBetweenMsg);
  }
}

// x counts from the reference control's left edge, so adding its Left gives the pointer's place in
// the window. With Left 200, x 30 and a board 100 wide, the board goes to 180, centred on 230.
// False means nothing moved, and callers then leave the message alone.
bool TForm1::BoardFollows(const ui::Control& reference, int x) {
  if (!Playing) return false;
  ImgIta.Left = x + reference.Left - ImgIta.Width / 2;
  FollowIta();
  return true;
}

// The board is its own reference here: its old Left is read before the new one is stored.
void TForm1::ImgItaMouseMove(ui::Control*, int X, int) { BoardFollows(ImgIta, X); }
void TForm1::ImgClearMouseMove(ui::Control*, int X, int) { BoardFollows(ImgClear, X); }
void TForm1::LblHanteiMouseMove(ui::Control*, int X, int) { BoardFollows(LblHantei, X); }
void TForm1::LblImiMouseMove(ui::Control*, int X, int) { BoardFollows(LblImi, X); }
void TForm1::LblSeikaiMouseMove(ui::Control*, int X, int) { BoardFollows(LblSeikai, X); }
// Serves LblLevel too, whose pointer position is taken against LblStage's Left.
void TForm1::LblStageMouseMove(ui::Control*, int X, int) { BoardFollows(LblStage, X); }
void TForm1::LblYomiMouseMove(ui::Control*, int X, int) { BoardFollows(LblYomi, X); }
void TForm1::LblScoreMouseMove(ui::Control*, int X, int) { BoardFollows(LblScore, X); }
void TForm1::LblHighScoreMouseMove(ui::Control*, int X, int) { BoardFollows(LblHighScore, X); }
void TForm1::Label2MouseMove(ui::Control*, int X, int) { BoardFollows(Label2, X); }

void TForm1::LblMsgMouseMove(ui::Control*, int X, int) {
  if (BoardFollows(LblMsg, X)) LblMsg.SetCaption(kMoveUpMsg);
}
void TForm1::LblTimeCountMouseMove(ui::Control*, int X, int) {
  if (BoardFollows(LblTimeCount, X)) LblMsg.SetCaption(kMoveDownMsg);
}
void TForm1::LblSeikaiCountMouseMove(ui::Control*, int X, int) {
  if (BoardFollows(LblSeikaiCount, X)) LblMsg.SetCaption(kMoveDownMsg);
}

// Tag is used unchecked as the index, so it must be 0..3 on each control wired here.
void TForm1::TofuImgMouseMove(ui::Control* Sender, int X, int) { BoardFollows(*TofuImg[Sender->Tag], X); }
void TForm1::TofuLblMouseMove(ui::Control* Sender, int X, int) { BoardFollows(*TofuLbl[Sender->Tag], X); }

// Call after ImgIta.Left changes, to bring the blocks and their labels along. With the board at
// 100, blocks 50 wide and the easy gap of 15, slots 0, 1 and 2 lie at 165, 295 and 425.
void TForm1::FollowIta() {
  const int g = game::SlotGap(Level);
  const int w0 = ImgTofu0.Width;
  for (int k = 0; k < 4; ++k) {
    ui::Image& img = *TofuImg[k];
    if (Tofu[k].Slot >= 0) {
      img.Left = game::SlotLeft(ImgIta.Left, w0, g, Tofu[k].Slot);
    } else if (img.Top == ImgIta.Top - 5 && !Timer1.Enabled()) {
      // The landed block rides on the board at the offset it landed at.
      img.Left = ImgIta.Left + LandOfs;
    } else {
      // A block still falling keeps its own sideways course.
      continue;
    }
    TofuLbl[k]->Left = img.Left + (img.Width - TofuLbl[k]->Width) / 2;
  }
}

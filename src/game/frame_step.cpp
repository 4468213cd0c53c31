// The frame timer's tick: one frame of the fall, the collision test near the board, and
// at board level the miss or the landing with its judgement by the blocks' order.
#include "app/data_files.h"
#include "app/form1.h"

namespace {
constexpr char16_t kBetweenMsg[] = u"左クリックでゲームスタート・Escキーでゲーム終了\r右クリックでゲーム中断";
}  // namespace

void TForm1::Timer1Timer() {
  if (TitleMode) {
    TitleFrame();
  } else if (RecordBlink) {
    RecordBlinkStep();
  } else {
    PlayStep();
  }
}

void TForm1::PlayStep() {
  if (BonusTofu) LblBonus.Visible = !LblBonus.Visible;
  const int boardTop = ImgIta.Top;
  for (int i = 0; i < 4; ++i) {
    if (Tofu[i].Slot != -1) continue;
    ui::Image& T = *TofuImg[i];
    ui::Label& L = *TofuLbl[i];
    const int W = T.Width;
    const int H = T.Height;

    // Once its lower edge reaches the board's upper edge, a block that overlaps another
    // one by Left (bounds inclusive) has hit it.
    if (T.Top >= boardTop - H) {
      for (int j = 0; j < 4; ++j) {
        if (j == i) continue;
        const int other = TofuImg[j]->Left;
        if (other - W <= T.Left && T.Left <= other + W) {
          Crash(i, j);
          return;
        }
      }
    }

    if (T.Top < boardTop - 5) {
      T.Top += 7;
      L.Top += 7;
      if (T.Top < boardTop - H - 14) {
        if (MovePattern == 0) {
          Tofu[i].Dx = -Tofu[i].Dx;
        } else if (MovePattern == 2) {
          // The 7-px band at mid height that exactly one frame of the fall lands in.
          const int m = (boardTop - H - 17) / 2;
          if (m <= T.Top && T.Top < m + 7) Tofu[i].Dx = -Tofu[i].Dx;
        }
        T.Left += Tofu[i].Dx;
        L.Left += Tofu[i].Dx;
      }
    } else {
      Timer1.SetEnabled(false);
      QuestionActive = false;
      LblMsg.SetCaption(kBetweenMsg);
      // A landed block may overhang either end of the board by up to 10 px.
      if (T.Left < ImgIta.Left - 10 || T.Left > ImgIta.Left + ImgIta.Width - W + 10) {
        Miss(i);
      } else {
        Land(i);
      }
      return;
    }
  }
}

void TForm1::LosePoints() {
  Score[0] -= BonusTofu ? 20 : 10;
  if (Score[0] <= 0) Score[0] = 0;
}

void TForm1::Crash(int i, int j) {
  PlaySoundFile(app::files::MissWav);
  Timer1.SetEnabled(false);
  QuestionActive = false;
  TofuImg[j]->Visible = false;
  TofuLbl[j]->Visible = false;
  ShowCrumbled(i);
  LblMsg.SetCaption(kBetweenMsg);
  StudyVerdict(false);
}

void TForm1::Miss(int i) {
  PlaySoundFile(app::files::MissWav);
  ShowCrumbled(i);
  StudyVerdict(false);
}

void TForm1::ShowCrumbled(int i) {
  TofuImg[i]->Visible = false;
  TofuLbl[i]->Visible = false;
  ImgHisan.Left = TofuImg[i]->Left;
  ImgHisan.Top = TofuImg[i]->Top - 100;
  ImgHisan.Visible = true;
  LblSeikai.SetCaption(CurJukugo);
  LblSeikai.Visible = true;
  LblImi.Visible = true;
  LblYomi.Left = LblSeikai.Left;
  LblYomi.Top = LblSeikai.Top - 30;
  LblYomi.Visible = true;
  LosePoints();
  ShowScore();
}

void TForm1::Land(int i) {
  ui::Image& T = *TofuImg[i];
  T.Top = ImgIta.Top - 5;  // the last frame may have overshot by up to 6 px
  TofuLbl[i]->Top = T.Top + 7;
  LandOfs = T.Left - ImgIta.Left;
  Score[0] += BonusTofu ? 20 : 10;

  const bool right = TofuImg[0]->Left < TofuImg[1]->Left && TofuImg[1]->Left < TofuImg[2]->Left &&
                     TofuImg[2]->Left < TofuImg[3]->Left;
  if (right) {
    PlaySoundFile(app::files::SeikaiWav);
    LoadResultPicture(app::files::ClearBmp);
    ImgClear.Visible = true;
    LblHantei.SetCaption(u"○");
    LblYomi.Left = LblHantei.Left + 8;
    LblYomi.Top = LblHantei.Top + 95;
    Score[0] += BonusTofu ? (HintShown ? 10 : 20) : (HintShown ? 5 : 10);
    ++SeikaiCount;
    ShowSeikaiCount();
  } else {
    PlaySoundFile(app::files::WrongWav);
    LblSeikai.SetCaption(CurJukugo);
    LblSeikai.Visible = true;
    LblHantei.SetCaption(u"×");
    LblYomi.Left = LblSeikai.Left;
    LblYomi.Top = LblSeikai.Top - 30;
    LosePoints();
  }
  LblImi.Visible = true;
  LblYomi.Visible = true;
  LblHantei.Visible = true;
  ShowScore();
  StudyVerdict(right);
}

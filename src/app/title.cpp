// The title sequence: the four title blocks fall onto the board as it slides in, then
// the title screen, where a saved game is offered or a new game is prepared.
#include "app/data_files.h"
#include "app/form1.h"

namespace {
constexpr std::u16string_view kTitle = u"熟語落下";
constexpr int kFall = 7;    // px a frame
constexpr int kSlide = 13;  // px a frame
}  // namespace

void TForm1::FormShow() {
  Env.Randomize();
  const int r = Env.Random(10);
  for (int i = 0; i < 4; ++i) {
    ui::Image& img = *TofuImg[i];
    const int w = img.Width;
    img.Top = 3;
    // The four blocks span the width the centred board will have: first and last flush
    // with its ends.
    img.Left = i * ((ImgIta.Width - 4 * w) / 3 + w) + (Width - ImgIta.Width) / 2;
    img.Visible = true;
    TofuLbl[i]->SetCaption(std::u16string(kTitle.substr(i, 1)));
    PlaceTofuLabel(i);
    TofuLbl[i]->Visible = true;
    Tofu[i].Dx = i < 2 ? -r : r;
  }
  ImgIta.Left = Width;  // waits beyond the right edge
  LblMsg.Visible = false;
  TitleMode = true;
  Timer1.SetEnabled(true);
}

void TForm1::TitleFrame() {
  for (int i = 0; i < 4; ++i) {
    ui::Image& img = *TofuImg[i];
    ui::Label& lbl = *TofuLbl[i];
    const int h = img.Height;
    img.Top += kFall;
    lbl.Top += kFall;
    const int top = img.Top;
    if (top < ImgIta.Top - h - 14) {
      // Exactly one frame's top falls in this 7-px band: the drift turns once, mid-way.
      const int m = (ImgIta.Top - h - 17) / 2;
      if (m <= top && top < m + kFall) Tofu[i].Dx = -Tofu[i].Dx;
      img.Left += Tofu[i].Dx;
      lbl.Left += Tofu[i].Dx;
    }
  }
  ImgIta.Left -= kSlide;
  const int centred = (Width - ImgIta.Width) / 2;
  if (ImgIta.Left <= centred) ImgIta.Left = centred;
  if (TofuImg[0]->Top >= ImgIta.Top - 5) TitleEnd();
}

void TForm1::TitleEnd() {
  // Before anything else, and before any box: no further title frame may run.
  Timer1.SetEnabled(false);
  TitleMode = false;
  for (int i = 0; i < 4; ++i) {
    TofuImg[i]->Top = ImgIta.Top - 5;
    TofuLbl[i]->Top = TofuImg[i]->Top + 7;
  }
  LblMsg.Visible = true;
  LoadPictureFile(ImgClear, app::files::TitleBmp);
  ImgClear.Left = (Width - ImgClear.Width) / 2;
  ImgClear.Visible = true;
  LblYomi.Top = ImgClear.Top + 170;
  LblYomi.SetCaption(u"じゅくごらっか");
  LblYomi.Visible = true;
  LblImi.SetCaption(u"四字熟語クイズ風豆腐キャッチゲーム");
  LblImi.Visible = true;
  ImgRogo.Visible = true;
  if (SaveRec.Stage < 1) {
    NewGameSetup();
  } else {
    ResumeQuestion();
  }
  TitleScreenLabels();
}

void TForm1::NewGameSetup() {
  Score[5] = 1;
  SetTofuWidth(40);
  Level = 0;
}

void TForm1::TitleScreenLabels() {
  ShowStage();
  ShowScore();
  ShowHighScore();
  G1.Enabled = true;
  A1.Enabled = true;
  Help1.Enabled = true;
  EnableStudyItems(true);
  HideReviewLine();
  if (TitleShowsReviewCount) RefreshReviewCount();
}

void TForm1::SetTofuWidth(int w) {
  for (int i = 0; i < 4; ++i) {
    TofuImg[i]->Width = w;
    TofuLbl[i]->Left = TofuImg[i]->Left + (w - TofuLbl[i]->Width) / 2;
  }
  ImgTofu0.Width = w;
}

// The title's part of start-up: the new-game set-up, the labels of the title screen, and
// the block width of a level.
#include "app/form1.h"
#include "ui/text.h"

// Until the title animation exists, showing the window goes straight to the title
// screen's state: a new game at stage 1 on the easy level, labels ready, menus usable.
void TForm1::FormShow() {
  NewGameSetup();
  TitleScreenLabels();
}

void TForm1::NewGameSetup() {
  Score[5] = 1;
  SetTofuWidth(40);
  Level = 0;
}

void TForm1::TitleScreenLabels() {
  LblStage.SetCaption(u"Stage" + ui::IntToStr(Score[5]));
  ShowScore();
  LblHighScore.SetCaption(ui::IntToStr(HighScore[Level]) + u" ");
  G1.Enabled = true;
  A1.Enabled = true;
  Help1.Enabled = true;
}

void TForm1::SetTofuWidth(int w) {
  for (int i = 0; i < 4; ++i) {
    TofuImg[i]->Width = w;
    TofuLbl[i]->Left = TofuImg[i]->Left + (w - TofuLbl[i]->Width) / 2;
  }
  ImgTofu0.Width = w;
}

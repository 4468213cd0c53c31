// The menu's own commands: the two levels, the hint display, quit, help and About.
#include "app/data_files.h"
#include "app/form1.h"
#include "game/captions.h"
#include "ui/text.h"

void TForm1::SwitchLevel(int level) {
  ui::MenuItem& item = level == 0 ? N3 : N4;
  ui::MenuItem& other = level == 0 ? N4 : N3;
  const std::u16string name = level == 0 ? u"やさしい" : u"むずかしい";
  if (item.Checked) return;
  if (Env.MessageDlg(u"Stage1の最初からのスタートになりますが、\r「" + name + u"」レベルにしますか？",
                     ui::MsgButtons::YesNo) != ui::ModalResult::Yes) {
    return;
  }
  item.Checked = true;
  other.Checked = false;
  Level = level;
  LblLevel.SetCaption(name);
  SetTofuWidth(level == 0 ? 40 : 48);

  // Back to the start of stage 1; the draw's cycle, GameOver and a falling question stay.
  AllCleared = false;
  StageCleared = false;
  Score[5] = 1;
  Score[0] = 0;
  SeikaiCount = 0;
  StageStartScore = 0;
  StageSeikaiCount = 0;
  Score[4] = 0;
  if (RecordBlink) {
    RecordBlink = false;
    Timer1.SetEnabled(false);
    LblBonus.Visible = false;
    LblScore.Visible = true;
  }

  LblStage.SetCaption(u"Stage" + ui::IntToStr(Score[5]));
  ShowScore();
  LblHighScore.SetCaption(ui::IntToStr(HighScore[Level]) + u" ");
  ShowSeikaiCount();
  LblTimeCount.SetCaption(game::TimeLeftCaption(0));
}

void TForm1::N3Click() { SwitchLevel(0); }

void TForm1::N4Click() { SwitchLevel(1); }

void TForm1::H1Click() {
  H1.Checked = !H1.Checked;
  HintShown = H1.Checked;
  LblImi.Visible = H1.Checked;
}

void TForm1::Exit1Click() { Close(); }

void TForm1::Help2Click() { OpenDocument(app::files::HelpText); }

void TForm1::About1Click() { Env.ShowModalForm(Form2); }

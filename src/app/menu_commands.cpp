// The menu's own commands: the two levels, the hint display, quit, help and About.
#include "app/data_files.h"
#include "app/form1.h"
#include "game/captions.h"

namespace {
const char16_t* LevelName(int level) { return level == 0 ? u"やさしい" : u"むずかしい"; }
}  // namespace

// Changes only what is seen of the level: the menu marks, the caption and the block width. Level
// itself is the caller's to set, as SwitchLevel does just before.
void TForm1::ShowLevel(int level) {
  N3.Checked = level == 0;
  N4.Checked = level == 1;
  LblLevel.SetCaption(LevelName(level));
  SetTofuWidth(level == 0 ? 40 : 48);
}

void TForm1::EnableOffPlayMenus(bool on) {
  A1.Enabled = Help1.Enabled = N3.Enabled = N4.Enabled = on;
  EnableStudyItems(on);
}

void TForm1::SwitchLevel(int level) {
  // The menu mark decides which level is current, so choosing it again asks nothing and resets
  // nothing.
  if ((level == 0 ? N3 : N4).Checked) return;
  if (Env.MessageDlg(std::u16string(u"Stage1の最初からのスタートになりますが、\r「") + LevelName(level) +
                         u"」レベルにしますか？",
                     ui::MsgButtons::YesNo, ui::MsgDefault::Yes) != ui::ModalResult::Yes) {
    return;
  }
  Level = level;
  ShowLevel(level);

  // Back to the start of stage 1; the draw's cycle, GameOver and a falling question stay.
  AllCleared = false;
  StageCleared = false;
  Score[5] = 1;
  Score[0] = 0;
  SeikaiCount = 0;
  StageStartScore = 0;
  StageSeikaiCount = 0;
  Score[4] = 0;
  // A running record blink is stopped by hand: the timer goes off and both labels are set
  // outright, or the score could stay hidden behind the bonus word.
  if (RecordBlink) {
    RecordBlink = false;
    Timer1.SetEnabled(false);
    LblBonus.Visible = false;
    LblScore.Visible = true;
  }

  // These come after the resets and the new Level, since they display those values.
  ShowStage();
  ShowScore();
  ShowHighScore();
  ShowSeikaiCount();
  LblTimeCount.SetCaption(game::TimeLeftCaption(0));
}

void TForm1::N3Click() { SwitchLevel(0); }

void TForm1::N4Click() { SwitchLevel(1); }

void TForm1::H1Click() {
  H1.Checked = !H1.Checked;
  // Keeps the choice beside the menu mark, while the meaning on screen follows at once.
  HintShown = H1.Checked;
  LblImi.Visible = H1.Checked;
}

void TForm1::Exit1Click() { Close(); }

void TForm1::Help2Click() { OpenDocument(app::files::HelpText); }

void TForm1::About1Click() { Env.ShowModalForm(Form2()); }

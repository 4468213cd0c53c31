// Resuming at the title: the question, and the restore of the saved game into the live
// state. The continuation is the first left click's (see the player input).
#include "app/form1.h"
#include "save/record_check.h"

void TForm1::ResumeQuestion() {
  if (!save::IsResumable(SaveRec)) {
    // Not a game this program could have saved: start anew and leave the file alone.
    NewGameSetup();
    return;
  }
  if (Env.MessageDlg(u"前回の続きからゲームを始めますか？", ui::MsgButtons::YesNo) == ui::ModalResult::Yes) {
    Restore();
  } else {
    NewGameSetup();
  }
}

void TForm1::Restore() {
  const save::TSaveRec& r = SaveRec;
  Resumed = true;
  for (int k = 0; k < game::kBuiltinCount; ++k) Used[k] = r.Used[k] != 0;
  QNo = r.QNo;
  UsedCount = r.UsedCount;
  SeikaiCount = r.SeikaiCount;
  StageSeikaiCount = r.StageSeikaiCount;
  Score[0] = r.Points;
  // A game saved on a stage's end screen continues as that screen's acknowledgement would.
  Score[4] = r.Elapsed > 179 ? 0 : r.Elapsed;
  Score[5] = r.Stage;
  StageCleared = r.StageCleared != 0;
  GameOver = r.GameOver != 0;
  StageStartScore = r.StageStartScore;
  HintShown = r.HintShown != 0;
  H1.Checked = r.HintShown == 1;
  BonusTofu = r.BonusTofu != 0;
  MovePattern = r.MovePattern;
  for (int i = 0; i < 4; ++i) {
    Tofu[i].Slot = r.Slot[i];
    Tofu[i].Dx = r.Dx[i];
  }
  Timer1.SetInterval(r.Interval);
  QuestionActive = r.QuestionActive != 0;
  Level = r.Level;
  if (Level == 0 || Level == 1) ShowLevel(Level);
}

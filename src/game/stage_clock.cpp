// The stage clock: one tick a second, and when the 180 seconds are up the stage result:
// game over below the target, stage clear at or above it, game clear after stage 3.
#include "app/data_files.h"
#include "app/form1.h"

namespace {
constexpr int kStageSeconds = 180;
}  // namespace

void TForm1::Timer2Timer() {
  ++Score[4];
  ShowTimeLeft();
  if (kStageSeconds - Score[4] > 0) return;
  StageEnd();
}

void TForm1::StageEnd() {
  Timer2.SetEnabled(false);
  Timer1.SetEnabled(false);
  Playing = false;
  QuestionActive = false;
  Env.SetCursor(0);
  LblMsg.SetCaption(u"マウスの中央ボタンかSpaceキーを押してください。");
  EnableOffPlayMenus(true);

  // A block still in the air is neither judged nor scored; a landed one stays.
  for (int k = 0; k < 4; ++k) {
    if (TofuImg[k]->Top < ImgIta.Top - 5) {
      TofuImg[k]->Visible = false;
      TofuLbl[k]->Visible = false;
    }
  }

  if (Score[0] < Score[Score[5]]) {
    PlaySoundFile(app::files::GameOverWav);
    GameOver = true;
    LoadResultPicture(app::files::GameOverBmp);
    LblImi.SetCaption(u"豆腐の角に頭をぶつけてから再チャレンジしましょう！");
    LblImi.Visible = true;
    LblMsg.SetCaption(u"マウスの中央ボタンかSpaceキーを押すと\rこのステージの最初からゲームが始まります。");
  } else {
    PlaySoundFile(app::files::StageClearWav);
    StageCleared = true;
    StageStartScore = Score[0];
    StageSeikaiCount = SeikaiCount;
    if (Score[5] < 3) {
      LoadResultPicture(app::files::StageClearBmp);
      LblImi.SetCaption(u"免許皆伝目指してがんばりましょう！");
      LblImi.Visible = true;
    } else {
      PlaySoundFile(app::files::GameClearWav);  // cuts the stage fanfare off at once
      AllCleared = true;
      LoadResultPicture(app::files::GameClearBmp);
      LblImi.SetCaption(u"おめでとうございます！");
      LblImi.Top = ImgClear.Top + 170;
      LblImi.Visible = true;
      LblHantei.Visible = false;
      LblMsg.SetCaption(u"マウスの中央ボタンかSpaceキーを押すと\r最初からゲームが始まります。");
      if (HighScore[Level] < Score[0]) {
        HighScore[Level] = Score[0];
        LblBonus.SetCaption(u"記録更新!!");
        RecordBlink = true;
        Timer1.SetEnabled(true);
      }
      // Only the best scores and "no game to resume" change in the image.
      SaveRec.HighScore = {HighScore[0], HighScore[1]};
      SaveRec.Stage = 0;
      WriteGameClearRecord();
    }
  }
  ImgClear.Visible = true;
  LblSeikai.Visible = false;
  LblYomi.Visible = false;
  LblHantei.Visible = false;
  ShowHeldNotices();
}

void TForm1::RecordBlinkStep() {
  LblBonus.Visible = !LblBonus.Visible;
  LblScore.Visible = !LblScore.Visible;
}

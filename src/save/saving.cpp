// Saving: the Save command, the close question and the save itself. Every write replaces
// its file whole (see WriteFileAtomically), so a crash or a full disk never leaves a
// torn record behind.
#include "app/data_files.h"
#include "app/form1.h"
#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"

namespace {
constexpr char16_t kSaveQuestion[] = u"ゲームを保存しますか？\r以前のデータは破棄されます。";
}  // namespace

void TForm1::ShowWriteError(const std::string& path, const std::string& reason) {
  Env.ShowMessage(u"「" + ui::Utf8ToUtf16Lossy(path) + u"」に保存できませんでした。\r" + ui::Utf8ToUtf16Lossy(reason));
}

void TForm1::ShowKeptAside(const std::string& path, const std::string& keptAs) {
  Env.ShowMessage(u"「" + ui::Utf8ToUtf16Lossy(path) + u"」を読み込めなかったため、\r「" + ui::Utf8ToUtf16Lossy(keptAs) +
                  u"」として残しました。");
}

bool TForm1::WriteRecordFile() {
  const std::string path = UserFilePath(app::files::Record);
  const auto image = save::PackSaveRec(SaveRec);
  std::string error;
  if (RecordUnreadable) {
    // Its best scores and saved game may still be the player's; keep them aside.
    std::string keptAs;
    if (!ui::KeepAside(path, ".unreadable", &keptAs, &error)) {
      ShowWriteError(path, error);
      return false;
    }
    RecordUnreadable = false;
    if (!keptAs.empty()) ShowKeptAside(path, keptAs);
  }
  if (!ui::WriteFileAtomically(path, std::string(image.begin(), image.end()), &error)) {
    ShowWriteError(path, error);
    return false;
  }
  return true;
}

bool TForm1::SaveGame() {
  // The live state into the image; the reserved bytes keep what was read at start-up.
  for (int k = 0; k < game::kBuiltinCount; ++k) SaveRec.Used[k] = Used[k] ? 1 : 0;
  SaveRec.QNo = QNo;
  SaveRec.UsedCount = UsedCount;
  SaveRec.SeikaiCount = SeikaiCount;
  SaveRec.StageSeikaiCount = StageSeikaiCount;
  SaveRec.Points = Score[0];
  SaveRec.Elapsed = Score[4];
  SaveRec.Stage = Score[5];
  SaveRec.StageCleared = StageCleared ? 1 : 0;
  SaveRec.GameOver = GameOver ? 1 : 0;
  SaveRec.StageStartScore = StageStartScore;
  SaveRec.HintShown = HintShown ? 1 : 0;
  SaveRec.BonusTofu = BonusTofu ? 1 : 0;
  SaveRec.MovePattern = MovePattern;
  SaveRec.HighScore = {HighScore[0], HighScore[1]};
  for (int i = 0; i < 4; ++i) {
    SaveRec.Slot[i] = Tofu[i].Slot;
    SaveRec.Dx[i] = Tofu[i].Dx;
  }
  SaveRec.Interval = Timer1.Interval();
  SaveRec.QuestionActive = QuestionActive ? 1 : 0;
  SaveRec.Level = Level;

  if (!WriteRecordFile()) return false;

  if (QNo >= 150 && QuestionActive) {
    // The question in play as the player sees it, whatever the added-questions file
    // says today.
    ui::IniFile ini(UserFilePath(app::files::TuikaIni));
    std::string error;
    if (!ini.WriteStrings("TuikaMondai",
                          {{"Jukugo", CurJukugo}, {"Imi", LblImi.Caption()}, {"Yomi", LblYomi.Caption()}},
                          &error)) {
      ShowWriteError(ini.FileName(), error);
      return false;
    }
  }
  Env.ShowMessage(u"保存しました。");
  JustSaved = true;
  return true;
}

void TForm1::Save1Click() {
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  if (TitleMode || AllCleared || ImgRogo.Visible) {
    Env.ShowMessage(u"保存することはできません。");
    if (TitleMode) Timer1.SetEnabled(true);
    return;
  }
  if (Env.MessageDlg(kSaveQuestion, ui::MsgButtons::YesNoCancel) == ui::ModalResult::Yes) SaveGame();
  // Between questions neither timer comes back: the stage clock stands until the player
  // pauses and starts again.
  if (QuestionActive) {
    JustSaved = false;
    Timer1.SetEnabled(true);
    Timer2.SetEnabled(true);
  }
}

void TForm1::FormCloseQuery(bool& CanClose) {
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  if (TitleMode || AllCleared || JustSaved || ImgRogo.Visible) return;
  const ui::ModalResult answer = Env.MessageDlg(kSaveQuestion, ui::MsgButtons::YesNoCancel);
  if (answer == ui::ModalResult::No) return;
  // Yes closes after the save; a save that failed keeps the window open, as Cancel does.
  if (answer == ui::ModalResult::Yes && SaveGame()) return;
  CanClose = false;
  if (QuestionActive) {
    Timer1.SetEnabled(true);
    Timer2.SetEnabled(true);
  }
}

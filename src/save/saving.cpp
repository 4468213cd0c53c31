// Saving: the Save command, the close question and the save itself. Every write replaces
// its file whole (see WriteFileAtomically), so a crash or a full disk never leaves a
// torn file behind; a save holds the folder's save lock throughout, writes the added
// question in play before the record, and never lowers a best score another game wrote.
#include <iostream>

#include "app/data_files.h"
#include "app/form1.h"
#include "save/saved_question.h"
#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"

namespace {
constexpr char16_t kSaveQuestion[] = u"ゲームを保存しますか？\r以前のデータは破棄されます。";
// How long a save waits for another game's save to end: 300 times 10 ms. A save takes a
// few milliseconds; a game that holds the lock longer is stopped or hung.
constexpr int kSaveLockWaitSteps = 300;
}  // namespace

void TForm1::ShowWriteError(const std::string& path, const std::string& reason) {
  Env.ShowMessage(u"「" + ui::Utf8ToUtf16Lossy(path) + u"」に保存できませんでした。\r" + ui::Utf8ToUtf16Lossy(reason));
}

void TForm1::ShowKeptAside(const std::string& path, const std::string& keptAs) {
  Env.ShowMessage(u"「" + ui::Utf8ToUtf16Lossy(path) + u"」を読み込めなかったため、\r「" + ui::Utf8ToUtf16Lossy(keptAs) +
                  u"」として残しました。");
}

std::optional<ui::FileLock> TForm1::TakeSaveLock() {
  const std::string record = UserFilePath(app::files::Record);
  // Every write begins here, so this is where a game without a folder of the player's
  // says that it cannot save.
  if (!HasUserFolder()) {
    ShowWriteError(record, std::string(kNoHomeFolder));
    return std::nullopt;
  }
  ui::FileLock lock = ui::FileLock::Take(UserFilePath(app::files::SaveLock), kSaveLockWaitSteps);
  if (lock.GetState() == ui::FileLock::State::Busy) {
    ShowWriteError(record, "another game is saving into the same folder");
    return std::nullopt;
  }
  // A folder where no lock can be made is one where nothing can be written: the writes
  // themselves fail and say so.
  return lock;
}

std::optional<std::string> TForm1::RecordOnDisk() const {
  const std::string path = UserFilePath(app::files::Record);
  if (RecordUnreadable || !ui::FileExists(path)) return std::nullopt;
  return ui::ReadFileHead(path, save::kSaveRecSize);
}

void TForm1::MergeBestScores(const std::optional<std::string>& onDisk) {
  if (!onDisk) return;
  const auto merged = save::MergeBestScores(
      {HighScore[0], HighScore[1]}, std::span(reinterpret_cast<const std::uint8_t*>(onDisk->data()), onDisk->size()));
  HighScore[0] = merged[0];
  HighScore[1] = merged[1];
  SaveRec.HighScore = merged;
  ShowHighScore();
}

bool TForm1::ReplaceRecordFile() {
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

bool TForm1::WriteRecordFile() {
  const auto lock = TakeSaveLock();
  if (!lock) return false;
  MergeBestScores(RecordOnDisk());
  return ReplaceRecordFile();
}

bool TForm1::WriteSavedQuestion(const std::optional<std::string>& onDisk) {
  ui::IniFile file(UserFilePath(app::files::TuikaIni));
  std::string error;
  auto ini = file.Load(&error);
  if (!ini) {
    ShowWriteError(file.FileName(), error);
    return false;
  }
  // The record still on disk keeps its own question until the new record replaces it.
  std::optional<std::string> keepFor;
  if (onDisk) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(onDisk->data()), onDisk->size());
    const save::TSaveRec rec = save::UnpackSaveRec(bytes);
    if (rec.Stage >= 1 && rec.QNo >= 150 && rec.QuestionActive != 0) keepFor = save::RecordStamp(bytes);
  }
  const auto image = save::PackSaveRec(SaveRec);
  // The question in play as the player sees it, whatever the added-questions file says
  // today.
  save::PutSavedQuestion(*ini, {CurJukugo, LblImi.Caption(), LblYomi.Caption()}, save::RecordStamp(image), keepFor);
  if (!file.Store(*ini, &error)) {
    ShowWriteError(file.FileName(), error);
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

  const auto lock = TakeSaveLock();
  if (!lock) return false;
  const std::optional<std::string> onDisk = RecordOnDisk();
  MergeBestScores(onDisk);
  // The question first: a failure here leaves the old record, and so the old saved game,
  // whole.
  if (QNo >= 150 && QuestionActive && !WriteSavedQuestion(onDisk)) return false;
  if (!ReplaceRecordFile()) return false;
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

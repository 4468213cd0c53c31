// Saving: the Save command, the close question and the save itself. Every write replaces
// its file whole (see WriteFileAtomically), so a crash or a full disk never leaves a
// torn file behind; a save holds the folder's save lock across its read-merge-write and
// nothing else (never across a box), writes the added question in play before the
// record, and never lowers a best score another game wrote.
#include <algorithm>
#include <iostream>
#include <span>
#include <utility>

#include "app/data_files.h"
#include "app/form1.h"
#include "save/saved_question.h"
#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"
#include "ui/utf8.h"

namespace {
// A record's bytes as the record functions take them.
std::span<const std::uint8_t> BytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
constexpr char16_t kSaveQuestion[] = u"ゲームを保存しますか？\r以前のデータは破棄されます。";
}  // namespace

void TForm1::ShowWriteError(const std::string& path, const std::string& reason) {
  if (QuietWriteErrors) {
    std::cerr << "jukugo-rakka: cannot write " << path << ": " << reason << "\n";
    return;
  }
  ++WriteErrorsTold;
  Tell(u"「" + ui::Utf8ToUtf16Lossy(path) + u"」に保存できませんでした。\r" + ui::Utf8ToUtf16Lossy(reason) + u"。");
}

void TForm1::ShowKeptAside(const std::string& path, const std::string& keptAs) {
  Tell(u"「" + ui::Utf8ToUtf16Lossy(path) + u"」を読み込めなかったため、上書きせずに\r「" +
       ui::Utf8ToUtf16Lossy(keptAs) + u"」という名前に変えて残しました。");
}

void TForm1::Tell(std::u16string text) {
  if (EndingWithoutWindow) {
    std::cerr << "jukugo-rakka: " << ui::Utf16ToUtf8(text) << "\n";
    return;
  }
  // The other game's save must never wait for this player to read a box.
  if (SaveLockHeld) {
    BoxesAfterLock.push_back(std::move(text));
    return;
  }
  Env.ShowMessage(text);
}

bool TForm1::UnderSaveLock(int waitSteps, bool tellBusy, const std::function<bool()>& write, bool tellFailures) {
  const std::string record = UserFilePath(app::files::Record);
  bool written = false;
  // Every write begins here, so this is where a game without a folder of the player's
  // says that it cannot save.
  const bool wasQuiet = std::exchange(QuietWriteErrors, !tellFailures);
  if (!HasUserFolder()) {
    ShowWriteError(record, std::string(kNoHomeFolder));
    QuietWriteErrors = wasQuiet;
    return false;
  }
  {
    const ui::FileLock lock = ui::FileLock::Take(UserFilePath(app::files::SaveLock), waitSteps);
    if (lock.GetState() == ui::FileLock::State::Busy) {
      if (tellBusy) ShowWriteError(record, std::string(ui::FileLock::kBusyReason));
      QuietWriteErrors = wasQuiet;
      return false;
    }
    // A folder where no lock can be made is one where nothing can be written: the writes
    // themselves fail and say so.
    SaveLockHeld = true;
    written = write();
    SaveLockHeld = false;
  }
  QuietWriteErrors = wasQuiet;
  for (std::u16string& box : std::exchange(BoxesAfterLock, {})) Tell(std::move(box));
  return written;
}

std::optional<std::string> TForm1::RecordOnDisk() const {
  const std::string path = UserFilePath(app::files::Record);
  if (RecordUnreadable || !ui::FileExists(path)) return std::nullopt;
  return ui::ReadFileHead(path, save::kSaveRecSize);
}

void TForm1::MergeBestScores(const std::optional<std::string>& onDisk) {
  if (!onDisk) return;
  const auto merged = save::MergeBestScores(
      {HighScore[0], HighScore[1]}, BytesOf(*onDisk));
  // The values only: the best-score label shows them when the game next refreshes it.
  HighScore[0] = merged[0];
  HighScore[1] = merged[1];
  SaveRec.HighScore = merged;
}

bool TForm1::ReplaceRecordFile() { return ReplaceRecordFileWith(SaveRec); }

bool TForm1::ReplaceRecordFileWith(const save::TSaveRec& rec) {
  const std::string path = UserFilePath(app::files::Record);
  const auto image = save::PackSaveRec(rec);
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

namespace {

// The stamp of the record as it is on disk, or nothing when there is none.
std::optional<std::string> StampOf(const std::optional<std::string>& onDisk) {
  if (!onDisk) return std::nullopt;
  return save::RecordStamp(BytesOf(*onDisk));
}

}  // namespace

void TForm1::WriteGameClearRecord() {
  // What the game clear writes, kept apart from SaveRec (which a later save fills with
  // the game then in play), with the record it replaces.
  GameClearWaiting = WaitingRecord{SaveRec, StampOf(RecordOnDisk())};
  if (!WriteWaitingRecord(kGameClearLockWaitSteps, false)) {
    std::cerr << "jukugo-rakka: the best scores are not written yet; they are written at the next save or at the "
                 "close\n";
  }
}

bool TForm1::WriteWaitingRecord(int waitSteps, bool atClose) {
  if (!GameClearWaiting) return true;
  if (WritingWaitingRecord) return false;  // its box is open; a timer came meanwhile
  // The game's own study writer may hold the folder's lock this moment: its change ends
  // first, so that a lock found busy is another game's. A writer that is itself waiting for
  // another game is not waited for: the clear waits, as it would for that game.
  if (!atClose && !Study.SettleWithin(kGameClearWriterWait)) return false;
  if (atClose) Study.Settle();
  const bool tell = atClose || !GameClearWaiting->Told;
  const int toldBefore = WriteErrorsTold;
  WritingWaitingRecord = true;
  const bool written = UnderSaveLock(waitSteps, atClose, [this] {
    const std::optional<std::string> onDisk = RecordOnDisk();
    save::TSaveRec image = GameClearWaiting->Image;
    // Another game has saved since the clear: its game stays, and only the best scores
    // rise, as the clear written first and that save written after would have left them.
    // Its stamps in the INI file leave the best scores out, and so still name its game.
    if (onDisk && StampOf(onDisk) != GameClearWaiting->Over) image = save::UnpackSaveRec(BytesOf(*onDisk));
    if (onDisk) image.HighScore = save::MergeBestScores(GameClearWaiting->Image.HighScore, BytesOf(*onDisk));
    for (int level = 0; level < 2; ++level) HighScore[level] = std::max(HighScore[level], image.HighScore[level]);
    return ReplaceRecordFileWith(image);
  }, tell);
  WritingWaitingRecord = false;
  if (!GameClearWaiting) return true;
  if (written) {
    GameClearWaiting.reset();
  } else if (WriteErrorsTold != toldBefore) {
    GameClearWaiting->Told = true;
  }
  return written;
}

bool TForm1::WriteSavedQuestion(const std::optional<std::string>& onDisk, bool withQuestion, std::string* markLost) {
  ui::IniFile file(UserFilePath(app::files::TuikaIni));
  std::string error;
  auto ini = file.Load(&error);
  if (!ini) {
    // Without an added question in play the file holds no part of the game: the game is
    // saved all the same, and only a review mark is lost.
    if (!withQuestion) {
      if (ReviewItem.Checked) *markLost = error;
      return true;
    }
    ShowWriteError(file.FileName(), error);
    return false;
  }
  const auto image = save::PackSaveRec(SaveRec);
  const std::string stamp = save::RecordStamp(image);
  if (withQuestion) {
    // The record still on disk keeps its own question until the new record replaces it.
    std::optional<save::RecordStamps> keepFor;
    if (onDisk) {
      const std::span bytes = BytesOf(*onDisk);
      const save::TSaveRec rec = save::UnpackSaveRec(bytes);
      if (rec.Stage >= 1 && rec.QNo >= 150 && rec.QuestionActive != 0) keepFor = save::StampsOf(bytes);
    }
    // The question in play as the player sees it, whatever the added-questions file says
    // today.
    save::PutSavedQuestion(*ini, {CurJukugo, LblImi.Caption(), LblYomi.Caption()}, stamp, keepFor);
  }
  const bool marked = PutReviewMark(*ini, stamp);
  if (!withQuestion && !marked) return true;
  if (!file.Store(*ini, &error)) {
    if (!withQuestion) {
      if (ReviewItem.Checked) *markLost = error;
      return true;
    }
    ShowWriteError(file.FileName(), error);
    return false;
  }
  return true;
}

void TForm1::ForgetPreviousQuestion() {
  // The record that the kept question guarded has been replaced: the section has done
  // its work. A failure leaves it for the next save; nothing is lost by it.
  ui::IniFile file(UserFilePath(app::files::TuikaIni));
  auto ini = file.Load(nullptr);
  if (!ini || !ini->RemoveSection(save::kPreviousQuestionSection)) return;
  std::string error;
  if (!file.Store(*ini, &error)) std::cerr << "jukugo-rakka: " << file.FileName() << ": " << error << "\n";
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

  std::string markLost;
  const bool written = UnderSaveLock(kSaveLockWaitSteps, true, [&] {
    // A record behind a link that cannot be written through (into a folder not there right
    // now) fails the save before the INI file changes: its question and mark stay the
    // record's, whose file is still there to come back.
    std::string linkTrouble;
    if (!ui::WriteTarget(UserFilePath(app::files::Record), &linkTrouble)) {
      ShowWriteError(UserFilePath(app::files::Record), linkTrouble);
      return false;
    }
    const std::optional<std::string> onDisk = RecordOnDisk();
    MergeBestScores(onDisk);
    const bool withQuestion = QNo >= 150 && QuestionActive;
    // The question first: a failure here leaves the old record, and so the old saved
    // game, whole.
    if (!WriteSavedQuestion(onDisk, withQuestion, &markLost)) return false;
    if (!ReplaceRecordFile()) return false;
    ForgetPreviousQuestion();
    return true;
  });
  if (!written) return false;
  // The image held the best scores of a game clear not yet written, and the record it
  // would have replaced is gone.
  GameClearWaiting.reset();
  Tell(u"保存しました。");
  if (!markLost.empty()) {
    const std::string ini = UserFilePath(app::files::TuikaIni);
    std::cerr << "jukugo-rakka: the review mark of the saved game could not be written to " << ini << ": " << markLost
              << "\n";
    Tell(u"ゲームは保存しましたが、復習の印は「" + ui::Utf8ToUtf16Lossy(ini) + u"」に保存できませんでした。\r" +
         ui::Utf8ToUtf16Lossy(markLost) + u"。\r続きから始めるときは、ゲームメニューの復習にチェックを付けてください。");
  }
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
  if (Env.MessageDlg(kSaveQuestion, ui::MsgButtons::YesNoCancel, ui::MsgDefault::Yes) == ui::ModalResult::Yes) SaveGame();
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
  const ui::ModalResult answer = Env.MessageDlg(kSaveQuestion, ui::MsgButtons::YesNoCancel, ui::MsgDefault::Yes);
  if (answer == ui::ModalResult::No) return;
  // Yes closes after the save; a save that failed keeps the window open, as Cancel does.
  if (answer == ui::ModalResult::Yes && SaveGame()) return;
  CanClose = false;
  if (QuestionActive) {
    Timer1.SetEnabled(true);
    Timer2.SetEnabled(true);
  }
}

void TForm1::FormClose() {
  WriteWaitingRecord(kSaveLockWaitSteps, true);
  WriteStudyAtClose();
}

void TForm1::FinishWritesAtExit() {
  EndingWithoutWindow = true;
  WriteWaitingRecord(kSaveLockWaitSteps, true);
  WriteStudyAtClose();
}

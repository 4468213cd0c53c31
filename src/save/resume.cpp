// Resuming at the title: the question, and the restore of the saved game into the live
// state. The continuation is the first left click's (see the player input), which takes
// a saved added question from the INI file.
#include <iostream>

#include "app/data_files.h"
#include "app/form1.h"
#include "save/record_check.h"
#include "save/saved_question.h"
#include "ui/ini_file.h"

void TForm1::ResumeQuestion() {
  if (!save::IsResumable(SaveRec)) {
    // Not a game this program could have saved: start anew and leave the file alone.
    NewGameSetup();
    return;
  }
  if (Env.MessageDlg(u"前回の続きからゲームを始めますか？", ui::MsgButtons::YesNo, ui::MsgDefault::Yes) == ui::ModalResult::Yes) {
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
  RestoreReviewMark();
}

// The text that belongs to the record read. A file that cannot be read counts as missing,
// and so does one whose text belongs to other saves only: the three keys' defaults then.
void TForm1::ReadSavedAddedQuestion() {
  const ui::IniFile file(UserFilePath(app::files::TuikaIni));
  const ui::IniText ini = HasUserFolder() ? file.Load(nullptr).value_or(ui::IniText()) : ui::IniText();
  std::optional<std::string_view> section = save::kQuestionSection;
  if (RecordStampAtStart) section = save::SectionOfRecord(ini, *RecordStampAtStart);
  if (!section) {
    std::cerr << "jukugo-rakka: " << file.FileName() << " holds the question of another saved game; "
              << "this one goes on without its text\n";
  }
  auto read = [&](std::string_view key, std::u16string_view missing) {
    auto value = section ? ini.Read(*section, key) : std::nullopt;
    return value ? *value : std::u16string(missing);
  };
  SavedTextsMissing = !section || !ini.Read(*section, "Jukugo");
  CurJukugo = read("Jukugo", u"熟語落下");
  LblImi.SetCaption(read("Imi", u""));
  LblYomi.SetCaption(read("Yomi", u"じゅくごらっか"));
}

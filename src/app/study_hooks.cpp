// The main window's side of what the game adds for learners: one call per game event into
// the study room, the review question, the review mark of a saved game, the three menu
// items with their windows, and telling the player what the study files could not take.
// Play never waits on the files: they are written beside the game's thread, and a write
// that fails shows nothing until the game waits for the player anyway.
#include <functional>
#include <iostream>
#include <unordered_map>

#include "app/data_files.h"
#include "app/form1.h"
#include "bank/builtin_idioms.h"
#include "study/notebook_window.h"
#include "study/progress_window.h"
#include "ui/file_io.h"
#include "ui/text.h"
#include "ui/utf8.h"

void TForm1::PrepareStudy() {
  const study::Study::Paths paths{UserFilePath(app::files::MissedIdioms), UserFilePath(app::files::ProgressRecord),
                                  UserFilePath(app::files::DayLog), UserFilePath(app::files::SaveLock),
                                  UserFilePath(app::files::Settings)};
  if (HasUserFolder()) {
    for (const std::string& path : {paths.Notebook, paths.Record, paths.DayLog, paths.Settings}) {
      ui::RemoveStaleTemporaries(path);
    }
    Study.SetPaths(paths);
  } else {
    Study.SetNoPlace(paths, std::string(kNoHomeFolder));
  }
  // 復習 and 辞書の四字熟語 as the player left them; unchecked for a new player, and for a
  // file that cannot be read (told at the first pause). The pack is looked for, not read.
  Pack.SetPath(DataPath(app::files::DictionaryPack));
  const study::SettingValues settings = Study.ReadSettings();
  ReviewItem.Checked = settings.Review;
  DictionaryItem.Checked = settings.Dictionary && Pack.Exists();
  // A due idiom found neither in the pool nor in the notebook: the pack's texts, read then.
  Study.SetLastTexts([this](std::u16string_view jukugo) -> std::optional<study::ReviewQuestion> {
    const auto k = Pack.Find(jukugo);
    if (!k) return std::nullopt;
    const bank::AddedQuestions& pack = *Pack.Entries();
    return study::ReviewQuestion{std::u16string(pack.Jukugo[*k]), std::u16string(pack.Imi[*k]),
                                 std::u16string(pack.Yomi[*k])};
  });
}

void TForm1::StudyVerdict(bool right) {
  // A resumed question whose texts were lost shows a stand-in, which is nothing to learn.
  if (SavedTextsMissing) return;
  const auto line = Study.Hold(
      {CurJukugo, LblImi.Caption(), LblYomi.Caption(), right ? study::Answer::Right : study::Answer::Wrong}, Env.Today());
  StudyWriteTimer.SetEnabled(true);
  if (!ReviewLineAsked) return;
  ReviewLineAsked = false;
  if (!line) {
    LblReviewLine.Visible = false;
    return;
  }
  LblReviewLine.SetCaption(line->Words);
  LblReviewLine.Left = (ClientWidth - LblReviewLine.Width) / 2;
  ReviewLineEndHeld = line->Ends;
}

void TForm1::StudyWriteTimerTimer() {
  StudyWriteTimer.SetEnabled(false);
  // A game clear's best score that could not be written (a link into a folder not there
  // right now) goes in as soon as it can, told only the first time.
  WriteWaitingRecord(kGameClearLockWaitSteps, false);
  Study.StartWriting();
}

namespace {

// The question pool by idiom, as a review question finds its texts: a built-in idiom before
// an added one of the same characters.
class ReviewPool {
 public:
  explicit ReviewPool(const TForm1& f) : f_(f) {
    for (int k = static_cast<int>(f.TuikaJukugo.size()) - 1; k >= 0; --k) {
      QuestionOf[f.TuikaJukugo[k]] = bank::kBuiltinIdiomCount + k;
    }
    for (int i = bank::kBuiltinIdiomCount; i >= 1; --i) QuestionOf[f.Jukugo[i]] = i - 1;
  }
  ReviewPool(const ReviewPool&) = delete;
  ReviewPool& operator=(const ReviewPool&) = delete;
  std::function<std::optional<study::ReviewQuestion>(std::u16string_view)> Texts() const {
    return [this](std::u16string_view jukugo) { return TextsOf(jukugo); };
  }
  std::unordered_map<std::u16string_view, int> QuestionOf;

 private:
  std::optional<study::ReviewQuestion> TextsOf(std::u16string_view jukugo) const {
    const auto it = QuestionOf.find(jukugo);
    if (it == QuestionOf.end()) return std::nullopt;
    const int q = it->second;
    if (q < bank::kBuiltinIdiomCount) return study::ReviewQuestion{f_.Jukugo[q + 1], f_.Imi[q + 1], f_.Yomi[q + 1]};
    const std::size_t k = q - bank::kBuiltinIdiomCount;
    return study::ReviewQuestion{std::u16string(f_.TuikaJukugo[k]), std::u16string(f_.TuikaImi[k]),
                                 std::u16string(f_.TuikaYomi[k])};
  }
  const TForm1& f_;
};

}  // namespace

void TForm1::RefreshReviewCount() {
  const ReviewPool pool(*this);
  const std::size_t due = Study.DueCount(Env.Today(), pool.Texts());
  const std::u16string count = ui::IntToStr(static_cast<long long>(due)) + u"語";
  ReviewItem.Caption = std::u16string(kReviewCaption) + u"　今日 " + count;
  LblReviewToday.SetCaption(u"今日の復習 " + count);
  LblReviewToday.Left = (ClientWidth - LblReviewToday.Width) / 2;
  LblReviewToday.Visible = TitleShowsReviewCount && ReviewItem.Checked && due > 0;
}

bool TForm1::PickReviewQuestion() {
  // Play starts: the title's line of today's reviews has done its work.
  TitleShowsReviewCount = false;
  LblReviewToday.Visible = false;
  if (!ReviewItem.Checked) return false;
  const ReviewPool p(*this);
  const auto& pool = p.QuestionOf;
  const auto picked = Study.PickReview(Env.Today(), p.Texts(), [this](int n) { return Env.Random(n); });
  ShowReviewLine(picked ? picked->Place : std::nullopt);
  if (!picked) return false;
  const study::ReviewQuestion* question = &picked->Question;
  // An idiom not in the pool is asked as an added question past the pool's end, and past
  // the pack's should it join: a save keeps its texts in the INI file, as it keeps every
  // added question's.
  const auto it = pool.find(question->Jukugo);
  const bank::AddedQuestions* pack = Pack.Entries();
  const std::size_t packCount = pack ? pack->Jukugo.size() : 0;
  QNo = it != pool.end() ? it->second
                         : bank::kBuiltinIdiomCount + static_cast<int>(std::max<std::size_t>(
                                                          TuikaJukugo.size(), OwnTuikaCount + packCount));
  CurJukugo = question->Jukugo;
  LblImi.SetCaption(question->Imi);
  LblYomi.SetCaption(question->Yomi);
  SavedTextsMissing = false;
  return true;
}

void TForm1::ShowReviewLine(const std::optional<study::ReviewPlace>& place) {
  ReviewLineAsked = place.has_value();
  if (place) {
    LblReviewLine.SetCaption(study::TodaysReviews::PlaceWords(*place));
    LblReviewLine.Left = (ClientWidth - LblReviewLine.Width) / 2;
    LblReviewLine.Visible = true;
  } else if (!ReviewLineEndHeld) {
    LblReviewLine.Visible = false;
  }
  ReviewLineEndHeld = false;
}

void TForm1::HideReviewLine() {
  LblReviewLine.Visible = false;
  ReviewLineAsked = ReviewLineEndHeld = false;
}

bool TForm1::PutReviewMark(ui::IniText& ini, const std::string& stamp) const {
  if (!ReviewItem.Checked) return ini.RemoveSection(study::kReviewSection);
  const std::u16string wide(stamp.begin(), stamp.end());
  if (ini.Read(study::kReviewSection, study::kReviewRecordKey) == wide) return false;
  ini.Write(study::kReviewSection, study::kReviewRecordKey, wide);
  return true;
}

void TForm1::RestoreReviewMark() {
  if (!RecordStampAtStart || !HasUserFolder()) return;
  const auto ini = ui::IniFile(UserFilePath(app::files::TuikaIni)).Load(nullptr);
  const auto mark = ini ? ini->Read(study::kReviewSection, study::kReviewRecordKey) : std::nullopt;
  // The game was saved while reviewing: it goes on reviewing, as if the player had checked
  // 復習 again. A game saved without the mark leaves the player's setting as it is.
  if (!mark || !RecordStampAtStart->Names(*mark) || ReviewItem.Checked) return;
  ReviewItem.Checked = true;
  Study.Choose(study::Setting::Review, true);
}

void TForm1::TellFileTrouble(const study::FileTrouble& t) {
  switch (t.What) {
    case study::FileTrouble::Kind::NotWritten:
      ShowWriteError(t.Path, t.Detail);
      break;
    case study::FileTrouble::Kind::Unreadable:
      ShowKeptAside(t.Path, t.Detail);
      break;
    case study::FileTrouble::Kind::Misshapen:
      Tell(u"「" + ui::Utf8ToUtf16Lossy(t.Path) + u"」に、読み込めない部分か、3行ひと組の並びに合わない行がありました。\r" +
           u"元のファイルは「" + ui::Utf8ToUtf16Lossy(t.Detail) + u"」という名前に変えて残し、\r" +
           u"読み込めた熟語だけで新しく書き直しました。");
      break;
    case study::FileTrouble::Kind::LeftAlone:
      std::cerr << "jukugo-rakka: cannot read " << t.Path << "; it is left as it is and not written\n";
      Tell(u"「" + ui::Utf8ToUtf16Lossy(t.Path) + u"」を読み込めないため、上書きせずにそのまま残しています。\r" +
           (t.Path == UserFilePath(app::files::Settings)
                ? u"「復習」は、チェックを付けていない状態から始めます。ファイルを直すか別の場所へ移すと、次に選んだときから覚えておきます。"
                : u"ファイルを直すか別の場所へ移すと、次の答えから記録を続けます。"));
      break;
  }
}

void TForm1::TellStudyTroubles() {
  // The game waits for the player here: a verdict not yet being written is written now,
  // so that what it could not do is told with the rest.
  if (StudyWriteTimer.Enabled()) StudyWriteTimerTimer();
  std::vector<study::FileTrouble> troubles = Study.TakeTroubles();
  for (std::size_t k = 0; k < troubles.size(); ++k) {
    study::FileTrouble& t = troubles[k];
    if (t.What != study::FileTrouble::Kind::NotWritten) {
      TellFileTrouble(t);
      continue;
    }
    // Files that fail for one reason (a full disk, no home folder) are named in one box.
    std::cerr << "jukugo-rakka: cannot write " << t.Path << ": " << t.Detail << "\n";
    for (std::size_t j = k + 1; j < troubles.size();) {
      if (troubles[j].What != t.What || troubles[j].Detail != t.Detail) {
        ++j;
        continue;
      }
      std::cerr << "jukugo-rakka: cannot write " << troubles[j].Path << ": " << t.Detail << "\n";
      t.Path += "」と「" + troubles[j].Path;
      troubles.erase(troubles.begin() + static_cast<std::ptrdiff_t>(j));
    }
    TellFileTrouble(t);
  }
}

void TForm1::EnableStudyItems(bool on) {
  MissedIdiomsItem.Enabled = on;
  ReviewItem.Enabled = on;
  ProgressItem.Enabled = on;
  DictionaryItem.Enabled = on && Pack.Exists();
}

void TForm1::MissedIdiomsClick() {
  Study.WriteWaiting();
  TellStudyTroubles();
  study::MissedIdiomsWindow window(Study, Env, [this] { TellStudyTroubles(); });
  if (ShowMissedIdiomsWindow) ShowMissedIdiomsWindow(window);
}

void TForm1::ReviewItemClick() {
  ReviewItem.Checked = !ReviewItem.Checked;
  Study.Choose(study::Setting::Review, ReviewItem.Checked);
  if (!ReviewItem.Checked) HideReviewLine();
  RefreshReviewCount();
}

void TForm1::ProgressItemClick() {
  Study.WriteWaiting();
  TellStudyTroubles();
  study::ProgressWindow window(Study, Env.Today(), Env.HomeFolder());
  const ReviewPool pool(*this);
  window.SetReviews({Study.DueCount(Env.Today(), pool.Texts()), ReviewItem.Checked, [this] {
                       if (!ReviewItem.Checked) ReviewItemClick();
                     }});
  if (ShowProgressWindow) ShowProgressWindow(window);
}

void TForm1::WriteStudyAtClose() {
  if (Study.WriteWaiting()) {
    // A notebook the last note kept aside is told before the game goes.
    TellStudyTroubles();
    return;
  }
  // Told whether or not a pause told it before: what waits ends with the game.
  for (const study::FileTrouble& t : Study.TakeTroubles()) {
    if (t.What != study::FileTrouble::Kind::NotWritten) TellFileTrouble(t);
  }
  auto lost = [this](std::size_t n, std::u16string_view unit, std::u16string_view what, const char* english,
                     const std::string& path, const std::string& reason) {
    if (n == 0) return;
    std::cerr << "jukugo-rakka: " << n << " " << english << " could not be written to " << path << ": " << reason << "\n";
    const std::u16string count = ui::IntToStr(static_cast<long long>(n)) + std::u16string(unit);
    Tell(std::u16string(what) + count + u"を「" + ui::Utf8ToUtf16Lossy(path) + u"」に保存できませんでした。\r" +
         ui::Utf8ToUtf16Lossy(reason) + u"。\rこの" + count + u"は書きとめられないまま、ゲームを終了します。");
  };
  const study::MissedIdiomsNotebook& notebook = Study.Notebook();
  lost(notebook.WaitingCount(), u"語", u"まちがえた熟語", "missed idioms", notebook.Path(), notebook.LastFailure());
  lost(notebook.ForgettingCount(), u"語分", u"「覚えた」の印", "learned marks", notebook.Path(), notebook.LastFailure());
  const study::ProgressRecord& record = Study.Record();
  const study::ProgressRecord::Waiting waiting = record.WaitingCounts();
  lost(waiting.Answers, u"回分", u"答え", "answers", record.Path(), record.RecordFailure());
  lost(waiting.Learned, u"語分", u"「覚えた」の印", "learned marks", record.Path(), record.RecordFailure());
  const std::string& dayLogReason = record.DayLogFailure().empty() ? record.RecordFailure() : record.DayLogFailure();
  lost(waiting.DayLogOnly, u"回分", u"答え", "answers", record.DayLogPath(), dayLogReason);
  const study::SettingsFile& settings = Study.Settings();
  if (settings.WaitingCount() > 0) {
    std::u16string items;
    for (const auto& [which, caption] : {std::pair{study::Setting::Review, u"「復習」"},
                                         std::pair{study::Setting::Dictionary, u"「辞書の四字熟語」"}}) {
      if (settings.Waiting(which)) items += (items.empty() ? u"" : u"と") + std::u16string(caption);
    }
    std::cerr << "jukugo-rakka: the menu's settings could not be written to " << settings.Path() << ": "
              << settings.LastFailure() << "\n";
    Tell(items + u"のチェックを「" + ui::Utf8ToUtf16Lossy(settings.Path()) + u"」に保存できませんでした。\r" +
         ui::Utf8ToUtf16Lossy(settings.LastFailure()) + u"。\r次に起動したときは、前の状態から始めます。");
  }
}

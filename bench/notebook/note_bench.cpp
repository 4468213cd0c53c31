// What noting a miss and counting a verdict cost at the verdict: the frame of a verdict
// with its repaint, with no study files, with the note into a notebook of 150 entries, and
// with a progress record of 10,000 idioms and a day log of a year beside that notebook (the
// files are written beside the game's thread, so the frame pays only for starting the
// change); the whole change until it is on the disk, and its parts. And what the record
// costs at the start of a question when the game reviews: the click that starts one, with
// its repaint, drawn from the pool as ever or picked from that record, and the pick alone.
// And what a large record costs a player who looks at it: each study window opened from
// its menu item until it is on the screen, over a record of 10,000 idioms and a notebook
// of 10,000 entries.
// The files go to a folder on the disk the program runs from (the build folder), not to a
// memory file system, so the flush to the disk is in the figures.
// Usage: notebook_bench [FOLDER] [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <unordered_map>

#include "app/form1.h"
#include "bank/added_questions.h"
#include "qt/game_window.h"
#include "qt/qt_platform.h"
#include "qt/study_windows.h"
#include "study/notebook.h"
#include "study/notebook_window.h"
#include "study/progress_window.h"
#include "study/progress_table.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace {

std::filesystem::path g_folder;

study::MissedIdiom Entry(int k) {
  std::u16string idiom = u"一石二鳥";
  idiom[0] = static_cast<char16_t>(0x4E00 + k);  // a different idiom for each k
  return {idiom, u"一つの行為で二つの利益を得ること", u"いっせきにちょう"};
}

// A notebook file of n entries; the path.
std::string Prepare(int n) {
  const std::string path = (g_folder / "まちがえた熟語.txt").string();
  study::MissedIdiomList list;
  for (int k = n; k > 0; --k) study::NoteMiss(list, Entry(k));
  std::string error;
  if (!ui::WriteFileAtomically(path, study::MissedIdiomsText(list), &error)) throw std::runtime_error(error);
  return path;
}

// The paths of a player's study files, the added questions' and the folder's lock.
struct StudyFiles {
  std::string Record, DayLog, Notebook, Added, Lock;
};

// Characters with one reading each. Idiom k is four of them, so that every idiom differs
// and its reading is its characters' readings one after another.
struct Character {
  char16_t Kanji;
  std::u16string_view Yomi;
};
constexpr Character kCharacters[] = {
    {u'一', u"いち"}, {u'石', u"せき"}, {u'二', u"に"},     {u'鳥', u"ちょう"}, {u'三', u"さん"}, {u'四', u"し"},
    {u'五', u"ご"},   {u'十', u"じゅう"}, {u'百', u"ひゃく"}, {u'千', u"せん"},   {u'万', u"まん"}, {u'心', u"しん"},
    {u'意', u"い"},   {u'気', u"き"},   {u'天', u"てん"},   {u'地', u"ち"},     {u'人', u"じん"}, {u'生', u"せい"},
    {u'死', u"し"},   {u'花', u"か"},   {u'風', u"ふう"},   {u'月', u"げつ"},   {u'山', u"さん"}, {u'水', u"すい"},
    {u'火', u"か"},   {u'金', u"きん"}, {u'木', u"もく"},   {u'日', u"にち"},   {u'本', u"ほん"}, {u'大', u"だい"},
    {u'小', u"しょう"}, {u'中', u"ちゅう"}, {u'自', u"じ"}, {u'画', u"が"},     {u'賛', u"さん"}, {u'東', u"とう"},
    {u'西', u"ざい"}, {u'南', u"なん"}, {u'北', u"ほく"},   {u'古', u"こ"},     {u'今', u"こん"}, {u'無', u"む"},
    {u'我', u"が"},   {u'夢', u"む"},   {u'電', u"でん"},   {u'光', u"こう"},   {u'温', u"おん"}, {u'故', u"こ"},
    {u'知', u"ち"},   {u'新', u"しん"}, {u'起', u"き"},     {u'承', u"しょう"}, {u'転', u"てん"}, {u'結', u"けつ"},
    {u'異', u"い"},   {u'口', u"く"},   {u'同', u"どう"},   {u'音', u"おん"},   {u'前', u"ぜん"}, {u'代', u"だい"},
    {u'未', u"み"},   {u'聞', u"もん"}, {u'言', u"ごん"},   {u'語', u"ご"},
};
constexpr std::uint64_t kCharacterCount = std::size(kCharacters);

// The characters of idiom k (k < kCharacterCount^4), spread over the whole table rather
// than counting up from its first character.
std::array<const Character*, 4> IdiomCharacters(int k) {
  constexpr std::uint64_t all = kCharacterCount * kCharacterCount * kCharacterCount * kCharacterCount;
  // 2654435761 is a prime, and so prime to `all`: one to one.
  std::uint64_t n = (static_cast<std::uint64_t>(k) * 2654435761u + 12345) % all;
  std::array<const Character*, 4> c{};
  for (const Character*& each : c) {
    each = &kCharacters[n % kCharacterCount];
    n /= kCharacterCount;
  }
  return c;
}
std::u16string Idiom(int k) {
  std::u16string idiom;
  for (const Character* c : IdiomCharacters(k)) idiom += c->Kanji;
  return idiom;
}
std::u16string Reading(int k) {
  std::u16string yomi;
  for (const Character* c : IdiomCharacters(k)) yomi += c->Yomi;
  return yomi;
}

// Idiom k's line of the record on `today`, its counts drawn from k.
study::Progress Line(int k, study::Day today) {
  std::mt19937 rng(static_cast<unsigned>(k));
  auto draw = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  study::Progress p;
  p.Jukugo = Idiom(k);
  p.Yomi = Reading(k);
  p.Asked = draw(1, 40);
  if (k % 5 == 0) {
    // In review at some step, reached by right answers since its last miss, and due the
    // step's days after its last verdict: most are due by today, some later.
    p.Step = draw(study::kFirstStep, study::kLastStep);
    p.Run = p.Step - study::kFirstStep;
    p.Wrong = draw(1, std::max(1, p.Asked / 2));
    p.Asked = std::max(p.Asked, p.Wrong + p.Run);
    p.Last = today - std::chrono::days{draw(0, 20)};
    const int waited = p.Step == study::kFirstStep ? 0 : *study::kReviewSteps[p.Step - study::kFirstStep - 1].DaysToNext;
    p.Due = *p.Last + std::chrono::days{waited};
  } else {
    if (k % 5 == 1) {
      // Learned: right at every step since its last miss.
      p.Wrong = draw(1, std::max(1, p.Asked / 3));
      p.Asked = std::max(p.Asked, p.Wrong + study::kLastStep);
      p.Run = draw(study::kLastStep, p.Asked - p.Wrong);
    } else {
      p.Run = p.Asked;  // never missed
    }
    p.Last = today - std::chrono::days{draw(0, 364)};
  }
  p.Right = p.Asked - p.Wrong;
  return p;
}

// CPU time of the whole process, every thread, in ms.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::string error;
  if (!ui::WriteFileAtomically(path, bytes, &error)) throw std::runtime_error(error);
}

// The record's text, as the game writes it.
std::string RecordText(int idioms, study::Day today) {
  study::ProgressTable record;
  for (int k = 0; k < idioms; ++k) record.Add(Line(k, today));
  return record.Text();
}

// A player's study files after a long time of play: a progress record of `idioms` idioms
// (one in five in review, one in five learned, the rest never missed), a day log of a year
// up to yesterday, a notebook of 150 entries, and an added-questions file holding every
// idiom of the record, so that the question pool has them all.
StudyFiles PrepareStudy(int idioms, study::Day today) {
  StudyFiles f{(g_folder / "学習記録.tsv").string(), (g_folder / "日ごとの記録.tsv").string(), Prepare(150),
               (g_folder / "追加問題.txt").string(), (g_folder / ".record1.dat.jukugo-lock").string()};
  WriteFile(f.Record, RecordText(idioms, today));
  study::DayLog days;
  std::mt19937 rng(365);
  auto draw = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int d = 365; d >= 1; --d) days.Add({today - std::chrono::days{d}, draw(0, 150), draw(0, 50)});
  WriteFile(f.DayLog, days.Text());
  std::u16string added;
  for (int i = 0; i < 15; ++i) added += u"説明の行\n";
  for (int k = 0; k < idioms; ++k) added += Idiom(k) + u"\n「" + Idiom(k) + u"」の意味を説明する二十文字ほどの文\n" + Reading(k) + u"\n";
  WriteFile(f.Added, ui::Utf16ToUtf8(added));
  return f;
}

// The real window rendered offscreen, past its title screen.
struct OffscreenGame {
  qtfront::QtPlatform platform;
  TForm1 form{platform};
  qtfront::GameWindow window{form};
  QImage target{form.ClientWidth, form.ClientHeight, QImage::Format_ARGB32_Premultiplied};

  OffscreenGame() {
    platform.Attach(&window, window.Area(), [this] { window.Sync(true); });
    form.FormCreate();
    form.FormShow();
    while (form.TitleMode) form.Timer1.Tick();
  }
  void Paint() {
    window.Sync();
    window.Area()->render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  // The falling block at board level, well left of the board and of every resting block:
  // the next frame gives the verdict, a miss.
  void AimOffTheBoard() {
    for (int i = 0; i < 4; ++i) {
      if (form.Tofu[i].Slot != -1) continue;
      form.TofuImg[i]->Left = form.ImgIta.Left - 60;
      form.TofuImg[i]->Top = form.ImgIta.Top - 5;
    }
  }
  // The question in play, if any, ends with its block beside the board.
  void EndQuestionOffTheBoard() {
    if (!form.QuestionActive) return;
    AimOffTheBoard();
    form.Timer1.Tick();
    Paint();
  }
  // The player's added questions, as start-up loads them.
  void LoadAdded(const std::string& path) {
    auto added = bank::ReadAddedQuestionsFile(path);
    if (!added) throw std::runtime_error("cannot read " + path);
    form.TuikaCount = static_cast<int>(added->Jukugo.size());
    form.TuikaJukugo = std::move(added->Jukugo);
    form.TuikaImi = std::move(added->Imi);
    form.TuikaYomi = std::move(added->Yomi);
    form.TuikaUsed.assign(form.TuikaCount, false);
    form.TuikaUsedCount = 0;
  }
};

// The frame in which a block comes down beside the board, and its repaint, in the real
// window rendered offscreen: 0 without study files (their folder is missing, so the change
// fails at once), 1 with the note written into a notebook of 150 entries (the record and
// the day log start empty), 2 with that notebook, a record of 10,000 idioms and a day log
// of 365 days.
void VerdictFrame(benchmark::State& state) {
  OffscreenGame game;
  TForm1& form = game.form;
  if (state.range(0) == 2) {
    const StudyFiles f = PrepareStudy(10'000, game.platform.Today());
    form.Study.SetPaths({f.Notebook, f.Record, f.DayLog, {}, {}});
  } else {
    const std::string notebook =
        state.range(0) ? Prepare(150) : (g_folder / "missing" / "まちがえた熟語.txt").string();
    form.Study.SetPaths({notebook, notebook + ".record.tsv", notebook + ".days.tsv", {}, {}});
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Verdicts come seconds apart in play: the last change is on the disk by the next one.
    form.StudyWriteTimer.Tick();
    form.Study.Settle();
    form.MouseDown(ui::MouseButton::Left, 400, 250);
    game.AimOffTheBoard();
    game.Paint();
    state.ResumeTiming();
    form.Timer1.Tick();
    game.Paint();
  }
  if (form.Timer1.Enabled()) state.SkipWithError("no verdict in the frame");
  form.StudyWriteTimer.Tick();
  form.Study.Settle();
  if (state.range(0) && !form.Study.TakeTroubles().empty()) state.SkipWithError("a change was not written");
}
BENCHMARK(VerdictFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The click that starts a question, and its repaint, with the 10,000 idioms of the record
// in the question pool as added questions: 0 drawn from the pool as ever (復習 unchecked),
// 1 a review question picked from the record, 2,000 idioms in review, the last verdict's
// change long on the disk, 2 the same with the click coming before that change has started
// (a player who clicks on at once, within the verdict's write delay).
void QuestionStart(benchmark::State& state) {
  OffscreenGame game;
  TForm1& form = game.form;
  const StudyFiles f = PrepareStudy(10'000, game.platform.Today());
  game.LoadAdded(f.Added);
  form.Study.SetPaths({f.Notebook, f.Record, f.DayLog, f.Lock, {}});
  form.ReviewItem.Checked = state.range(0) > 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.EndQuestionOffTheBoard();
    if (state.range(0) != 2) {
      form.StudyWriteTimer.Tick();
      form.Study.Settle();
    }
    state.ResumeTiming();
    form.MouseDown(ui::MouseButton::Left, 400, 250);
    game.Paint();
  }
  if (!form.QuestionActive) state.SkipWithError("no question started");
  form.StudyWriteTimer.Tick();
  form.Study.Settle();
  if (!form.Study.TakeTroubles().empty()) state.SkipWithError("a change was not written");
}
BENCHMARK(QuestionStart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The click that starts a question, and its repaint, with the build's dictionary pack:
// 0 辞書の四字熟語 unchecked (the 150 built-in idioms, the pack never read), 1 checked, its
// idioms in the pool already, 2 the first click after the player checked it: the pack
// read and joined. The study files' folder is missing, so their changes fail at once.
void PackQuestionStart(benchmark::State& state) {
  OffscreenGame game;
  TForm1& form = game.form;
  const std::string pack = (g_folder.parent_path() / "data" / "辞書の四字熟語.txt").string();  // the build's
  const std::string notebook = (g_folder / "missing" / "まちがえた熟語.txt").string();
  form.Study.SetPaths({notebook, notebook + ".record.tsv", notebook + ".days.tsv", {}, {}});
  form.Pack.SetPath(pack);
  if (!form.Pack.Exists()) {
    state.SkipWithError("this build made no dictionary pack");
    return;
  }
  form.DictionaryItem.Checked = state.range(0) > 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.EndQuestionOffTheBoard();
    form.StudyWriteTimer.Tick();
    form.Study.Settle();
    if (state.range(0) == 2) {  // unchecked and left, then checked again, the pack unread
      form.DictionaryItem.Checked = false;
      form.FollowDictionaryChoice();
      form.Pack.SetPath(pack);
      form.DictionaryItem.Checked = true;
    }
    state.ResumeTiming();
    form.MouseDown(ui::MouseButton::Left, 400, 250);
    game.Paint();
  }
  if (!form.QuestionActive) state.SkipWithError("no question started");
  const bool joined = form.TuikaCount > form.OwnTuikaCount;
  if (joined != (state.range(0) > 0)) state.SkipWithError("the pack is not in the pool as chosen");
  if (state.range(0) == 0 && form.Pack.Loaded()) state.SkipWithError("the pack was read while unchecked");
}
BENCHMARK(PackQuestionStart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A verdict's whole change beside the game's thread, until it is on the disk, as the game
// makes it (the folder's lock taken): read the record of 10,000 idioms and the day log,
// put the verdict in, write both; a miss also reads and writes the notebook of 150
// entries. 0 a right answer, 1 a miss; the idioms judged are in the record already, so
// its size stays.
void ChangeAtVerdict(benchmark::State& state) {
  const study::Day today = std::chrono::year{2026} / 12 / 17;
  const StudyFiles f = PrepareStudy(10'000, today);
  study::Study study;
  study.SetPaths({f.Notebook, f.Record, f.DayLog, f.Lock, {}});
  const bool miss = state.range(0) == 1;
  int k = 0;
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    // Two idioms in turn keep the notebook's size as it was.
    const int idiom = k++ % 2;
    study.Judged({Idiom(idiom), u"意味", Reading(idiom), miss ? study::Answer::Wrong : study::Answer::Right}, today);
    study.Settle();
  }
  // The game's thread only waits here: the process's time is the change's, which is what
  // the frames drawn meanwhile share the cores with.
  state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
  if (!study.TakeTroubles().empty()) state.SkipWithError("a change was not written");
}
BENCHMARK(ChangeAtVerdict)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Parts of that change and of the pick: the record's bytes as lines and rows, and the rows
// back as the file's text.
void ParseRecord(benchmark::State& state) {
  const std::string text = RecordText(static_cast<int>(state.range(0)), std::chrono::year{2026} / 12 / 17);
  for (auto _ : state) benchmark::DoNotOptimize(study::ProgressTable::Parse(text));
  const study::ProgressTable parsed = study::ProgressTable::Parse(text);
  if (!parsed.Kept().empty() || parsed.Entries().size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("a line is not a row of its own");
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ParseRecord)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void RecordToText(benchmark::State& state) {
  const study::ProgressTable record =
      study::ProgressTable::Parse(RecordText(static_cast<int>(state.range(0)), std::chrono::year{2026} / 12 / 17));
  for (auto _ : state) benchmark::DoNotOptimize(record.Text());
}
BENCHMARK(RecordToText)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The review pick alone (Study::PickReview, on the game's thread at a question's start),
// from the record of 10,000 idioms with 2,000 in review, the texts from a pool of them all.
void PickReview(benchmark::State& state) {
  const study::Day today = std::chrono::year{2026} / 12 / 17;
  const StudyFiles f = PrepareStudy(static_cast<int>(state.range(0)), today);
  std::unordered_map<std::u16string, study::ReviewQuestion> pool;
  for (int k = 0; k < state.range(0); ++k) pool[Idiom(k)] = {Idiom(k), u"意味", Reading(k)};
  auto texts = [&pool](std::u16string_view jukugo) -> std::optional<study::ReviewQuestion> {
    const auto it = pool.find(std::u16string(jukugo));
    if (it == pool.end()) return std::nullopt;
    return it->second;
  };
  std::mt19937 rng(1);
  auto random = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  study::Study study;
  study.SetPaths({f.Notebook, f.Record, f.DayLog, f.Lock, {}});
  for (auto _ : state) {
    if (!study.PickReview(today, texts, random)) state.SkipWithError("nothing due");
  }
}
BENCHMARK(PickReview)->Arg(10'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void NoteAtVerdict(benchmark::State& state) {
  study::Study study;
  const std::string path = Prepare(static_cast<int>(state.range(0)));
  study.SetPaths({path, path + ".record.tsv", path + ".days.tsv", {}, {}});
  const study::Day today = std::chrono::year{2026} / 12 / 17;
  int k = 0;
  for (auto _ : state) {
    // Alternating two idioms keeps the size of the notebook as it was.
    const study::MissedIdiom miss = Entry(100000 + (k++ % 2));
    study.Judged({miss.Jukugo, miss.Imi, miss.Yomi, study::Answer::Wrong}, today);
    study.Settle();
  }
  if (!study.TakeTroubles().empty()) state.SkipWithError("a note was not written");
}
BENCHMARK(NoteAtVerdict)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReadNotebook(benchmark::State& state) {
  const std::string path = Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bank::ReadAddedQuestionsFile(path));
}
BENCHMARK(ReadNotebook)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void WriteNotebookAtomically(benchmark::State& state) {
  const std::string path = Prepare(static_cast<int>(state.range(0)));
  study::MissedIdiomList list;
  for (int k = static_cast<int>(state.range(0)); k > 0; --k) study::NoteMiss(list, Entry(k));
  const std::string text = study::MissedIdiomsText(list);
  for (auto _ : state) ui::WriteFileAtomically(path, text, nullptr);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(WriteNotebookAtomically)->Arg(10)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A notebook of `n` entries after a long time of play: the record's idioms 0 .. n-1, most
// recent first, each with its reading and a meaning of some twenty characters, every
// fourth one long enough to take two lines in the window.
std::string NotebookText(int n) {
  study::MissedIdiomList list;
  list.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    std::u16string meaning = u"「" + Idiom(k) + u"」の意味を説明する二十文字ほどの文";
    if (k % 4 == 0) meaning += u"と、それに続けて書き足した長い説明";
    list.push_back({Idiom(k), std::move(meaning), Reading(k)});
  }
  return study::MissedIdiomsText(list);
}

// Notes the end of the first paint of the first study window shown, and then closes the
// window, so that the click that opened it returns.
class FirstPaint final : public QObject {
 public:
  void Reset() { done_.reset(); }
  std::optional<std::chrono::steady_clock::time_point> Done() const { return done_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* dialog = widget ? qobject_cast<QDialog*>(widget->window()) : nullptr;
    if (dialog == nullptr || done_ || closing_ == dialog) return false;
    // The whole window is painted and put on the screen in the pass this paint event
    // belongs to; the timer runs once that pass is over.
    closing_ = dialog;
    QTimer::singleShot(0, dialog, [this, dialog] {
      done_ = std::chrono::steady_clock::now();
      closing_ = nullptr;
      dialog->reject();
    });
    return false;
  }

 private:
  QDialog* closing_ = nullptr;
  std::optional<std::chrono::steady_clock::time_point> done_;
};

// A study window opened from its menu item, as the player opens it, until the window is
// shown and its first paint is done, in the real game window shown offscreen: 0 the
// notebook of missed idioms, 1 学習の記録; over a record of 10,000 idioms (2,000 in review),
// a day log of a year, a notebook of 10,000 of them and the added questions holding them all.
void OpenStudyWindow(benchmark::State& state) {
  OffscreenGame game;
  TForm1& form = game.form;
  qtfront::AttachStudyWindows(form, game.window);
  const StudyFiles f = PrepareStudy(10'000, game.platform.Today());
  WriteFile(f.Notebook, NotebookText(10'000));
  game.LoadAdded(f.Added);
  form.Study.SetPaths({f.Notebook, f.Record, f.DayLog, f.Lock, {}});
  game.window.show();
  FirstPaint painted;
  qApp->installEventFilter(&painted);
  for (auto _ : state) {
    painted.Reset();
    const auto start = std::chrono::steady_clock::now();
    if (state.range(0) == 0) {
      form.MissedIdiomsClick();
    } else {
      form.ProgressItemClick();
    }
    if (!painted.Done()) {
      state.SkipWithError("the window was not painted");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(*painted.Done() - start).count());
  }
  qApp->removeEventFilter(&painted);
}
BENCHMARK(OpenStudyWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// Of which the window's model alone, as the click builds it: 0 the notebook's (the notebook
// and the record read), 1 学習の記録's (the record and the day log read, today's count
// from the added questions), over the same files.
void StudyWindowModel(benchmark::State& state) {
  OffscreenGame game;
  TForm1& form = game.form;
  const StudyFiles f = PrepareStudy(10'000, game.platform.Today());
  WriteFile(f.Notebook, NotebookText(10'000));
  game.LoadAdded(f.Added);
  form.Study.SetPaths({f.Notebook, f.Record, f.DayLog, f.Lock, {}});
  for (auto _ : state) {
    if (state.range(0) == 0) {
      study::MissedIdiomsWindow window(form.Study, game.platform, {});
      if (window.Entries().size() != 10'000) state.SkipWithError("the notebook is not whole");
    } else {
      study::ProgressWindow window(form.Study, game.platform.Today(), game.platform.HomeFolder());
      benchmark::DoNotOptimize(window.Totals());
      benchmark::DoNotOptimize(window.Forecast());
      benchmark::DoNotOptimize(window.MostMissed());
    }
  }
}
BENCHMARK(StudyWindowModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  g_folder = argc > 1 && argv[1][0] != '-' ? std::filesystem::path(argv[1]) : std::filesystem::current_path();
  g_folder /= "notebook-bench";
  std::filesystem::create_directories(g_folder);
  // Whatever start-up chooses for the player's files, it is chosen in here.
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString((g_folder / "share").string()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_folder);
}

// The review game on the scripted platform: which question 復習 asks, what it leaves to the
// game's own draw, an idiom gone from the pool, and a saved review game resumed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "save/saved_question.h"
#include "study/calendar.h"
#include "study/notebook_window.h"
#include "study/progress_window.h"
#include "support/study_game.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"

namespace {

using study::Day;
using study::Progress;
using testing_support::StudyGame;
using testing_support::Verdict;
using ui::ModalResult;
using ui::MouseButton;
using namespace testing_support::questions;
using namespace std::chrono;

constexpr Day kDay = year{2026} / 12 / 17;
constexpr int kDrawn = StudyGame::kDrawnByTheGame;
constexpr std::string_view kHeader = "熟語\t読み\t出題\t正解\tまちがい\t連続正解\t段階\t次の復習\t最後\n";

std::map<std::u16string, Progress> Record(StudyGame& s) {
  std::map<std::u16string, Progress> byIdiom;
  for (Progress& p : s.F().Study.ReadRecord().Entries) byIdiom.emplace(p.Jukugo, std::move(p));
  return byIdiom;
}

TEST(ReviewGame, AsksTheDueIdiomsMostOverdueFirstAndLeavesTheRestToTheGamesDraw) {
  StudyGame s;
  TForm1& f = s.F();
  s.fake.TodayIs = kDay;
  s.Answer(kIsseki, Verdict::Crash);
  s.fake.TodayIs = kDay + days{1};
  s.Answer(kGaryou, Verdict::WrongOrder);

  // Unchecked, the game draws as it always has, though two idioms are due.
  s.fake.RandomArgs.clear();
  s.Answer(kIsshin, Verdict::Right);
  EXPECT_EQ(s.fake.RandomArgs.at(0), 150);
  EXPECT_EQ(f.CurJukugo, f.Jukugo[kIsshin + 1]);

  s.Press(MouseButton::Right);  // the pause, where the menu can be used
  ASSERT_TRUE(f.ReviewItem.Enabled);
  f.ReviewItem.Click();
  ASSERT_TRUE(f.ReviewItem.Checked);

  const std::array<int, 2> expected = {kIsseki, kGaryou};  // missed the day before first
  for (int qno : expected) {
    s.fake.RandomArgs.clear();
    s.Answer(kDrawn, Verdict::Right);
    EXPECT_EQ(f.QNo, qno);
    EXPECT_EQ(f.CurJukugo, f.Jukugo[qno + 1]);
    EXPECT_EQ(f.LblImi.Caption(), f.Imi[qno + 1]);
    EXPECT_EQ(f.LblYomi.Caption(), f.Yomi[qno + 1]);
    EXPECT_EQ(s.fake.RandomArgs.at(0), 4) << "no draw over the pool; the falling block is drawn first";
  }

  // Nothing is due now: the game's own draw, though 復習 stays checked.
  s.fake.RandomArgs.clear();
  s.Answer(kKoko, Verdict::Right);
  EXPECT_EQ(s.fake.RandomArgs.at(0), 150);
  EXPECT_EQ(f.QNo, kKoko);

  s.Written();
  const auto record = Record(s);
  for (int qno : expected) {
    const Progress& p = record.at(f.Jukugo[qno + 1]);
    EXPECT_EQ(p.Step, 2);
    EXPECT_EQ(p.Due, kDay + days{2});
    EXPECT_EQ(p.Asked, 2);
  }
  EXPECT_EQ(record.at(f.Jukugo[kIsshin + 1]).Step, 0);
}

struct ReviewFiles : StudyGame {
  ReviewFiles() : StudyGame(false) {}
  std::string IniPath() const { return (folder.Path() / "data" / "TuikaMondai.ini").string(); }
  void WriteRecord(const std::string& lines) { folder.Write("data/学習記録.tsv", std::string(kHeader) + lines); }
  void WriteNotebook(const study::MissedIdiomList& list) {
    folder.Write("data/まちがえた熟語.txt", study::MissedIdiomsText(list));
  }
  // The title screen of a new run of the program on the same folder, answering the
  // resume question with `resume` when there is one.
  TForm1& Restart(ModalResult resume) {
    if (form) Written();
    form.reset();
    fake.Answers = {resume};
    return Start();
  }
  std::optional<std::u16string> IniValue(std::string_view section, std::string_view key) const {
    auto ini = ui::IniFile(IniPath()).Load(nullptr);
    return ini ? ini->Read(section, key) : std::nullopt;
  }
};

TEST(ReviewGame, AnIdiomGoneFromThePoolIsAskedWithTheNotebooksTextsAndResumesInReview) {
  ReviewFiles s;
  const study::MissedIdiom gone = {u"豆腐落下", u"豆腐が落ちてくること", u"とうふらっか"};
  s.WriteNotebook({gone});
  s.WriteRecord("豆腐落下\tとうふらっか\t1\t0\t1\t0\t1\t2026-12-16\t2026-12-16\n");
  TForm1& f = s.Restart(ModalResult::No);
  f.ReviewItem.Click();

  s.fake.RandomScript = {0, 1, 100, 2};
  s.Press(MouseButton::Left);
  ASSERT_TRUE(f.QuestionActive);
  EXPECT_EQ(f.CurJukugo, gone.Jukugo);
  EXPECT_EQ(f.LblImi.Caption(), gone.Imi);
  EXPECT_EQ(f.LblYomi.Caption(), gone.Yomi);
  EXPECT_EQ(f.QNo, 150 + static_cast<int>(f.TuikaJukugo.size())) << "an added question past the pool's end";

  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  ASSERT_TRUE(s.SaidSomething("保存しました。"));
  EXPECT_EQ(s.IniValue(save::kQuestionSection, "Jukugo"), gone.Jukugo);
  EXPECT_TRUE(s.IniValue(study::kReviewSection, study::kReviewRecordKey));

  // The next run resumes the review game with the same question in play.
  TForm1& g = s.Restart(ModalResult::Yes);
  EXPECT_TRUE(g.ReviewItem.Checked);
  s.fake.RandomScript = {100, 1, 0};
  s.Press(MouseButton::Left);
  EXPECT_EQ(g.CurJukugo, gone.Jukugo);
  EXPECT_EQ(g.LblImi.Caption(), gone.Imi);

  // Saved again without 復習: the mark goes. The run after resumes with the player's own
  // setting, which a game saved without the mark leaves as it was (checked, in this run).
  g.ReviewItem.Checked = false;
  s.fake.Answers = {ModalResult::Yes};
  g.Save1Click();
  EXPECT_FALSE(s.IniValue(study::kReviewSection, study::kReviewRecordKey));
  EXPECT_TRUE(s.Restart(ModalResult::Yes).Resumed);
  EXPECT_TRUE(s.F().ReviewItem.Checked);
}

TEST(ReviewCount, TheMenuCarriesTheIdiomsDueTodayThatCanBeAskedAndTheTitleShowsThemOnlyWhileReviewing) {
  ReviewFiles s;
  s.fake.TodayIs = kDay;
  const study::MissedIdiom gone = {u"豆腐落下", u"豆腐が落ちてくること", u"とうふらっか"};
  s.WriteNotebook({gone});
  s.WriteRecord("一石二鳥\tよみ\t1\t0\t1\t0\t1\t2026-12-10\t2026-12-10\n"   // overdue
                "画竜点睛\tよみ\t1\t0\t1\t0\t2\t2026-12-17\t2026-12-14\n"   // due today
                "一心不乱\tよみ\t1\t0\t1\t0\t1\t2026-12-18\t2026-12-17\n"   // tomorrow
                "豆腐落下\tとうふらっか\t1\t0\t1\t0\t1\t2026-12-17\t2026-12-17\n"  // the notebook's texts
                "無名熟語\tよみ\t1\t0\t1\t0\t1\t2026-12-17\t2026-12-17\n"   // no texts: cannot be asked
                "温故知新\tよみ\t3\t3\t0\t3\t0\t\t2026-12-01\n");            // out of review
  TForm1& f = s.Restart(ModalResult::No);
  EXPECT_EQ(f.ReviewItem.Caption, u"復習(&R)　今日 3語");
  EXPECT_FALSE(f.LblReviewToday.Visible) << "復習 unchecked: nothing of ours on the title";

  f.ReviewItem.Click();
  EXPECT_TRUE(f.LblReviewToday.Visible);
  EXPECT_EQ(f.LblReviewToday.Caption(), u"今日の復習 3語");
  EXPECT_EQ(f.LblReviewToday.Left, (f.ClientWidth - f.LblReviewToday.Width) / 2) << "centred";
  EXPECT_GE(f.LblReviewToday.Top, f.ImgRogo.Top + f.ImgRogo.Height) << "below the title's banner";
  EXPECT_LE(f.LblReviewToday.Top + f.LblReviewToday.Height, f.TofuImg[0]->Top) << "above the blocks";

  s.Answer(kDrawn, Verdict::Right);  // play starts: the line goes
  EXPECT_FALSE(f.LblReviewToday.Visible);
  s.Written();
  s.Press(MouseButton::Right);
  f.G1.Click();  // the ゲーム menu opens
  EXPECT_EQ(f.ReviewItem.Caption, u"復習(&R)　今日 2語") << "one answered";
  EXPECT_FALSE(f.LblReviewToday.Visible) << "the title's line does not come back in play";
  s.fake.TodayIs = kDay + days{1};
  f.G1.Click();
  EXPECT_EQ(f.ReviewItem.Caption, u"復習(&R)　今日 4語") << "a new day: tomorrow's and the one answered today are due";
}

TEST(ReviewLine, MarksEachQuestionOfTodaysListThenSaysWhenItComesBackAndEndsTheDayWithoutStoppingTheGame) {
  ReviewFiles s;
  s.fake.TodayIs = kDay;
  s.WriteRecord("一心不乱\tよみ\t5\t4\t1\t4\t5\t2026-12-14\t2026-11-28\n"   // the last step
                "画竜点睛\tよみ\t1\t0\t1\t0\t1\t2026-12-16\t2026-12-15\n"   // the first
                "一石二鳥\tよみ\t2\t1\t1\t1\t2\t2026-12-17\t2026-12-16\n");  // the second
  TForm1& f = s.Restart(ModalResult::No);
  const ui::Label& line = f.LblReviewLine;
  auto shows = [&](std::u16string_view words) {
    return [&line, words] {
      EXPECT_TRUE(line.Visible);
      EXPECT_EQ(line.Caption(), words);
    };
  };
  auto hidden = [&line] { EXPECT_FALSE(line.Visible); };

  // Unchecked: the game as it always was, nothing of ours.
  s.Answer(kKoko, Verdict::Right, hidden);
  hidden();
  s.Press(MouseButton::Right);
  f.ReviewItem.Click();

  s.Answer(kDrawn, Verdict::Right, shows(u"復習 1/3"));
  EXPECT_EQ(f.CurJukugo, u"一心不乱");
  shows(u"覚えた！")();
  // In the band between the stage and the score, under the blocks.
  EXPECT_GE(line.Left, f.LblStage.Left + f.LblStage.Width);
  EXPECT_LE(line.Left + line.Width, f.LblScore.Left - 60) << "room for a score of six digits more";
  EXPECT_GE(line.Top, 52);
  EXPECT_LE(line.Top + line.Height, 72);
  const auto& controls = f.Controls();
  EXPECT_LT(std::find(controls.begin(), controls.end(), &line), std::find(controls.begin(), controls.end(), f.TofuImg[0].get()));

  s.Answer(kDrawn, Verdict::WrongOrder, shows(u"復習 2/3"));
  EXPECT_EQ(f.CurJukugo, u"画竜点睛");
  shows(u"もう一度")();
  EXPECT_EQ(f.LblHantei.Caption(), u"×") << "the game's own verdict as ever";
  s.Answer(kDrawn, Verdict::Right, shows(u"復習 2/3"));
  EXPECT_EQ(f.CurJukugo, u"画竜点睛") << "asked again, in its place";
  shows(u"次はあした")();
  s.Answer(kDrawn, Verdict::Right, shows(u"復習 3/3"));
  EXPECT_EQ(f.CurJukugo, u"一石二鳥");
  shows(u"今日の復習おわり　3語中2語正解")();

  // The game goes on with its own draw; the end word stays over that question only.
  s.Answer(kIsseki, Verdict::Right, shows(u"今日の復習おわり　3語中2語正解"));
  EXPECT_EQ(f.QNo, kIsseki);
  s.Answer(kGaryou, Verdict::Right, hidden);

  // Unchecked in a pause: gone at once.
  s.Written();
  s.WriteRecord("一心不乱\tよみ\t1\t0\t1\t0\t1\t2026-12-17\t2026-12-16\n");
  s.Answer(kDrawn, Verdict::Right, shows(u"復習 1/3"));  // due again by hand: today's list stays as it was
  s.Press(MouseButton::Right);
  f.ReviewItem.Click();
  hidden();
}

TEST(ReviewCount, OnePressInTheLearningWindowStartsTheDaysReviewsAndChangesNothingOfTheGame) {
  ReviewFiles s;
  s.fake.TodayIs = kDay;
  s.WriteRecord("画竜点睛\tよみ\t1\t0\t1\t0\t1\t2026-12-16\t2026-12-16\n");
  TForm1& f = s.Restart(ModalResult::No);
  s.Answer(kIsseki, Verdict::Right);
  s.Press(MouseButton::Right);  // a pause, where the menu can be used
  const int points = f.Score[0], stage = f.Score[5], seconds = f.Score[4];
  bool could = false;
  std::u16string file;
  s.fake.Home = s.folder.Path().string();
  f.ShowProgressWindow = [&](study::ProgressWindow& w) {
    could = w.CanStartReviews();
    file = w.FileLine();
    w.StartReviews();
  };
  f.ProgressItem.Click();
  EXPECT_TRUE(could);
  EXPECT_EQ(file, u"ファイル：~/data/学習記録.tsv") << "the home folder shown as ~";
  EXPECT_TRUE(f.ReviewItem.Checked);
  EXPECT_EQ(std::tie(f.Score[0], f.Score[5], f.Score[4]), std::tie(points, stage, seconds))
      << "the stage, points and clock go on as they were";
  s.Answer(kDrawn, Verdict::Right);
  EXPECT_EQ(f.QNo, kGaryou) << "the next question is the idiom due";
  EXPECT_TRUE(s.Restart(ModalResult::No).ReviewItem.Checked) << "remembered, as the menu's check is";

  // Checked already, or nothing due: the button has nothing to start.
  for (bool checked : {true, false}) {
    TForm1& g = s.Restart(ModalResult::No);
    if (g.ReviewItem.Checked != checked) g.ReviewItem.Click();
    if (!checked) s.WriteRecord("");
    g.ShowProgressWindow = [&](study::ProgressWindow& w) { could = w.CanStartReviews(); };
    g.ProgressItem.Click();
    EXPECT_FALSE(could) << (checked ? "checked already" : "nothing due");
  }
}

TEST(ReviewSetting, IsKeptAcrossRunsInTheGamesOwnFileWithThePlayersLinesAndNeverInTheSavedGamesIni) {
  ReviewFiles s;
  const std::string settings = (s.folder.Path() / "data" / "設定.ini").string();
  EXPECT_FALSE(s.Restart(ModalResult::No).ReviewItem.Checked) << "a new player's first start";
  EXPECT_FALSE(ui::PathExists(settings)) << "nothing written while nothing was chosen";

  s.F().ReviewItem.Click();
  EXPECT_TRUE(s.Restart(ModalResult::No).ReviewItem.Checked) << "checked in the run before";
  const std::string written = *ui::ReadFileBytes(settings);
  EXPECT_NE(written.find("[Settings]\nReview=1\n"), std::string::npos) << written;
  EXPECT_FALSE(ui::FileExists(s.IniPath())) << "the saved game's file is not the settings' home";

  // The player's own line stays when the game writes the file again.
  s.folder.Write("data/設定.ini", "; mine\r\n[Settings]\r\nReview=1\r\nOther=x\r\n");
  s.Restart(ModalResult::No).ReviewItem.Click();
  EXPECT_FALSE(s.Restart(ModalResult::No).ReviewItem.Checked) << "unchecked in the run before";
  EXPECT_EQ(ui::ReadFileBytes(settings), "; mine\r\n[Settings]\r\nReview=0\r\nOther=x\r\n");
}

TEST(ReviewSetting, AFileThatCannotBeReadReadsAsUncheckedIsToldOnceAndIsNeverWrittenOver) {
  ReviewFiles s;
  const std::filesystem::path settings = s.folder.Path() / "data" / "設定.ini";
  std::filesystem::create_directories(settings);  // a folder by its name
  TForm1& f = s.Restart(ModalResult::No);
  EXPECT_FALSE(f.ReviewItem.Checked);
  s.Answer(kIsseki, Verdict::Right);
  f.ReviewItem.Click();  // remembered nowhere: the folder stays
  s.Press(MouseButton::Right);  // a pause tells what waits
  EXPECT_TRUE(s.SaidSomething("「" + settings.string() + "」を読み込めないため、上書きせずにそのまま残しています。"));
  const std::size_t told = s.fake.Boxes.size();
  f.ReviewItem.Click();
  s.Answer(kGaryou, Verdict::Right);
  s.Press(MouseButton::Right);
  EXPECT_EQ(s.fake.Boxes.size(), told) << "told once";
  EXPECT_TRUE(std::filesystem::is_directory(settings));
}

TEST(ReviewSetting, AResumedGamesOwnMarkBecomesTheSettingAndAGameWithoutOneLeavesIt) {
  ReviewFiles s;
  TForm1& f = s.Restart(ModalResult::No);
  f.ReviewItem.Click();
  s.ScriptQuestion(kIsseki, 3);
  s.Press(MouseButton::Left);
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();  // saved while reviewing: the mark
  ASSERT_TRUE(s.IniValue(study::kReviewSection, study::kReviewRecordKey));
  s.Restart(ModalResult::No).ReviewItem.Click();  // the next run, at the title: unchecked
  EXPECT_FALSE(s.Restart(ModalResult::No).ReviewItem.Checked) << "not resumed: the setting";
  TForm1& g = s.Restart(ModalResult::Yes);
  ASSERT_TRUE(g.Resumed);
  EXPECT_TRUE(g.ReviewItem.Checked) << "the resumed game's mark";
  EXPECT_TRUE(s.Restart(ModalResult::No).ReviewItem.Checked) << "and it became the setting";

  // A game saved without the mark leaves the setting as the player chose it.
  s.folder.Write("data/TuikaMondai.ini", "");
  EXPECT_TRUE(s.Restart(ModalResult::Yes).ReviewItem.Checked);
}

TEST(ReviewGame, AMarkThatNamesAnotherSaveAndASaveWithoutReviewLeaveTheGameAsItWas) {
  ReviewFiles s;
  TForm1& f = s.Restart(ModalResult::No);
  // A built-in question saved without 復習 writes no INI file at all.
  s.ScriptQuestion(kIsseki, 3);
  s.Press(MouseButton::Left);
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  EXPECT_FALSE(ui::FileExists(s.IniPath()));

  // A mark left by an older save names another record: the resume is not a review game.
  s.folder.Write("data/TuikaMondai.ini", "[Fukushu]\nRecord=0123456789abcdef\n");
  EXPECT_FALSE(s.Restart(ModalResult::Yes).ReviewItem.Checked);
}

TEST(ReviewGame, TheLastRightAnswerRetiresAnIdiomFromTheNotebookAndTheWindowsShowTheSchedule) {
  ReviewFiles s;
  s.Restart(ModalResult::No);  // for the built-in texts
  const study::MissedIdiom learned = s.Builtin(kIsseki), next = s.Builtin(kGaryou), mine = {u"自作熟語", u"", u""};
  s.WriteNotebook({learned, next, mine});
  s.WriteRecord(ui::Utf16ToUtf8(learned.Jukugo) + "\tよみ\t9\t5\t4\t4\t5\t2026-12-17\t2026-12-01\n" +
                ui::Utf16ToUtf8(next.Jukugo) + "\tよみ\t2\t1\t1\t1\t2\t2026-12-20\t2026-12-17\n");
  TForm1& f = s.Restart(ModalResult::No);
  f.ReviewItem.Click();

  std::vector<std::u16string> lines;
  f.ShowMissedIdiomsWindow = [&](study::MissedIdiomsWindow& w) {
    lines.clear();
    for (std::size_t k = 0; k < w.Entries().size(); ++k) lines.push_back(w.ScheduleLine(k));
  };
  f.MissedIdiomsItem.Click();
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"復習 5/5回目・次は 今日", u"復習 2/5回目・次は 3日後", u""}));

  s.Answer(kDrawn, Verdict::Right);
  EXPECT_EQ(f.CurJukugo, learned.Jukugo);
  EXPECT_EQ(s.Notes(), (study::MissedIdiomList{next, mine})) << "learned: out of the notebook";
  const Progress p = Record(s).at(learned.Jukugo);
  EXPECT_EQ(p.Step, 0);
  EXPECT_EQ(p.Wrong, 4) << "counts kept";

  // 覚えた in the window: out of the notebook and out of review.
  s.Press(MouseButton::Right);
  f.ShowMissedIdiomsWindow = [&](study::MissedIdiomsWindow& w) {
    s.fake.Answers = {ModalResult::Yes};
    w.RememberedClick(0);
  };
  f.MissedIdiomsItem.Click();
  EXPECT_EQ(s.Notes(), (study::MissedIdiomList{mine}));
  EXPECT_EQ(Record(s).at(next.Jukugo).Step, 0);

  std::vector<study::ProgressWindow::Total> totals;
  f.ShowProgressWindow = [&](study::ProgressWindow& w) { totals = w.Totals(); };
  f.ProgressItem.Click();
  std::vector<std::u16string> shown;
  for (const auto& t : totals) shown.push_back(t.Name + u" " + t.Value);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"出題された熟語 2語", u"正解 7回", u"まちがい 5回", u"復習中 0語",
                                                u"今日の復習 0語", u"覚えた 2語", u"続けて答えた日 1日",
                                                u"いちばん長く 1日"}));
}

TEST(LearningWindow, DueDaysInPlainWordsTheWeeksForecastAndTheStreakOverARecordAndAClock) {
  struct DueCase {
    int ahead;
    std::u16string name;
  };
  for (const DueCase& c : {DueCase{-3, u"今日（3日おくれ）"}, DueCase{-1, u"今日（1日おくれ）"}, DueCase{0, u"今日"},
                           DueCase{1, u"あした"}, DueCase{16, u"16日後"}}) {
    EXPECT_EQ(study::MissedIdiomsWindow::DueName(kDay + days{c.ahead}, kDay), c.name) << c.ahead;
  }

  ReviewFiles s;
  s.WriteRecord("一石二鳥\tよみ\t1\t0\t1\t0\t1\t2026-12-16\t2026-12-16\n"    // overdue: today, not ahead
                "画竜点睛\tよみ\t2\t1\t1\t1\t2\t2026-12-18\t2026-12-15\n"    // tomorrow
                "一心不乱\tよみ\t2\t1\t1\t1\t2\t2026-12-18\t2026-12-15\n"    // tomorrow
                "温故知新\tよみ\t3\t2\t1\t2\t3\t2026-12-24\t2026-12-17\n"    // the seventh day
                "四面楚歌\tよみ\t3\t2\t1\t2\t3\t2026-12-25\t2026-12-17\n");   // past the week
  struct StreakCase {
    const char* what;
    std::vector<int> answered;  // days before kDay with answers (0: today)
    int current, longest;
  };
  const StreakCase streaks[] = {
      {"none yet", {}, 0, 0},
      {"today alone", {0}, 1, 1},
      {"up to yesterday, today not yet", {3, 2, 1}, 3, 3},
      {"a gap breaks the run", {6, 5, 4, 3, 1, 0}, 2, 4},
      {"a run that ended two days ago is no run now", {5, 4, 2}, 0, 2},
  };
  for (const StreakCase& c : streaks) {
    std::string log = "日付\t正解\tまちがい\n";
    for (auto it = c.answered.rbegin(); it != c.answered.rend(); ++it) {
      log += study::FormatDay(kDay - days{*it}) + "\t1\t0\n";
    }
    s.folder.Write("data/日ごとの記録.tsv", log);
    TForm1& f = s.Restart(ModalResult::No);
    std::optional<study::ProgressWindow::Streak> streak;
    std::vector<std::u16string> forecast;
    f.ShowProgressWindow = [&](study::ProgressWindow& w) {
      streak = w.Streaks();
      forecast.clear();
      for (const auto& d : w.Forecast()) forecast.push_back(study::ProgressWindow::ForecastName(d, kDay));
    };
    f.ProgressItem.Click();
    ASSERT_TRUE(streak) << c.what;
    EXPECT_EQ(streak->Current, c.current) << c.what;
    EXPECT_EQ(streak->Longest, c.longest) << c.what;
    EXPECT_EQ(forecast, (std::vector<std::u16string>{u"あした 2語", u"12/19 0語", u"12/20 0語", u"12/21 0語", u"12/22 0語",
                                                     u"12/23 0語", u"12/24 1語"}));
  }
}

TEST(ReviewGame, AnAnswerHeldForAnIdiomWhoseRecordLineCannotBeReadIsCountedAtTheClose) {
  ReviewFiles s;
  // The idiom's line as a spreadsheet left it with a count the game cannot take.
  s.WriteRecord("一石二鳥\tいっせきにちょう\t3.5\t1\t2\t0\t1\t2026/12/1\t2026/11/9\n");
  TForm1& f = s.Restart(ModalResult::No);
  s.fake.TodayIs = kDay;
  s.Answer(kIsseki, Verdict::Right);
  s.Answer(kGaryou, Verdict::Crash);
  s.Written();
  EXPECT_EQ(Record(s).count(f.Jukugo[kIsseki + 1]), 0u) << "no second row of the idiom";
  EXPECT_EQ(Record(s).at(f.Jukugo[kGaryou + 1]).Asked, 1) << "the other answer is written";
  s.fake.Boxes.clear();
  f.FormClose();
  EXPECT_TRUE(s.SaidSomething("答え1回分")) << "the held answer is counted";
  EXPECT_TRUE(s.SaidSomething("「一石二鳥」の行を読み込めない"));
}

}  // namespace

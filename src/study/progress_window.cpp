/*
 * Turns a single reading of the progress record into the numbers and texts of the learning window.
 * The constructor takes the record, the file paths and the day and lays out the chart; the other
 * methods here work from that copy at each call and change nothing, so their order is free. The
 * day passed in, not the system clock, decides what is due and which run is current.
 */
#include "study/progress_window.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "study/notebook_window.h"
#include "ui/text.h"
#include "ui/user_folders.h"
#include "ui/utf8.h"

namespace study {

ProgressWindow::ProgressWindow(Study& study, Day today, std::string home)
    : record_(study.ReadRecord()),
      path_(study.Record().Path()),
      dayLogPath_(study.Record().DayLogPath()),
      home_(std::move(home)),
      today_(today) {
  // The day log has no row for a day without answers, so its rows are indexed by day number and
  // looked up for each bar. The pointers go into record_.Days, which must not change while the map
  // is in use. Should two rows share a day, emplace keeps the first.
  std::unordered_map<int, const DayCount*> byDay;
  for (const DayCount& d : record_.Days) byDay.emplace(static_cast<int>(d.Date.time_since_epoch().count()), &d);
  // Counts down so that the oldest day is pushed first: with 30 days and today 12/17, back = 29
  // gives 11/18 and back = 0 gives 12/17.
  for (int back = kChartDays - 1; back >= 0; --back) {
    DayBar bar{today - std::chrono::days{back}};
    if (const auto it = byDay.find(static_cast<int>(bar.Date.time_since_epoch().count())); it != byDay.end()) {
      bar.Right = it->second->Right;
      bar.Wrong = it->second->Wrong;
    }
    chart_.push_back(bar);
  }
}

std::u16string_view ProgressWindow::EmptyLine() const {
  // An unreadable file has no entries either, so it has to be tested first; otherwise the player
  // would be told that nothing was answered yet.
  if (!record_.Readable) return u"学習の記録のファイルを読み込めないため、記録を表示できません。";
  if (!record_.KeptLines.empty()) return u"学習の記録のファイルに読み込める行がないため、記録を表示できません。";
  return u"まだ記録がありません。問題に答えると、ここに毎日の答えが記録されます。";
}

std::vector<ProgressWindow::Total> ProgressWindow::Totals() const {
  // Summed in long long: one count may reach kMaxCount, so three such rows would already overflow
  // an int.
  long long right = 0, wrong = 0;
  int inReview = 0, due = 0, learned = 0;
  for (const Progress& p : record_.Entries) {
    right += p.Right;
    wrong += p.Wrong;
    // The bools add as 0 or 1. A due idiom is also in review and counts in both totals, while a
    // learned one is in neither.
    inReview += InReview(p);
    due += DueOn(p, today_);
    learned += Learned(p);
  }
  auto words = [](long long n) { return ui::IntToStr(n) + u"語"; };
  auto times = [](long long n) { return ui::IntToStr(n) + u"回"; };
  auto days = [](long long n) { return ui::IntToStr(n) + u"日"; };
  const Streak streak = Streaks();
  return {
      {u"出題された熟語", words(static_cast<long long>(record_.Entries.size()))},
      {u"正解", times(right)},
      {u"まちがい", times(wrong)},
      {u"復習中", words(inReview)},
      {u"今日の復習", words(due)},
      {u"覚えた", words(learned)},
      {u"続けて答えた日", days(streak.Current)},
      {u"いちばん長く", days(streak.Longest)},
  };
}

std::vector<ProgressWindow::DueDay> ProgressWindow::Forecast() const {
  std::vector<DueDay> days;
  for (int ahead = 1; ahead <= kForecastDays; ++ahead) days.push_back({today_ + std::chrono::days{ahead}});
  for (const Progress& p : record_.Entries) {
    // Idioms overdue or due today are not part of the forecast, and those beyond the last day are
    // dropped. Due tomorrow means ahead = 1 and index 0; seven days ahead is index 6.
    if (!InReview(p) || !p.Due) continue;
    const int ahead = DaysBetween(today_, *p.Due);
    if (ahead >= 1 && ahead <= kForecastDays) ++days[static_cast<std::size_t>(ahead - 1)].Due;
  }
  return days;
}

std::u16string ProgressWindow::ForecastName(const DueDay& d, Day today) {
  const std::u16string day = DaysBetween(today, d.Date) == 1 ? std::u16string(u"あした") : DayName(d.Date);
  return day + u" " + ui::IntToStr(d.Due) + u"語";
}

ProgressWindow::Streak ProgressWindow::Streaks() const {
  std::vector<Day> answered;
  for (const DayCount& d : record_.Days) {
    // A day after today, as a clock set back can leave, is skipped: as the last day it would give
    // a negative distance below and pass for a current run.
    if (d.Right + d.Wrong > 0 && d.Date <= today_) answered.push_back(d.Date);
  }
  std::sort(answered.begin(), answered.end());
  // Two rows of one day would be 0 days apart and start the run again at 1.
  answered.erase(std::unique(answered.begin(), answered.end()), answered.end());
  Streak s;
  // For answers on 12/10, 12/11, 12/13, 12/14 and 12/15 the run goes 1, 2, 1, 2, 3, so Longest is
  // 3. Current is 3 when today is 12/16 and stays 0 when it is 12/17.
  int run = 0;
  for (std::size_t k = 0; k < answered.size(); ++k) {
    run = k > 0 && DaysBetween(answered[k - 1], answered[k]) == 1 ? run + 1 : 1;
    s.Longest = std::max(s.Longest, run);
  }
  // The run goes on while its last day is today or yesterday.
  if (!answered.empty() && DaysBetween(answered.back(), today_) <= 1) s.Current = run;
  return s;
}

std::u16string ProgressWindow::DayName(Day day) {
  const std::chrono::year_month_day ymd{day};
  return ui::IntToStr(static_cast<int>(static_cast<unsigned>(ymd.month()))) + u"/" +
         ui::IntToStr(static_cast<int>(static_cast<unsigned>(ymd.day())));
}

std::vector<ProgressWindow::Missed> ProgressWindow::MostMissed() const {
  std::vector<const Progress*> missed;
  for (const Progress& p : record_.Entries) {
    if (p.Wrong > 0) missed.push_back(&p);
  }
  // The stable sort keeps the record's order between equal rows. Five misses with two right
  // answers come before five with four, and both before three with none.
  std::stable_sort(missed.begin(), missed.end(), [](const Progress* a, const Progress* b) {
    return a->Wrong != b->Wrong ? a->Wrong > b->Wrong : a->Right < b->Right;
  });
  if (missed.size() > static_cast<std::size_t>(kMostMissedShown)) missed.resize(kMostMissedShown);
  std::vector<Missed> list;
  for (const Progress* p : missed) {
    std::u16string counts = u"まちがい " + ui::IntToStr(p->Wrong) + u"回・正解 " + ui::IntToStr(p->Right) + u"回";
    if (InReview(*p)) counts += u"・" + StepName(p->Step);
    list.push_back({p->Jukugo, p->Yomi, std::move(counts)});
  }
  return list;
}

std::u16string ProgressWindow::FileLine() const {
  return u"ファイル：" + ui::Utf8ToUtf16Lossy(ui::ShownPath(path_, home_));
}

std::u16string ProgressWindow::UnreadLines() const {
  // At most this many line numbers; the rest are counted.
  constexpr std::size_t kNumbersShown = 10;
  std::u16string text;
  // Adds one file's sentence to text. The break is put in only when a sentence stands there
  // already, so a file without unread lines leaves no blank line.
  auto sentence = [&](const std::string& path, const std::vector<int>& lines) {
    if (lines.empty()) return;
    if (!text.empty()) text += u'\r';
    text += u"「" + ui::Utf8ToUtf16Lossy(std::filesystem::path(path).filename().string()) + u"」の";
    for (std::size_t k = 0; k < lines.size() && k < kNumbersShown; ++k) {
      if (k > 0) text += u"、";
      text += ui::IntToStr(lines[k]);
    }
    text += u"行目";
    // With 12 unread lines, ten numbers are listed and the remaining 2 are given as a count.
    if (lines.size() > kNumbersShown) {
      text += u"ほか" + ui::IntToStr(static_cast<long long>(lines.size() - kNumbersShown)) + u"行";
    }
    text += u"は読み込めないため、そのまま残しています。";
  };
  sentence(path_, record_.KeptLines);
  sentence(dayLogPath_, record_.KeptDayLines);
  return text;
}

}  // namespace study

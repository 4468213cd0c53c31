// The learning window, 学習の記録, as the game sees it: the totals of the progress record,
// the right and wrong answers of each of the last days for the chart, and the idioms
// missed most. Built fresh each time the window opens; the front end draws it. Texts
// break lines with "\r", as every text of the game.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "study/study.h"

namespace study {

class ProgressWindow {
 public:
  static constexpr std::u16string_view Caption = u"学習の記録";
  static constexpr std::u16string_view CloseButton = u"閉じる";
  static constexpr std::u16string_view ChartTitle = u"この30日の答え";
  static constexpr std::u16string_view RightLegend = u"正解";
  static constexpr std::u16string_view WrongLegend = u"まちがい";
  // Under today's bar, below its date.
  static constexpr std::u16string_view TodayMark = u"今日";
  static constexpr std::u16string_view MostMissedTitle = u"まちがえた回数の多い熟語";
  static constexpr std::u16string_view StartReviewsButton = u"今日の復習を始める";

  // `home`: the player's home folder, which the file line shows as "~".
  ProgressWindow(Study& study, Day today, std::string home = {});

  // No idiom judged yet: the window shows EmptyLine alone.
  bool Empty() const { return record_.Entries.empty(); }
  std::u16string_view EmptyLine() const;

  // The totals, each a name and its value with its unit ("12語", "30回").
  struct Total {
    std::u16string Name;
    std::u16string Value;
  };
  std::vector<Total> Totals() const;

  // The last kChartDays days, oldest first, today last; a day without answers counts 0.
  struct DayBar {
    Day Date;
    int Right = 0;
    int Wrong = 0;
  };
  const std::vector<DayBar>& Chart() const { return chart_; }
  // "12/17": the month and day under a bar.
  static std::u16string DayName(Day day);

  // The idioms missed most, at most kMostMissedShown, most misses first, then fewest
  // right answers, then in the record's order.
  struct Missed {
    std::u16string Jukugo;
    std::u16string Yomi;
    std::u16string Counts;  // "まちがい 5回・正解 2回"
  };
  std::vector<Missed> MostMissed() const;

  // One press to start the day's reviews: the game tells how many idioms it can ask today,
  // whether 復習 is checked already, and what starting them does (check 復習, remembered).
  struct Reviews {
    std::size_t Due = 0;
    bool Checked = false;
    std::function<void()> Start;
  };
  void SetReviews(Reviews reviews) { reviews_ = std::move(reviews); }
  // Something is due and 復習 is not checked yet.
  bool CanStartReviews() const { return reviews_.Due > 0 && !reviews_.Checked && reviews_.Start; }
  // Checks 復習 when it can; the window then closes. The next question is the first due.
  void StartReviews() const {
    if (CanStartReviews()) reviews_.Start();
  }

  // The next days, tomorrow first: how many idioms come due on each.
  static constexpr int kForecastDays = 7;
  static constexpr std::u16string_view ForecastTitle = u"これからの復習";
  struct DueDay {
    Day Date;
    int Due = 0;
  };
  std::vector<DueDay> Forecast() const;
  // "あした 3語", "12/21 1語".
  static std::u16string ForecastName(const DueDay& d, Day today);
  Day Today() const { return today_; }

  // Days in a row with at least one answer: the run that ends today (or yesterday, while
  // today has none yet), and the longest ever.
  struct Streak {
    int Current = 0;
    int Longest = 0;
  };
  Streak Streaks() const;

  // Where the record is kept; a line saying it cannot be read when it cannot.
  std::u16string FileLine() const;
  // The lines of the record and of the day log the game cannot read and keeps as they
  // stand: a sentence for each file that has any, naming the file and the lines, the
  // two apart by "\r"; empty when every line is read.
  std::u16string UnreadLines() const;

 private:
  ProgressRecord::View record_;
  std::string path_;
  std::string dayLogPath_;
  std::string home_;
  Day today_;
  std::vector<DayBar> chart_;
  Reviews reviews_;
};

}  // namespace study

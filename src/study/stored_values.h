// Everything the study files hold, declared once: the columns of the progress record and
// of the day log, the limits of each value, and the review steps. A value beyond its
// limits is clamped as it is read; a line that cannot be read as values at all is kept as
// it stands (see study/progress_table.h).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace study {

// 学習記録.tsv: one line per idiom ever judged, after this line of column names.
inline constexpr std::string_view kRecordHeader = "熟語\t読み\t出題\t正解\tまちがい\t連続正解\t段階\t次の復習\t最後";
inline constexpr int kRecordColumns = 9;

// 日ごとの記録.tsv: one line per day on which anything was judged, after this line.
inline constexpr std::string_view kDayLogHeader = "日付\t正解\tまちがい";
inline constexpr int kDayLogColumns = 3;

// Every count (judged, right, wrong, the run of right answers, a day's answers) lies in
// 0 .. kMaxCount; a larger count written by hand is read as kMaxCount, and a count never
// grows past it.
inline constexpr int kMaxCount = 1'000'000'000;

// An idiom is four characters (UTF-16 units), as every question of the game; its reading
// is cut as the added-questions reader cuts a text (bank::CapText).
inline constexpr std::size_t kIdiomLength = 4;

// The review steps. A miss puts an idiom in at the first step, due at once; a right answer
// at a step makes it due DaysToNext days later at the following step; a right answer at
// the last step retires it (step 0: out of review). A wrong answer at any step sends it
// back to the first.
struct ReviewStep {
  int Step;
  std::optional<int> DaysToNext;  // none: the idiom is learned
};
inline constexpr std::array<ReviewStep, 5> kReviewSteps = {{
    {1, 1},
    {2, 3},
    {3, 7},
    {4, 16},
    {5, std::nullopt},
}};
inline constexpr int kNotInReview = 0;
inline constexpr int kFirstStep = kReviewSteps.front().Step;
inline constexpr int kLastStep = kReviewSteps.back().Step;

// The learning window's chart: this many days, today the last.
inline constexpr int kChartDays = 30;
// and its list of the idioms missed most.
inline constexpr int kMostMissedShown = 10;

// The saved game's review mark, in the INI file of the saved question: the section names
// the stamp of the record saved while reviewing, so that a record saved later without the
// mark, or an older saved game, reads as not reviewing.
inline constexpr std::string_view kReviewSection = "Fukushu";
inline constexpr std::string_view kReviewRecordKey = "Record";

// 設定.ini: the game's own settings, the choices of its menu that outlive a run, one key
// each in this section: "1" on, "0" off; a value written otherwise reads as the default.
inline constexpr std::string_view kSettingsSection = "Settings";
enum class Setting { Review, Dictionary };
struct SettingKey {
  Setting Which;
  std::string_view Key;
  bool Default;
};
inline constexpr std::array<SettingKey, 2> kSettingKeys = {{
    {Setting::Review, "Review", false},          // 復習
    {Setting::Dictionary, "Dictionary", false},  // 辞書の四字熟語
}};
// What a new settings file begins with, for the player who opens it.
inline constexpr std::string_view kSettingsHeader =
    "; 熟語落下の設定です。メニューで選んだことを、次に起動したときのために覚えておきます。\n"
    "; Review=1 は「復習」にチェックが付いていること、0 は付いていないことです。\n"
    "; Dictionary=1 は「辞書の四字熟語」にチェックが付いていること、0 は付いていないことです。\n";

}  // namespace study

// The learning window, 学習の記録: a modal dialog over the main window, in the game's
// colours and Japanese face. At the top the totals of the record; below them the right
// and wrong answers of each of the last days as stacked bars, today's the last and on a
// lighter band; then the idioms missed most, each with its reading and counts. The lines
// of the files the game cannot read, when there are any, the file line and 閉じる close
// it off. An empty record shows its one line in place of all that.
// Return (閉じる is the default button) and Esc close it.
#pragma once

#include <QColor>
#include <QDialog>
#include <QWidget>
#include <utility>
#include <vector>

#include "study/progress_window.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace qtfront {

// The answers of the last days as bars: each day's right answers rise from the ground,
// its wrong answers stand on them, on a scale from 0 to a round number at least as large
// as the busiest day's answers. Under the bars, the date of every 7th day back from
// today; today's bar stands on a band of its own with its date and 今日 in white.
class DayChart final : public QWidget {
 public:
  // Two inks apart in hue and in lightness, for every kind of colour vision, and both
  // bright on the navy ground.
  static inline const QColor RightInk{86, 180, 233};
  static inline const QColor WrongInk{255, 150, 40};

  DayChart(std::vector<study::ProgressWindow::DayBar> days, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The value at the top of the scale: the busiest day's answers rounded up to 1, 2 or 5
  // times a power of ten; 1 when no day has any.
  long long ScaleTop() const { return top_; }
  // The bars' area: they rise from its bottom edge, and a bar of ScaleTop answers fills
  // its height.
  QRect PlotRect() const;
  // The columns that day k's bar covers, over the plot's height.
  QRect BarColumn(std::size_t k) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The height in pixels of `count` answers; a day with any answer keeps at least a
  // pixel of them.
  int Pixels(long long count) const;
  // The value between two lines of the scale.
  long long step_ = 1;
  long long top_ = 1;
  std::vector<study::ProgressWindow::DayBar> days_;
};

// One of the idioms missed most, on one baseline: its place in the list, the idiom large
// and white, its reading in the reading's lime (cut short where it would meet the counts)
// and, at the far end, its counts.
class MissedLine final : public QWidget {
 public:
  MissedLine(int place, const study::ProgressWindow::Missed& missed, bool ruled, QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  const QString& Idiom() const { return idiom_; }
  const QString& Reading() const { return reading_; }
  const QString& Counts() const { return counts_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString place_;
  QString idiom_;
  QString reading_;
  QString counts_;
  bool ruled_;  // a rule under it, before the next line
};

class ProgressDialog final : public QDialog {
 public:
  ProgressDialog(const study::ProgressWindow& window, QWidget* parent);

  // Its size on a screen whose free area is `available`, over a game window `gameHeight`
  // tall, for contents that want `natural`: as wide as the chart reads well and as tall
  // as its contents, or less so that it fits the screen with a margin and the game
  // window's height (it scrolls then); never below what keeps 閉じる usable.
  static QSize FittedSize(int natural, const QRect& available, int gameHeight);

  // Nothing but the empty line's label when the record is empty; none of the rest then.
  QLabel* EmptyLabel() const { return empty_; }
  // Each total's name and value.
  const std::vector<std::pair<QLabel*, QLabel*>>& Totals() const { return totals_; }
  DayChart* Chart() const { return chart_; }
  QWidget* Legend() const { return legend_; }
  // The idioms missed most, a line each, in the model's order.
  const std::vector<MissedLine*>& MostMissed() const { return missed_; }
  // The model's unread lines in the meaning's yellow, whole; none when every line is read.
  QLabel* UnreadLabel() const { return unread_; }
  QLabel* FileLabel() const { return file_; }
  QPushButton* CloseButton() const { return close_; }
  QLabel* ForecastLabel() const { return forecast_; }
  QPushButton* StartReviewsButton() const { return startReviews_; }
  QScrollArea* Body() const { return scroll_; }

 private:
  QWidget* MakeTotals(const study::ProgressWindow& window, int width, QWidget* parent);
  QWidget* MakeMostMissed(const study::ProgressWindow& window, QWidget* parent);

  QScrollArea* scroll_ = nullptr;
  QLabel* empty_ = nullptr;
  std::vector<std::pair<QLabel*, QLabel*>> totals_;
  DayChart* chart_ = nullptr;
  QWidget* legend_ = nullptr;
  std::vector<MissedLine*> missed_;
  QLabel* unread_ = nullptr;
  QLabel* file_ = nullptr;
  QPushButton* close_ = nullptr;
  QLabel* forecast_ = nullptr;  // the next days' reviews
  QPushButton* startReviews_ = nullptr;  // 今日の復習を始める
};

}  // namespace qtfront

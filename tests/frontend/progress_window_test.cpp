// The learning window in the Qt front end: opened from the menu over the main window,
// and drawn as its model says, rendered offscreen at one and two device pixels per pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend/study_game.h"
#include "qt/missed_idioms_dialog.h"
#include "qt/progress_dialog.h"
#include "qt/study_look.h"
#include "study/missed_idioms.h"
#include "study/notebook_window.h"
#include "study/progress_window.h"

namespace {

using frontend_testing::StudyGame;
using frontend_testing::WhenOpen;
using frontend_testing::RowRect;
using frontend_testing::Rows;
using qtfront::DayChart;
using qtfront::ProgressDialog;
using study::ProgressWindow;

QString Q(std::u16string_view text) { return qtfront::look::FromUtf16(text); }

// A record of twelve idioms, each missed a different number of times, and a day log
// over the last five weeks: a quiet month whose busiest day, ten days ago, had 40
// answers, and an older day busier still that the chart must leave out. Today's 12
// right and 6 wrong; three days ago nothing.
void WriteAMonthOfPlay(StudyGame& g) {
  const char* idioms[][2] = {{"画竜点睛", "がりょうてんせい"}, {"一石二鳥", "いっせきにちょう"}, {"温故知新", "おんこちしん"},
                             {"四面楚歌", "しめんそか"},       {"臥薪嘗胆", "がしんしょうたん"}, {"五里霧中", "ごりむちゅう"},
                             {"以心伝心", "いしんでんしん"},   {"起死回生", "きしかいせい"},     {"自業自得", "じごうじとく"},
                             {"電光石火", "でんこうせっか"},   {"千載一遇", "せんざいいちぐう"}, {"一期一会", "いちごいちえ"}};
  std::vector<std::string> record;
  for (int k = 0; k < 12; ++k) {
    const int right = k, wrong = 12 - k, step = k % 5;
    record.push_back(std::string(idioms[k][0]) + '\t' + idioms[k][1] + '\t' + std::to_string(right + wrong) + '\t' +
                     std::to_string(right) + '\t' + std::to_string(wrong) + "\t0\t" + std::to_string(step) + '\t' +
                     (step ? g.DayText(k % 3) : "") + '\t' + g.DayText(0));
  }
  ASSERT_TRUE(g.WriteRecord(record));
  std::vector<std::string> days;
  for (int back = 34; back >= 0; --back) {
    int right = back % 7 + 1, wrong = back % 4;
    if (back == 3) continue;
    if (back == 34) right = 100, wrong = 50;
    if (back == 10) right = 30, wrong = 10;
    if (back == 0) right = 12, wrong = 6;
    days.push_back(g.DayText(-back) + '\t' + std::to_string(right) + '\t' + std::to_string(wrong));
  }
  ASSERT_TRUE(g.WriteDayLog(days));
}

bool ShownWhole(const QLabel* label) {
  return label->isVisible() && (label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                  : label->sizeHint().width() <= label->width());
}

// What one column of pixels through a bar of the chart holds, over the plot's height.
struct Column {
  int right = 0;    // device pixels of the right answers' ink
  int wrong = 0;    // and of the wrong answers'
  int blended = 0;  // of neither ink nor a ground, rule or band: a blurred edge
  QRgb top = 0;     // a pixel just under the top line of the scale
};

Column ColumnAt(const QImage& img, const DayChart& chart, std::size_t k) {
  const qreal ratio = img.devicePixelRatio();
  const QRect plot = chart.PlotRect();
  const QRect bar = chart.BarColumn(k);
  const int x = static_cast<int>((bar.left() + bar.width() / 2) * ratio);
  const QRgb grounds[] = {qtfront::look::kNavy.rgb(), qtfront::look::kChosen.rgb(), qtfront::look::kRule.rgb()};
  Column c;
  c.top = img.pixel(x, static_cast<int>((plot.top() + 2) * ratio));
  for (int y = static_cast<int>(plot.top() * ratio); y < static_cast<int>((plot.bottom() + 1) * ratio); ++y) {
    const QRgb p = img.pixel(x, y) | 0xFF000000;
    if (p == DayChart::RightInk.rgb()) {
      ++c.right;
    } else if (p == DayChart::WrongInk.rgb()) {
      ++c.wrong;
    } else if (std::find(std::begin(grounds), std::end(grounds), p) == std::end(grounds)) {
      ++c.blended;
    }
  }
  return c;
}

// Pixels near white in the dates' rows under bar k: today's date and mark are white,
// the other dates quiet.
int WhiteUnder(const QImage& img, const DayChart& chart, std::size_t k) {
  const qreal ratio = img.devicePixelRatio();
  const QRect bar = chart.BarColumn(k);
  int white = 0;
  for (int y = static_cast<int>((chart.PlotRect().bottom() + 2) * ratio); y < img.height(); ++y) {
    for (int x = static_cast<int>((bar.left() - 8) * ratio); x < static_cast<int>((bar.right() + 8) * ratio); ++x) {
      const QRgb p = img.pixel(std::clamp(x, 0, img.width() - 1), y);
      white += qRed(p) > 230 && qGreen(p) > 230 && qBlue(p) > 230;
    }
  }
  return white;
}

// The Qt window shows what its model holds, at whatever ratio the screen has: the totals'
// names and values whole, today's and the busiest day's bars as tall as their answers on
// the model's scale in the two inks, with edges on device pixels, today's on its band
// with its date in white, the legend's two inks, the ten idioms with their readings and
// counts, and the file line; nothing runs past the window's right edge.
void ExpectTheProgressWindowMirrorsItsModel() {
  StudyGame g;
  WriteAMonthOfPlay(g);
  const ProgressWindow model(g.form.Study, g.platform.Today());
  ProgressDialog d(model, &g.window);
  d.show();
  QApplication::processEvents();

  EXPECT_EQ(d.EmptyLabel(), nullptr);
  const std::vector<ProgressWindow::Total> totals = model.Totals();
  ASSERT_EQ(d.Totals().size(), totals.size());
  for (std::size_t k = 0; k < totals.size(); ++k) {
    const auto [name, value] = d.Totals()[k];
    EXPECT_EQ(name->text(), Q(totals[k].Name));
    EXPECT_EQ(value->text(), Q(totals[k].Value));
    EXPECT_TRUE(ShownWhole(name) && ShownWhole(value)) << name->text().toStdString();
  }

  const std::vector<ProgressWindow::Missed> most = model.MostMissed();
  ASSERT_EQ(most.size(), 10u);
  ASSERT_EQ(d.MostMissed().size(), most.size());
  for (std::size_t k = 0; k < most.size(); ++k) {
    EXPECT_EQ(d.MostMissed()[k]->Idiom(), Q(most[k].Jukugo));
    EXPECT_EQ(d.MostMissed()[k]->Reading(), Q(most[k].Yomi));
    EXPECT_EQ(d.MostMissed()[k]->Counts(), Q(most[k].Counts));
  }
  ASSERT_NE(d.ForecastLabel(), nullptr);
  for (const ProgressWindow::DueDay& day : model.Forecast()) {
    EXPECT_TRUE(d.ForecastLabel()->text().contains(Q(ProgressWindow::ForecastName(day, model.Today()))));
  }
  EXPECT_TRUE(ShownWhole(d.ForecastLabel()));
  EXPECT_EQ(d.FileLabel()->toolTip(), Q(model.FileLine()));
  EXPECT_TRUE(d.FileLabel()->isVisible());
  EXPECT_EQ(d.UnreadLabel(), nullptr) << "every line read";
  EXPECT_LE(d.Body()->widget()->width(), d.Body()->viewport()->width()) << "nothing runs past the right edge";

  DayChart& chart = *d.Chart();
  EXPECT_EQ(chart.ScaleTop(), 40) << "the busiest day of the last 30 has 40 answers, a round number";
  const QPixmap grabbed = chart.grab();
  EXPECT_EQ(grabbed.devicePixelRatio(), qApp->devicePixelRatio()) << "drawn at the screen's own pixels";
  const QImage img = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = img.devicePixelRatio();
  const double perAnswer = chart.PlotRect().height() * ratio / static_cast<double>(chart.ScaleTop());

  const std::vector<ProgressWindow::DayBar>& days = model.Chart();
  const std::size_t today = days.size() - 1;
  const auto busiest = static_cast<std::size_t>(
      std::max_element(days.begin(), days.end(), [](const auto& a, const auto& b) { return a.Right + a.Wrong < b.Right + b.Wrong; }) -
      days.begin());
  const auto idle = static_cast<std::size_t>(
      std::find_if(days.begin(), days.end(), [](const auto& d) { return d.Right + d.Wrong == 0; }) - days.begin());
  ASSERT_LT(idle, days.size());
  for (const std::size_t k : {today, busiest, idle}) {
    SCOPED_TRACE(qtfront::look::FromUtf16(ProgressWindow::DayName(days[k].Date)).toStdString());
    const Column c = ColumnAt(img, chart, k);
    EXPECT_NEAR(c.right, days[k].Right * perAnswer, ratio);
    EXPECT_NEAR(c.wrong, days[k].Wrong * perAnswer, ratio);
    EXPECT_EQ(c.blended, 0) << "every pixel of the column one ink or the ground";
  }
  EXPECT_EQ(ColumnAt(img, chart, today).top, qtfront::look::kChosen.rgb()) << "today's bar on its band";
  EXPECT_NE(ColumnAt(img, chart, idle).top, qtfront::look::kChosen.rgb());
  EXPECT_GT(WhiteUnder(img, chart, today), 20) << "today's date and mark in white";
  EXPECT_EQ(WhiteUnder(img, chart, today - 7), 0) << "a week earlier, a quiet date";

  // Across today's bar, in the middle of its right answers: the ink exactly as wide as
  // the bar's columns of device pixels.
  const QRect bar = chart.BarColumn(today);
  const int y = static_cast<int>((chart.PlotRect().bottom() + 1) * ratio - days[today].Right * perAnswer / 2);
  int across = 0;
  for (int x = static_cast<int>((bar.left() - 2) * ratio); x < static_cast<int>((bar.right() + 3) * ratio); ++x) {
    across += (img.pixel(x, y) | 0xFF000000) == DayChart::RightInk.rgb();
  }
  EXPECT_EQ(across, static_cast<int>(bar.width() * ratio));

  const QImage legend = d.Legend()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int rightKey = 0, wrongKey = 0;
  for (int ly = 0; ly < legend.height(); ++ly) {
    for (int lx = 0; lx < legend.width(); ++lx) {
      rightKey += (legend.pixel(lx, ly) | 0xFF000000) == DayChart::RightInk.rgb();
      wrongKey += (legend.pixel(lx, ly) | 0xFF000000) == DayChart::WrongInk.rgb();
    }
  }
  EXPECT_GE(rightKey, 100 * ratio * ratio) << "a swatch of the right answers' ink";
  EXPECT_GE(wrongKey, 100 * ratio * ratio) << "and of the wrong answers'";
}

// A record with nothing judged yet, or one that cannot be read, shows the model's one
// line whole in place of the totals, the chart and the list, with the file line and
// 閉じる still there.
void ExpectAnEmptyRecordShowsItsLineAlone() {
  struct Case {
    const char* what;
    bool unreadable;
  };
  for (const Case& c : {Case{"nothing judged yet", false}, Case{"a record that cannot be read", true}}) {
    SCOPED_TRACE(c.what);
    StudyGame g;
    if (c.unreadable) {
      ASSERT_TRUE(QDir().mkpath(QString::fromStdString(g.RecordPath())));
    }
    const ProgressWindow model(g.form.Study, g.platform.Today());
    ASSERT_TRUE(model.Empty());
    ASSERT_EQ(model.EmptyLine().find(u"読み込めない") != std::u16string_view::npos, c.unreadable);
    ProgressDialog d(model, &g.window);
    d.show();
    QApplication::processEvents();
    ASSERT_NE(d.EmptyLabel(), nullptr);
    EXPECT_EQ(d.EmptyLabel()->text(), Q(model.EmptyLine()));
    EXPECT_TRUE(ShownWhole(d.EmptyLabel()));
    EXPECT_TRUE(d.Totals().empty() && d.MostMissed().empty());
    EXPECT_EQ(d.Chart(), nullptr);
    EXPECT_EQ(d.Legend(), nullptr);
    EXPECT_TRUE(d.FileLabel()->isVisible());
    EXPECT_EQ(d.FileLabel()->toolTip(), Q(model.FileLine()));
    EXPECT_TRUE(d.CloseButton()->isVisible());
    EXPECT_TRUE(d.rect().contains(d.CloseButton()->geometry())) << "閉じる inside the window";
  }
}

TEST(StudyWindows, EachOpensModallyOverTheMainWindowOnlyOnceTheMainWindowShowsTheGamesStateAndEscClosesIt) {
  struct Row {
    const char* title;
    void (TForm1::*click)();
    std::function<bool(QDialog&)> isIt;
  };
  const Row rows[] = {
      {"まちがえた熟語", &TForm1::MissedIdiomsClick,
       [](QDialog& w) { return dynamic_cast<qtfront::MissedIdiomsDialog*>(&w) != nullptr; }},
      {"学習の記録", &TForm1::ProgressItemClick, [](QDialog& w) { return dynamic_cast<ProgressDialog*>(&w) != nullptr; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.title);
    StudyGame g;
    WriteAMonthOfPlay(g);
    // The game turned the hint on in the handler that opens the window, unseen so far.
    QAction* hint = g.GameMenu()[4];
    ASSERT_FALSE(hint->isChecked());
    g.form.H1.Checked = true;
    bool looked = false;
    WhenOpen<QDialog>([&](QDialog& w) {
      looked = true;
      EXPECT_TRUE(r.isIt(w));
      EXPECT_EQ(w.windowTitle(), QString::fromUtf8(r.title));
      EXPECT_EQ(w.parentWidget(), &g.window);
      EXPECT_TRUE(w.isModal());
      EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "fixed size";
      EXPECT_TRUE(hint->isChecked()) << "the main window shows the game's state behind the window";
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    (g.form.*(r.click))();
    EXPECT_TRUE(looked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Esc closed it";
  }
}

TEST(ProgressWindow, OpensFromItsMenuItemAndReturnOrItsCloseButtonCloseIt) {
  struct Case {
    const char* what;
    std::function<void(ProgressDialog&)> close;
  };
  const Case cases[] = {
      {"閉じる", [](ProgressDialog& d) { d.CloseButton()->click(); }},
      {"Return", [](ProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }},
      {"Esc", [](ProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StudyGame g;
    WriteAMonthOfPlay(g);
    g.form.G1.Enabled = g.form.ProgressItem.Enabled = true;
    g.window.Sync();
    bool looked = false;
    WhenOpen<ProgressDialog>([&](ProgressDialog& d) {
      looked = true;
      EXPECT_EQ(d.CloseButton()->text(), QStringLiteral("閉じる"));
      EXPECT_TRUE(d.CloseButton()->isDefault());
      c.close(d);
    });
    g.GameMenu()[7]->trigger();
    EXPECT_TRUE(looked);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST(ProgressWindow, MirrorsItsModelTotalsTodaysBarByInkAndTheTenIdiomsMissedMost) {
  ExpectTheProgressWindowMirrorsItsModel();
}

TEST(ProgressWindow, AnEmptyOrUnreadableRecordShowsItsOneLineInPlaceOfEverythingElse) {
  ExpectAnEmptyRecordShowsItsLineAlone();
}

TEST(ProgressWindow, TheButtonOfTodaysReviewsIsEnabledAsTheModelSaysAndStartsThemAndCloses) {
  for (bool can : {true, false}) {
    SCOPED_TRACE(can ? "something due, 復習 unchecked" : "復習 checked already");
    StudyGame g;
    WriteAMonthOfPlay(g);
    ProgressWindow model(g.form.Study, g.platform.Today());
    int started = 0;
    model.SetReviews({3, !can, [&] { ++started; }});
    ProgressDialog d(model, &g.window);
    d.show();
    QApplication::processEvents();
    ASSERT_NE(d.StartReviewsButton(), nullptr);
    EXPECT_EQ(d.StartReviewsButton()->text(), qtfront::look::LabelText(ProgressWindow::StartReviewsButton));
    EXPECT_EQ(d.StartReviewsButton()->isEnabled(), can);
    EXPECT_TRUE(d.rect().contains(d.StartReviewsButton()->geometry()));
    if (!can) continue;
    d.StartReviewsButton()->click();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(d.isVisible()) << "the window closes";
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
}

TEST(ProgressWindow, NamesTheLinesItCannotReadWholeAboveTheFileLine) {
  struct Case {
    const char* what;
    bool alsoRows;  // a month of play besides the unreadable lines
  };
  for (const Case& c : {Case{"beside a month of play", true}, Case{"in a record of no line read", false}}) {
    SCOPED_TRACE(c.what);
    StudyGame g;
    if (c.alsoRows) {
      WriteAMonthOfPlay(g);
    } else {
      ASSERT_TRUE(g.WriteRecord({}));
    }
    std::string bytes = ui::ReadFileBytes(g.RecordPath()).value_or("");
    for (int k = 0; k < 12; ++k) bytes += "画竜点睛\tがりょうてんせい\t3.5\t1\t2\t0\t1\t2026/12/1\t2026/11/9\n";
    ASSERT_TRUE(ui::WriteFileAtomically(g.RecordPath(), bytes, nullptr));
    const ProgressWindow model(g.form.Study, g.platform.Today());
    ASSERT_FALSE(model.UnreadLines().empty());
    ProgressDialog d(model, &g.window);
    d.show();
    QApplication::processEvents();
    ASSERT_NE(d.UnreadLabel(), nullptr);
    EXPECT_EQ(d.UnreadLabel()->text(), qtfront::look::LabelText(model.UnreadLines()));
    EXPECT_TRUE(ShownWhole(d.UnreadLabel()));
    EXPECT_EQ(d.EmptyLabel() != nullptr, !c.alsoRows);
    EXPECT_LT(d.UnreadLabel()->geometry().bottom(), d.FileLabel()->geometry().top());
    EXPECT_TRUE(d.rect().contains(d.CloseButton()->geometry())) << "閉じる inside the window";
  }
}

TEST(ProgressWindow, IsAsTallAsItsContentsOrFitsTheScreenAndTheGameWindowAndThenScrolls) {
  struct Row {
    int natural;
    QRect screen;
    int game;  // the game window's height
    QSize size;
  };
  const Row rows[] = {
      {500, QRect(0, 0, 1920, 1080), 530, QSize(640, 500)},
      {650, QRect(0, 0, 1920, 1080), 530, QSize(640, 530)},  // no taller than the game window
      {650, QRect(0, 24, 1366, 720), 530, QSize(640, 530)},
      {650, QRect(0, 0, 800, 560), 530, QSize(640, 512)},  // nor than the screen with its margin
      {180, QRect(0, 0, 1024, 768), 530, QSize(640, 240)},  // never below what keeps 閉じる usable
      {650, QRect(0, 0, 320, 200), 530, QSize(360, 240)},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ProgressDialog::FittedSize(r.natural, r.screen, r.game), r.size)
        << r.natural << " on " << r.screen.width() << "x" << r.screen.height() << " beside " << r.game;
  }

  // A record whose contents are shorter than the game window shows whole: no scroll bar,
  // its last idiom inside the window.
  StudyGame g;
  ASSERT_TRUE(g.WriteRecord({"画竜点睛\tがりょうてんせい\t5\t1\t4\t0\t1\t" + g.DayText(1) + "\t" + g.DayText(0),
                             "一石二鳥\tいっせきにちょう\t3\t1\t2\t0\t1\t" + g.DayText(1) + "\t" + g.DayText(0)}));
  ASSERT_TRUE(g.WriteDayLog({g.DayText(0) + "\t2\t6"}));
  const ProgressWindow model(g.form.Study, g.platform.Today());
  ProgressDialog d(model, &g.window);
  d.show();
  QApplication::processEvents();
  EXPECT_LT(d.height(), g.window.sizeHint().height());
  EXPECT_FALSE(d.Body()->verticalScrollBar()->isVisible());
  ASSERT_EQ(d.MostMissed().size(), 2u);
  const QWidget* last = d.MostMissed().back();
  EXPECT_TRUE(d.Body()->viewport()->rect().contains(QRect(last->mapTo(d.Body()->viewport(), QPoint()), last->size())));
}

// Whether `widget` stands whole inside `view`'s visible part.
bool WholeIn(const QWidget* widget, const QWidget* view) {
  return view->rect().contains(QRect(widget->mapTo(view, QPoint()), widget->size()));
}

// Both study windows with far more than a game window's height holds: ten thousand idioms
// in the notebook, a month of play and the list of the idioms missed most full in the
// record. Each opens no taller than the game window, its buttons inside it; its contents
// scroll, the first row and the last each whole at their end of the scroll; and Esc from
// where the focus stands closes it.
void ExpectEachStudyWindowFitsTheGameWindowScrollsToEveryRowAndClosesOnEsc() {
  StudyGame g;
  g.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.window));
  WriteAMonthOfPlay(g);
  study::MissedIdiomList many;
  for (int k = 0; k < 10000; ++k) {
    std::u16string idiom = u"一石二鳥";
    idiom[0] = static_cast<char16_t>(0x4E00 + k);
    many.push_back({idiom, std::u16string(k % 5 * 40, u'意'), u"いっせきにちょう"});
  }
  ASSERT_TRUE(ui::WriteFileAtomically(g.NotebookPath(), study::MissedIdiomsText(many), nullptr));
  const int gameHeight = g.window.frameGeometry().height();
  ASSERT_GE(gameHeight, 505) << "the game window's area and its menu bar";

  bool looked = false;
  WhenOpen<qtfront::MissedIdiomsDialog>([&](qtfront::MissedIdiomsDialog& d) {
    looked = true;
    EXPECT_LE(d.frameGeometry().height(), gameHeight);
    EXPECT_TRUE(d.rect().contains(d.CloseButton()->geometry())) << "閉じる inside the window";
    QListView* list = d.List();
    ASSERT_EQ(Rows(list), 10000);
    EXPECT_TRUE(WholeIn(list, &d)) << "the list inside the window";
    QScrollBar* bar = list->verticalScrollBar();
    for (int row : {0, Rows(list) - 1}) {
      bar->setValue(row == 0 ? bar->minimum() : bar->maximum());
      QApplication::processEvents();
      EXPECT_TRUE(list->viewport()->rect().contains(RowRect(list, row)))
          << "entry " << row << " whole at its end of the scroll";
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &d, Qt::Key_Escape);
  });
  g.form.MissedIdiomsClick();
  EXPECT_TRUE(looked);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Esc closed the notebook's window";

  looked = false;
  WhenOpen<ProgressDialog>([&](ProgressDialog& d) {
    looked = true;
    EXPECT_LE(d.frameGeometry().height(), gameHeight);
    EXPECT_TRUE(d.rect().contains(d.CloseButton()->geometry())) << "閉じる inside the window";
    EXPECT_TRUE(WholeIn(d.FileLabel(), &d));
    ASSERT_EQ(d.MostMissed().size(), 10u);
    ASSERT_FALSE(d.Totals().empty());
    QScrollArea* body = d.Body();
    EXPECT_TRUE(WholeIn(body, &d)) << "the scrolling body inside the window";
    QScrollBar* bar = body->verticalScrollBar();
    bar->setValue(bar->minimum());
    QApplication::processEvents();
    EXPECT_TRUE(WholeIn(d.Totals().front().first, body->viewport())) << "the first total whole at the top";
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(WholeIn(d.MostMissed().back(), body->viewport())) << "the tenth idiom whole at the bottom";
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &d, Qt::Key_Escape);
  });
  g.form.ProgressItemClick();
  EXPECT_TRUE(looked);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Esc closed the learning window";
}

TEST(StudyWindows, EachFitsTheGameWindowsHeightScrollsToEveryRowAndEscClosesIt) {
  ExpectEachStudyWindowFitsTheGameWindowScrollsToEveryRowAndClosesOnEsc();
}

// Run only on a screen scaled by two (the frontend_scale_two entry sets QT_SCALE_FACTOR=2).
TEST(HighDpi, TheProgressWindowMirrorsItsModelCrisplyOnAScreenScaledByTwo) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run only by the frontend_scale_two entry, on a screen scaled by two";
  ExpectTheProgressWindowMirrorsItsModel();
}

TEST(HighDpi, TheProgressWindowShowsAnEmptyRecordsLineOnAScreenScaledByTwo) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run only by the frontend_scale_two entry, on a screen scaled by two";
  ExpectAnEmptyRecordShowsItsLineAlone();
}

TEST(HighDpi, EachStudyWindowFitsTheGameWindowsHeightScrollsToEveryRowAndEscClosesItOnAScreenScaledByTwo) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run only by the frontend_scale_two entry, on a screen scaled by two";
  ExpectEachStudyWindowFitsTheGameWindowScrollsToEveryRowAndClosesOnEsc();
}

}  // namespace

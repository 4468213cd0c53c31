#include "qt/progress_dialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "qt/form_painter.h"
#include "qt/study_look.h"

namespace qtfront {

using namespace look;
using study::ProgressWindow;

namespace {

// Pixel heights of the window's texts.
constexpr int kSectionPx = 15;  // the titles of the chart and of the list
constexpr int kNamePx = 13;     // a total's name
constexpr int kValuePx = 20;    // a total's value
constexpr int kScalePx = 12;    // the chart's scale and dates, the legend
constexpr int kPlacePx = 13;    // a missed idiom's place in the list
constexpr int kIdiomPx = 20;
constexpr int kReadingPx = 15;
constexpr int kCountsPx = 13;
constexpr int kEmptyPx = 16;
constexpr int kUnreadPx = 13;  // the lines the game cannot read, above the file line

constexpr int kPad = 8;       // inside a panel, around what it holds
constexpr int kGap = 12;      // between two texts on one line
constexpr int kSection = 10;  // between the sections
constexpr int kTickGap = 6;   // between a number of the scale and the bars
constexpr int kChartHeight = 156;
constexpr int kDateEvery = 7;  // days between two dates under the bars
constexpr int kWidth = 640;    // wide enough for 30 bars a glance can tell apart

QString Number(long long n) { return QString::number(n); }

// The x that halves a rect of any width.
int Middle(const QRect& r) { return r.left() + r.width() / 2; }

// A day's answers; a count of the day log is at most a billion, two of them fit here.
long long Answers(const ProgressWindow::DayBar& d) { return static_cast<long long>(d.Right) + d.Wrong; }

// The key to the bars' two inks, on the deep ground beside the chart's title.
class ChartKey final : public QWidget {
 public:
  explicit ChartKey(QWidget* parent) : QWidget(parent) {
    setAccessibleName(FromUtf16(ProgressWindow::RightLegend) + u'　' + FromUtf16(ProgressWindow::WrongLegend));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const QFontMetrics fm(Face(kScalePx, false));
    int width = 0;
    for (const Key& k : Keys()) width += Swatch() + 4 + fm.horizontalAdvance(k.text);
    return {width + kGap, std::max(fm.height(), Swatch())};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QFont font = Face(kScalePx, false);
    const QFontMetrics fm(font);
    p.setFont(font);
    int x = 0;
    const int baseline = (height() + fm.ascent() - fm.descent()) / 2;
    for (const Key& k : Keys()) {
      p.fillRect(QRect(x, (height() - Swatch()) / 2, Swatch(), Swatch()), k.ink);
      x += Swatch() + 4;
      p.setPen(kIdiom);
      p.drawText(QPoint(x, baseline), k.text);
      x += fm.horizontalAdvance(k.text) + kGap;
    }
  }

 private:
  struct Key {
    QColor ink;
    QString text;
  };
  static std::vector<Key> Keys() {
    return {{DayChart::RightInk, FromUtf16(ProgressWindow::RightLegend)},
            {DayChart::WrongInk, FromUtf16(ProgressWindow::WrongLegend)}};
  }
  static int Swatch() { return 12; }
};

// A section's title on the deep ground.
QLabel* SectionTitle(std::u16string_view text, QWidget* parent) {
  auto* title = new QLabel(FromUtf16(text), parent);
  title->setFont(Face(kSectionPx, true));
  SetInk(*title, kIdiom);
  return title;
}

}  // namespace

// --- the chart -----------------------------------------------------------------------

DayChart::DayChart(std::vector<ProgressWindow::DayBar> days, QWidget* parent) : QWidget(parent), days_(std::move(days)) {
  setAccessibleName(FromUtf16(ProgressWindow::ChartTitle));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  long long busiest = 0;
  for (const ProgressWindow::DayBar& d : days_) busiest = std::max(busiest, Answers(d));
  // The smallest round step that needs at most five lines of the scale above the ground.
  auto lines = [busiest](long long step) { return (busiest + step - 1) / step; };
  for (long long power = 1; lines(step_) > 5; power *= 10) {
    for (long long times : {1, 2, 5}) {
      step_ = times * power;
      if (lines(step_) <= 5) break;
    }
  }
  top_ = std::max<long long>(1, lines(step_)) * step_;
}

QSize DayChart::sizeHint() const { return {kWidth - 40, kChartHeight}; }
QSize DayChart::minimumSizeHint() const { return {240, kChartHeight}; }

QRect DayChart::PlotRect() const {
  const QFontMetrics fm(Face(kScalePx, false));
  const int left = kPad + fm.horizontalAdvance(Number(top_)) + kTickGap;
  const int top = kPad + fm.height() / 2;  // room for the top number, centred on its line
  // Room at the right for half of today's date, centred under the last bar.
  const int right = std::max(kPad, QFontMetrics(Face(kScalePx, true)).horizontalAdvance(QStringLiteral("12/31")) / 2);
  // Below the ground: the axis, a gap, the dates, and 今日 under today's.
  const int ground = height() - kPad / 2 - 2 * fm.height() - 4;
  return QRect(QPoint(left, top), QPoint(width() - right - 1, ground - 1));
}

QRect DayChart::BarColumn(std::size_t k) const {
  const QRect plot = PlotRect();
  const double slot = static_cast<double>(plot.width()) / static_cast<double>(std::max<std::size_t>(days_.size(), 1));
  const int from = plot.left() + static_cast<int>(std::floor(static_cast<double>(k) * slot));
  const int to = plot.left() + static_cast<int>(std::floor(static_cast<double>(k + 1) * slot));
  // Six tenths of its slot, so that neighbouring bars never touch.
  const int width = std::max(2, static_cast<int>(std::lround((to - from) * 0.6)));
  return QRect(from + (to - from - width) / 2, plot.top(), width, plot.height());
}

int DayChart::Pixels(long long count) const {
  if (count <= 0) return 0;
  const double h = static_cast<double>(count) * PlotRect().height() / static_cast<double>(top_);
  return std::max(1, static_cast<int>(std::lround(h)));
}

void DayChart::paintEvent(QPaintEvent*) {
  // Whole logical pixels throughout, without antialiasing: every edge falls on a device
  // pixel's edge at any whole ratio.
  QPainter p(this);
  p.fillRect(rect(), kNavy);
  const QRect plot = PlotRect();
  const int ground = plot.bottom() + 1;
  const QFont font = Face(kScalePx, false);
  const QFont todayFont = Face(kScalePx, true);
  const QFontMetrics fm(font);
  if (days_.empty()) return;

  // Today's bar on a lighter band over its whole slot.
  const QRect today = BarColumn(days_.size() - 1);
  const int slot = std::max(today.width() + 2, plot.width() / static_cast<int>(days_.size()));
  p.fillRect(QRect(Middle(today) - slot / 2, plot.top() - 2, slot, plot.height() + 2), kChosen);

  // The scale: a line and its number at every step, 0 on the ground.
  p.setFont(font);
  p.setPen(kQuiet);
  auto number = [&](long long value, int y) {
    p.drawText(QRect(0, y - fm.height() / 2, plot.left() - kTickGap, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
               Number(value));
  };
  for (long long v = step_; v <= top_; v += step_) {
    const int y = ground - Pixels(v);
    p.fillRect(QRect(plot.left(), y, plot.width(), 1), kRule);
    number(v, y);
  }
  number(0, ground);

  // The bars: right answers from the ground, wrong ones on top.
  for (std::size_t k = 0; k < days_.size(); ++k) {
    const ProgressWindow::DayBar& d = days_[k];
    const QRect column = BarColumn(k);
    const int right = Pixels(d.Right);
    const int both = std::max(Pixels(Answers(d)), right + (d.Wrong > 0 ? 1 : 0));
    p.fillRect(QRect(column.left(), ground - right, column.width(), right), RightInk);
    p.fillRect(QRect(column.left(), ground - both, column.width(), both - right), WrongInk);
  }
  p.fillRect(QRect(plot.left(), ground, plot.width(), 1), kQuiet);

  // Every 7th day's date back from today, centred under its bar and kept inside the chart.
  const int dateBaseline = ground + 3 + fm.ascent();
  for (std::size_t back = 0; back < days_.size(); back += kDateEvery) {
    const std::size_t k = days_.size() - 1 - back;
    const bool isToday = back == 0;
    const QString date = FromUtf16(ProgressWindow::DayName(days_[k].Date));
    const QFontMetrics dm(isToday ? todayFont : font);
    const int centre = Middle(BarColumn(k));
    auto place = [&](const QString& text) {
      return std::clamp(centre - dm.horizontalAdvance(text) / 2, 0, width() - kPad / 2 - dm.horizontalAdvance(text));
    };
    p.setPen(isToday ? kIdiom : kQuiet);
    if (isToday) {
      const QString mark = FromUtf16(ProgressWindow::TodayMark);
      DrawTextLines(p, todayFont,
                    {{QPointF(place(date), dateBaseline), date}, {QPointF(place(mark), dateBaseline + fm.height()), mark}});
    } else {
      p.setFont(font);
      p.drawText(QPoint(place(date), dateBaseline), date);
    }
  }
}

// --- the list of the idioms missed most ----------------------------------------------

MissedLine::MissedLine(int place, const ProgressWindow::Missed& missed, bool ruled, QWidget* parent)
    : QWidget(parent),
      place_(Number(place)),
      idiom_(FromUtf16(missed.Jukugo)),
      reading_(FromUtf16(missed.Yomi)),
      counts_(FromUtf16(missed.Counts)),
      ruled_(ruled) {
  setAccessibleName(idiom_ + u'　' + reading_ + u'　' + counts_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MissedLine::sizeHint() const {
  const QFontMetrics im(Face(kIdiomPx, true));
  return {kWidth - 40, im.height() + 6};
}

QSize MissedLine::minimumSizeHint() const { return {240, sizeHint().height()}; }

void MissedLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFont idiomFont = Face(kIdiomPx, true);
  const QFont placeFont = Face(kPlacePx, false);
  const QFont readingFont = Face(kReadingPx, false);
  const QFont countsFont = Face(kCountsPx, false);
  const QFontMetrics im(idiomFont);
  const int baseline = 3 + im.ascent();

  // Places right-aligned, so that 1 and 10 end in one column.
  const int placeRight = kPad + QFontMetrics(placeFont).horizontalAdvance(QStringLiteral("10"));
  p.setFont(placeFont);
  p.setPen(kQuiet);
  p.drawText(QPoint(placeRight - QFontMetrics(placeFont).horizontalAdvance(place_), baseline), place_);

  const int idiomLeft = placeRight + kGap;
  p.setPen(kIdiom);
  DrawTextLines(p, idiomFont, {{QPointF(idiomLeft, baseline), idiom_}});

  const QFontMetrics cm(countsFont);
  const int countsLeft = width() - kPad - cm.horizontalAdvance(counts_);
  p.setFont(countsFont);
  p.setPen(kQuiet);
  p.drawText(QPoint(countsLeft, baseline), counts_);

  const int readingLeft = idiomLeft + im.horizontalAdvance(idiom_) + kGap;
  p.setFont(readingFont);
  p.setPen(kReading);
  p.drawText(QPoint(readingLeft, baseline),
             QFontMetrics(readingFont).elidedText(reading_, Qt::ElideRight, std::max(0, countsLeft - kGap - readingLeft)));

  if (ruled_) p.fillRect(QRect(kPad, height() - 1, width() - 2 * kPad, 1), kRule);
}

// --- the window ------------------------------------------------------------------------

QSize ProgressDialog::FittedSize(int natural, const QRect& available, int gameHeight) {
  return look::FittedSize(QSize(kWidth, natural), QSize(360, 240), available, gameHeight);
}

ProgressDialog::ProgressDialog(const ProgressWindow& window, QWidget* parent) : QDialog(parent) {
  setWindowTitle(FromUtf16(ProgressWindow::Caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SetDeepGround(*this);
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // The width comes first: a narrow screen's window puts fewer totals to a row.
  auto* column = new QVBoxLayout(this);
  const QMargins margins = column->contentsMargins();
  const int gameHeight = GameWindowHeight(parent);
  const int width = FittedSize(0, available, gameHeight).width();
  const int bodyWidth = width - margins.left() - margins.right() - kScrollBarWidth;

  // What the record holds, in a scrolling body for a screen too small for all of it.
  auto* body = new QWidget;
  SetDeepGround(*body);
  auto* sections = new QVBoxLayout(body);
  sections->setContentsMargins(0, 0, 0, 0);
  sections->setSpacing(0);
  if (window.Empty()) {
    empty_ = new QLabel(LabelText(window.EmptyLine()), body);
    empty_->setFont(Face(kEmptyPx, false));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    empty_->setMargin(3 * kPad);
    SetPanelGround(*empty_);
    SetInk(*empty_, kIdiom);
    // Filling what the window's least height leaves, on the panels' ground.
    sections->addWidget(empty_, 1);
  } else {
    sections->addWidget(MakeTotals(window, bodyWidth, body));
    sections->addSpacing(kSection);

    auto* heading = new QHBoxLayout;
    heading->addWidget(SectionTitle(ProgressWindow::ChartTitle, body));
    heading->addStretch(1);
    legend_ = new ChartKey(body);
    heading->addWidget(legend_);
    sections->addLayout(heading);
    sections->addSpacing(4);
    chart_ = new DayChart(window.Chart(), body);
    sections->addWidget(chart_);

    // The next days' reviews, a line of day and count each, tomorrow first.
    sections->addSpacing(kSection);
    sections->addWidget(SectionTitle(ProgressWindow::ForecastTitle, body));
    sections->addSpacing(4);
    QStringList days;
    for (const ProgressWindow::DueDay& d : window.Forecast()) days << FromUtf16(ProgressWindow::ForecastName(d, window.Today()));
    forecast_ = new QLabel(days.join(QStringLiteral("　")), body);
    forecast_->setFont(Face(kNamePx, false));
    forecast_->setWordWrap(true);
    forecast_->setMargin(kPad);
    SetPanelGround(*forecast_);
    SetInk(*forecast_, kIdiom);
    sections->addWidget(forecast_);

    if (QWidget* list = MakeMostMissed(window, body)) {
      sections->addSpacing(kSection);
      sections->addWidget(SectionTitle(ProgressWindow::MostMissedTitle, body));
      sections->addSpacing(4);
      sections->addWidget(list);
    }
    sections->addStretch(1);
  }

  scroll_ = new QScrollArea(this);
  scroll_->setWidget(body);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->verticalScrollBar()->setStyleSheet(ScrollBarStyle());
  SetDeepGround(*scroll_->viewport());

  if (const std::u16string unread = window.UnreadLines(); !unread.empty()) {
    unread_ = new QLabel(LabelText(unread), this);
    unread_->setFont(Face(kUnreadPx, false));
    unread_->setWordWrap(true);
    unread_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetInk(*unread_, kMeaning);
    unread_->setFixedHeight(unread_->heightForWidth(width - margins.left() - margins.right()));
  }
  file_ = MakeFileLabel(this);
  close_ = MakeButton(this, ProgressWindow::CloseButton);
  close_->setDefault(true);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  startReviews_ = MakeButton(this, ProgressWindow::StartReviewsButton);
  startReviews_->setEnabled(window.CanStartReviews());
  connect(startReviews_, &QPushButton::clicked, this, [this, &window] {
    window.StartReviews();
    accept();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(startReviews_);
  buttons->addStretch(1);
  buttons->addWidget(close_);

  column->addWidget(scroll_, 1);
  column->addSpacing(4);
  if (unread_) {
    column->addWidget(unread_);
    column->addSpacing(4);
  }
  column->addWidget(file_);
  column->addSpacing(4);
  column->addLayout(buttons);

  // As tall as what it holds, and small enough for the screen the game is on and the
  // game's own window.
  const int bodyHeight = empty_ ? empty_->heightForWidth(width - margins.left() - margins.right()) : body->sizeHint().height();
  const int natural = column->sizeHint().height() - scroll_->sizeHint().height() + bodyHeight;
  const QSize size = FittedSize(natural, available, gameHeight);
  setFixedSize(size);
  SetFileLine(*file_, window.FileLine(), size.width() - margins.left() - margins.right());
  close_->setFocus();
}

QWidget* ProgressDialog::MakeTotals(const ProgressWindow& window, int width, QWidget* parent) {
  // Each its name and, at the right of its cell, its value, the names on the values'
  // baseline; three to a row, or as many as `width` has room for.
  const QFont nameFont = Face(kNamePx, false);
  const QFont valueFont = Face(kValuePx, false);
  const std::vector<ProgressWindow::Total> totals = window.Totals();
  int cell = 0;
  for (const ProgressWindow::Total& t : totals) {
    cell = std::max(cell, QFontMetrics(nameFont).horizontalAdvance(FromUtf16(t.Name)) + kGap +
                              QFontMetrics(valueFont).horizontalAdvance(FromUtf16(t.Value)));
  }
  constexpr int kBetween = 4 * kPad;
  int perRow = 3;
  while (perRow > 1 && perRow * cell + (perRow - 1) * kBetween > width - 4 * kPad) --perRow;

  auto* panel = new QWidget(parent);
  SetPanelGround(*panel);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(2 * kPad, kPad, 2 * kPad, kPad);
  grid->setHorizontalSpacing(kBetween);
  grid->setVerticalSpacing(kPad / 2);
  const int lift = QFontMetrics(valueFont).descent() - QFontMetrics(nameFont).descent();
  for (std::size_t k = 0; k < totals.size(); ++k) {
    auto* name = new QLabel(FromUtf16(totals[k].Name), panel);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    name->setContentsMargins(0, 0, 0, lift);
    SetInk(*name, kQuiet);
    auto* value = new QLabel(FromUtf16(totals[k].Value), panel);
    value->setFont(valueFont);
    value->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A count written by hand into the billions cuts its own cell short, never widens
    // the window's contents past its edge.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SetInk(*value, kIdiom);
    name->setBuddy(value);
    auto* cell = new QHBoxLayout;
    cell->setSpacing(kGap);
    cell->addWidget(name);
    cell->addWidget(value, 1);
    grid->addLayout(cell, static_cast<int>(k) / perRow, static_cast<int>(k) % perRow);
    totals_.emplace_back(name, value);
  }
  for (int c = 0; c < perRow; ++c) grid->setColumnStretch(c, 1);
  return panel;
}

QWidget* ProgressDialog::MakeMostMissed(const ProgressWindow& window, QWidget* parent) {
  const std::vector<ProgressWindow::Missed> most = window.MostMissed();
  if (most.empty()) return nullptr;
  auto* panel = new QWidget(parent);
  SetPanelGround(*panel);
  panel->setAccessibleName(FromUtf16(ProgressWindow::MostMissedTitle));
  auto* lines = new QVBoxLayout(panel);
  lines->setContentsMargins(0, kPad / 2, 0, kPad / 2);
  lines->setSpacing(0);
  for (std::size_t k = 0; k < most.size(); ++k) {
    auto* line = new MissedLine(static_cast<int>(k + 1), most[k], k + 1 < most.size(), panel);
    lines->addWidget(line);
    missed_.push_back(line);
  }
  return panel;
}

}  // namespace qtfront

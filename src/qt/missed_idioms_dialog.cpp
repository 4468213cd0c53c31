#include "qt/missed_idioms_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "study/notebook_window.h"
#include "qt/form_painter.h"
#include "qt/study_look.h"

namespace qtfront {

using namespace look;

namespace {

constexpr int kIdiomPx = 36;
constexpr int kReadingPx = 18;
constexpr int kMeaningPx = 16;
constexpr int kSchedulePx = 13;
constexpr int kPad = 8;      // around an entry's texts
constexpr int kGap = 16;     // between the idiom and its reading
constexpr int kLineGap = 4;  // between the idiom's line and the meaning

constexpr int kIdiomRole = Qt::UserRole;
constexpr int kReadingRole = Qt::UserRole + 1;
constexpr int kMeaningRole = Qt::UserRole + 2;
constexpr int kScheduleRole = Qt::UserRole + 3;

// A meaning broken into lines of `width`: between any two Japanese characters, and inside
// a long run of letters only where no space allows a break.
class MeaningLayout {
 public:
  MeaningLayout(const QString& text, int width) : layout_(text, Face(kMeaningPx, false)) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);
    layout_.beginLayout();
    for (;;) {
      QTextLine line = layout_.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(std::max(width, 1));
      line.setPosition(QPointF(0, height_));
      height_ += line.height();
    }
    layout_.endLayout();
  }
  int Height() const { return static_cast<int>(std::ceil(height_)); }
  void Draw(QPainter* p, QPoint at) { layout_.draw(p, at); }

 private:
  QTextLayout layout_;
  qreal height_ = 0;
};

// Draws one entry: the idiom large, its reading beside it and, at the line's far end,
// where it stands in review; the meaning wrapped below. Where the whole reading and the
// schedule do not fit on the idiom's line side by side, the schedule takes a line of its
// own under it, at the same far end.
class EntryDelegate final : public QStyledItemDelegate {
 public:
  explicit EntryDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const int width = TextWidth();
    int height = 2 * kPad + QFontMetrics(Face(kIdiomPx, true)).height();
    if (ScheduleBelow(index, width)) height += QFontMetrics(Face(kSchedulePx, false)).height();
    const QString meaning = index.data(kMeaningRole).toString();
    if (!meaning.isEmpty()) height += kLineGap + MeaningLayout(meaning, width).Height();
    return {width + 2 * kPad, height};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool chosen = option.state & QStyle::State_Selected;
    p->save();
    p->fillRect(r, chosen ? kChosen : kNavy);
    if (chosen) p->fillRect(QRect(r.left(), r.top(), 4, r.height()), kMeaning);
    p->setPen(kRule);
    p->drawLine(r.left() + kPad, r.bottom(), r.right() - kPad, r.bottom());

    const QFont idiomFont = Face(kIdiomPx, true);
    const QFontMetrics im(idiomFont);
    const QString idiom = index.data(kIdiomRole).toString();
    const int left = r.left() + kPad;
    const int top = r.top() + kPad;
    const int baseline = top + im.ascent();
    int below = top + im.height();  // where the next line starts
    p->setPen(kIdiom);
    DrawTextLines(*p, idiomFont, {{QPointF(left, baseline), idiom}});

    int readingRight = r.right() - kPad;
    const QString schedule = index.data(kScheduleRole).toString();
    if (!schedule.isEmpty()) {
      const QFont scheduleFont = Face(kSchedulePx, false);
      const QFontMetrics sm(scheduleFont);
      const int width = sm.horizontalAdvance(schedule);
      const bool ownLine = ScheduleBelow(index, r.width() - 2 * kPad);
      p->setFont(scheduleFont);
      p->setPen(kQuiet);
      p->drawText(QPoint(readingRight - width, ownLine ? below + sm.ascent() : baseline), schedule);
      if (ownLine) {
        below += sm.height();
      } else {
        readingRight -= width + kGap;
      }
    }

    const QFont readingFont = Face(kReadingPx, false);
    const int readingLeft = left + im.horizontalAdvance(idiom) + kGap;
    const QString reading = QFontMetrics(readingFont)
                                .elidedText(index.data(kReadingRole).toString(), Qt::ElideRight,
                                            std::max(0, readingRight - readingLeft));
    p->setFont(readingFont);
    p->setPen(kReading);
    p->drawText(QPoint(readingLeft, baseline), reading);

    const QString meaning = index.data(kMeaningRole).toString();
    if (!meaning.isEmpty()) {
      p->setPen(kMeaning);
      MeaningLayout(meaning, r.width() - 2 * kPad).Draw(p, QPoint(left, below + kLineGap));
    }
    p->restore();
  }

 private:
  // Whether the entry's schedule goes under the idiom's line of `width`.
  static bool ScheduleBelow(const QModelIndex& index, int width) {
    const QString schedule = index.data(kScheduleRole).toString();
    if (schedule.isEmpty()) return false;
    const int line = QFontMetrics(Face(kIdiomPx, true)).horizontalAdvance(index.data(kIdiomRole).toString()) + kGap +
                     QFontMetrics(Face(kReadingPx, false)).horizontalAdvance(index.data(kReadingRole).toString()) + kGap +
                     QFontMetrics(Face(kSchedulePx, false)).horizontalAdvance(schedule);
    return line > width;
  }
  int TextWidth() const { return std::max(list_->viewport()->width() - 2 * kPad, 1); }
  QListWidget* list_;
};

}  // namespace

QSize MissedIdiomsDialog::FittedSize(const QRect& available, int gameHeight) {
  return look::FittedSize(QSize(560, 480), QSize(320, 240), available, gameHeight);
}

MissedIdiomsDialog::MissedIdiomsDialog(study::MissedIdiomsWindow& window, QWidget* parent)
    : QDialog(parent), window_(window) {
  setWindowTitle(FromUtf16(study::MissedIdiomsWindow::Caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  SetDeepGround(*this);

  list_ = new QListWidget(this);
  list_->setItemDelegate(new EntryDelegate(list_));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll bar always stands, so that each entry is measured at the width it is drawn
  // at: a bar that came only once the list grew long would narrow the list under entries
  // measured wider, and the end of the scroll would cut the last one short.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setResizeMode(QListView::Adjust);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setAccessibleName(FromUtf16(study::MissedIdiomsWindow::Caption));
  // The scroll bar in the window's own colours: the deep ground as its groove, a handle
  // in the colour of the rules between the entries. A style sheet, so that every desktop
  // style draws it alike.
  list_->verticalScrollBar()->setStyleSheet(ScrollBarStyle());

  count_ = new QLabel(this);
  count_->setFont(Face(17, false));

  empty_ = new QLabel(this);
  empty_->setFont(Face(16, false));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  empty_->setMargin(kPad);
  // On the list's own ground, where the entries would stand.
  SetPanelGround(*empty_);

  pages_ = new QStackedWidget(this);
  pages_->addWidget(list_);
  pages_->addWidget(empty_);

  file_ = MakeFileLabel(this);

  // Return presses the button that has the focus; from the list it presses 閉じる.
  remembered_ = MakeButton(this, study::MissedIdiomsWindow::RememberedButton);
  clear_ = MakeButton(this, study::MissedIdiomsWindow::ClearButton);
  close_ = MakeButton(this, study::MissedIdiomsWindow::CloseButton);
  close_->setDefault(true);
  // Said where a pointer lingers and where a screen reader looks.
  for (auto [b, tip] : {std::pair{remembered_, study::MissedIdiomsWindow::RememberedTip},
                        std::pair{clear_, study::MissedIdiomsWindow::ClearTip}}) {
    b->setToolTip(FromUtf16(tip));
    b->setAccessibleDescription(FromUtf16(tip));
  }

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(remembered_);
  buttons->addWidget(clear_);
  buttons->addStretch(1);
  buttons->addWidget(close_);

  // What the list holds and where, above it; the buttons alone below it.
  auto* column = new QVBoxLayout(this);
  column->addWidget(count_);
  column->addWidget(file_);
  column->addSpacing(kLineGap);
  column->addWidget(pages_, 1);
  column->addSpacing(kLineGap);
  column->addLayout(buttons);

  // Fixed, and small enough for the screen the game is on and the game's own window; the
  // list scrolls instead.
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QSize size =
      FittedSize(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768), GameWindowHeight(parent));
  setFixedSize(size);
  const int lineWidth = size.width() - column->contentsMargins().left() - column->contentsMargins().right();
  SetFileLine(*file_, window_.FileLine(), lineWidth);

  connect(remembered_, &QPushButton::clicked, this, [this] {
    const int row = list_->currentRow();
    if (row < 0) return;
    if (window_.RememberedClick(static_cast<std::size_t>(row))) Refill(row);
  });
  // Delete in the list goes to the model with the idiom the player sees chosen, if any.
  // A shortcut is matched before the list sees the key, which an item view may keep for
  // its own search.
  auto* forget = new QShortcut(QKeySequence::Delete, list_);
  forget->setContext(Qt::WidgetShortcut);
  connect(forget, &QShortcut::activated, this, [this] {
    const QListWidgetItem* item = list_->currentItem();
    const int row = list_->currentRow();
    const bool chosen = item != nullptr && item->isSelected();
    if (window_.DeleteKey(chosen ? std::optional<std::size_t>(row) : std::nullopt)) Refill(row);
  });
  connect(clear_, &QPushButton::clicked, this, [this] {
    if (window_.ClearClick()) Refill(0);
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });

  Refill(0);
  list_->setFocus();
}

void MissedIdiomsDialog::Refill(int row) {
  list_->clear();
  const study::MissedIdiomList& entries = window_.Entries();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const study::MissedIdiom& m = entries[k];
    const QString idiom = FromUtf16(m.Jukugo);
    const QString reading = FromUtf16(m.Yomi);
    const QString meaning = FromUtf16(m.Imi);
    const QString schedule = FromUtf16(window_.ScheduleLine(k));
    // The item's text is what a screen reader says of it.
    QString said = idiom + u'　' + reading + u'　' + meaning;
    if (!schedule.isEmpty()) said += u'　' + schedule;
    auto* item = new QListWidgetItem(said, list_);
    item->setData(kIdiomRole, idiom);
    item->setData(kReadingRole, reading);
    item->setData(kMeaningRole, meaning);
    item->setData(kScheduleRole, schedule);
  }
  count_->setText(LabelText(window_.CountLine()));
  empty_->setText(LabelText(window_.EmptyLine()));
  pages_->setCurrentWidget(list_->count() > 0 ? static_cast<QWidget*>(list_) : empty_);
  if (list_->count() > 0) list_->setCurrentRow(std::clamp(row, 0, list_->count() - 1));
  UpdateButtons();
}

void MissedIdiomsDialog::UpdateButtons() {
  remembered_->setEnabled(list_->currentRow() >= 0);
  clear_->setEnabled(list_->count() > 0);
}

}  // namespace qtfront

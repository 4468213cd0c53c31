#include "qt/missed_idioms_dialog.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "study/notebook_window.h"
#include "qt/form_painter.h"
#include "qt/study_look.h"
#include "qt/wrapped_text.h"

namespace qtfront {

using namespace look;

// The notebook's entries as the list's rows, read from the window's model when the view
// asks: a row's text (Qt::DisplayRole) is what a screen reader says of its entry.
class NotebookRows final : public QAbstractListModel {
 public:
  NotebookRows(const study::MissedIdiomsWindow& window, QObject* parent)
      : QAbstractListModel(parent), window_(window), count_(window.Entries().size()) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(count_);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const study::MissedIdiom* m = index.isValid() ? Entry(index.row()) : nullptr;
    if (role != Qt::DisplayRole || m == nullptr) return {};
    QString said = FromUtf16(m->Jukugo) + u'　' + FromUtf16(m->Yomi) + u'　' + FromUtf16(m->Imi);
    if (const std::u16string schedule = Schedule(index.row()); !schedule.empty()) said += u'　' + FromUtf16(schedule);
    return said;
  }

  // Entry `row` of the model; none past its end.
  const study::MissedIdiom* Entry(int row) const {
    const study::MissedIdiomList& entries = window_.Entries();
    return row >= 0 && static_cast<std::size_t>(row) < entries.size() ? &entries[static_cast<std::size_t>(row)] : nullptr;
  }
  std::u16string Schedule(int row) const { return window_.ScheduleLine(static_cast<std::size_t>(row)); }

  // The model's entries changed: every row is read again.
  void Reset() {
    beginResetModel();
    count_ = window_.Entries().size();
    endResetModel();
  }

 private:
  const study::MissedIdiomsWindow& window_;
  std::size_t count_;  // the rows the view was told of
};

namespace {

constexpr int kIdiomPx = 36;
constexpr int kReadingPx = 18;
constexpr int kMeaningPx = 16;
constexpr int kSchedulePx = 13;
constexpr int kPad = 8;      // around an entry's texts
constexpr int kGap = 16;     // between the idiom and its reading
constexpr int kLineGap = 4;  // between the idiom's line and the meaning

// Draws one entry: the idiom large, its reading beside it and, at the line's far end,
// where it stands in review; the meaning wrapped below. Where the whole reading and the
// schedule do not fit on the idiom's line side by side, the schedule takes a line of its
// own under it, at the same far end.
// Each row is measured once for the list's width, the first time the list asks, and
// drawn by the same measure.
class EntryDelegate final : public QStyledItemDelegate {
 public:
  EntryDelegate(QListView* list, const NotebookRows& rows)
      : QStyledItemDelegate(list),
        list_(list),
        rows_(rows),
        idiomFont_(Face(kIdiomPx, true)),
        readingFont_(Face(kReadingPx, false)),
        meaningFont_(Face(kMeaningPx, false)),
        scheduleFont_(Face(kSchedulePx, false)),
        idiomWidths_(idiomFont_),
        readingWidths_(readingFont_),
        meaningWidths_(meaningFont_),
        scheduleWidths_(scheduleFont_),
        idiomHeight_(QFontMetrics(idiomFont_).height()),
        scheduleHeight_(QFontMetrics(scheduleFont_).height()) {
    connect(&rows, &QAbstractItemModel::modelReset, this, [this] { shapes_.clear(); });
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const int width = TextWidth();
    return {width + 2 * kPad, ShapeOf(index.row(), width).Height};
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const study::MissedIdiom* m = rows_.Entry(index.row());
    if (m == nullptr) return;
    const QRect r = option.rect;
    const bool chosen = option.state & QStyle::State_Selected;
    p->save();
    p->fillRect(r, chosen ? kChosen : kNavy);
    if (chosen) p->fillRect(QRect(r.left(), r.top(), 4, r.height()), kMeaning);
    p->setPen(kRule);
    p->drawLine(r.left() + kPad, r.bottom(), r.right() - kPad, r.bottom());

    const QFontMetrics im(idiomFont_);
    const QString idiom = FromUtf16(m->Jukugo);
    const int left = r.left() + kPad;
    const int top = r.top() + kPad;
    const int baseline = top + im.ascent();
    int below = top + im.height();  // where the next line starts
    p->setPen(kIdiom);
    DrawTextLines(*p, idiomFont_, {{QPointF(left, baseline), idiom}});

    int readingRight = r.right() - kPad;
    const QString schedule = FromUtf16(rows_.Schedule(index.row()));
    if (!schedule.isEmpty()) {
      const QFontMetrics sm(scheduleFont_);
      const int width = sm.horizontalAdvance(schedule);
      const bool ownLine = ShapeOf(index.row(), r.width() - 2 * kPad).ScheduleBelow;
      p->setFont(scheduleFont_);
      p->setPen(kQuiet);
      p->drawText(QPoint(readingRight - width, ownLine ? below + sm.ascent() : baseline), schedule);
      if (ownLine) {
        below += sm.height();
      } else {
        readingRight -= width + kGap;
      }
    }

    const int readingLeft = left + im.horizontalAdvance(idiom) + kGap;
    const QString reading = QFontMetrics(readingFont_).elidedText(FromUtf16(m->Yomi), Qt::ElideRight,
                                                                  std::max(0, readingRight - readingLeft));
    p->setFont(readingFont_);
    p->setPen(kReading);
    p->drawText(QPoint(readingLeft, baseline), reading);

    if (!m->Imi.empty()) {
      p->setPen(kMeaning);
      WrappedText(FromUtf16(m->Imi), meaningFont_, r.width() - 2 * kPad).Draw(p, QPoint(left, below + kLineGap));
    }
    p->restore();
  }

 private:
  struct Shape {
    int Height = 0;  // 0: not measured yet
    bool ScheduleBelow = false;
  };

  // Row `row`'s shape at a text width of `width`, measured at its first use; the rows
  // measured for another width are measured again.
  Shape ShapeOf(int row, int width) const {
    if (width != shapedWidth_ || shapes_.size() != static_cast<std::size_t>(rows_.rowCount())) {
      shapes_.assign(static_cast<std::size_t>(rows_.rowCount()), Shape{});
      shapedWidth_ = width;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= shapes_.size()) return Measure(row, width);
    Shape& shape = shapes_[static_cast<std::size_t>(row)];
    if (shape.Height == 0) shape = Measure(row, width);
    return shape;
  }

  Shape Measure(int row, int width) const {
    Shape shape;
    shape.Height = 2 * kPad + idiomHeight_;
    const study::MissedIdiom* m = rows_.Entry(row);
    if (m == nullptr) return shape;
    if (const std::u16string schedule = rows_.Schedule(row); !schedule.empty()) {
      shape.ScheduleBelow = ScheduleBelow(*m, schedule, width);
      if (shape.ScheduleBelow) shape.Height += scheduleHeight_;
    }
    if (!m->Imi.empty()) shape.Height += kLineGap + meaningWidths_.WrappedHeight(m->Imi, width);
    return shape;
  }

  // Whether the idiom, its whole reading and the schedule overrun a line of `width`.
  // Measured as the characters' widths summed, which in the game's faces is the width
  // they are drawn at; where a pixel misjudged it, the schedule takes its own line or the
  // reading is cut a character sooner, and the row is drawn as measured either way.
  bool ScheduleBelow(const study::MissedIdiom& m, std::u16string_view schedule, int width) const {
    const auto idiom = idiomWidths_.Width(m.Jukugo);
    const auto reading = readingWidths_.Width(m.Yomi);
    const auto scheduleWidth = scheduleWidths_.Width(schedule);
    if (idiom && reading && scheduleWidth) {
      return qRound(*idiom) + kGap + qRound(*reading) + kGap + qRound(*scheduleWidth) > width;
    }
    const int line = QFontMetrics(idiomFont_).horizontalAdvance(FromUtf16(m.Jukugo)) + kGap +
                     QFontMetrics(readingFont_).horizontalAdvance(FromUtf16(m.Yomi)) + kGap +
                     QFontMetrics(scheduleFont_).horizontalAdvance(FromUtf16(schedule));
    return line > width;
  }

  int TextWidth() const { return std::max(list_->viewport()->width() - 2 * kPad, 1); }

  QListView* list_;
  const NotebookRows& rows_;
  QFont idiomFont_, readingFont_, meaningFont_, scheduleFont_;
  mutable TextMeasure idiomWidths_, readingWidths_, meaningWidths_, scheduleWidths_;
  int idiomHeight_;
  int scheduleHeight_;
  mutable std::vector<Shape> shapes_;  // by row
  mutable int shapedWidth_ = -1;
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

  list_ = new QListView(this);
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
  // The rows come last: a view with rows lays them all out for some of the settings above,
  // at a width the list does not keep.
  rows_ = new NotebookRows(window_, list_);
  list_->setModel(rows_);
  list_->setItemDelegate(new EntryDelegate(list_, *rows_));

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
    const int row = CurrentRow();
    if (row < 0) return;
    if (window_.RememberedClick(static_cast<std::size_t>(row))) Refill(row);
  });
  // Delete in the list goes to the model with the idiom the player sees chosen, if any.
  // A shortcut is matched before the list sees the key, which an item view may keep for
  // its own search.
  auto* forget = new QShortcut(QKeySequence::Delete, list_);
  forget->setContext(Qt::WidgetShortcut);
  connect(forget, &QShortcut::activated, this, [this] {
    const int row = CurrentRow();
    const bool chosen = row >= 0 && list_->selectionModel()->isSelected(list_->currentIndex());
    if (window_.DeleteKey(chosen ? std::optional<std::size_t>(row) : std::nullopt)) Refill(row);
  });
  connect(clear_, &QPushButton::clicked, this, [this] {
    if (window_.ClearClick()) Refill(0);
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateButtons(); });

  Refill(0);
  list_->setFocus();
}

void MissedIdiomsDialog::Refill(int row) {
  rows_->Reset();
  const int count = rows_->rowCount();
  count_->setText(LabelText(window_.CountLine()));
  empty_->setText(LabelText(window_.EmptyLine()));
  pages_->setCurrentWidget(count > 0 ? static_cast<QWidget*>(list_) : empty_);
  if (count > 0) {
    list_->selectionModel()->setCurrentIndex(rows_->index(std::clamp(row, 0, count - 1)),
                                             QItemSelectionModel::ClearAndSelect);
  }
  UpdateButtons();
}

int MissedIdiomsDialog::CurrentRow() const {
  const QModelIndex current = list_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void MissedIdiomsDialog::UpdateButtons() {
  remembered_->setEnabled(CurrentRow() >= 0);
  clear_->setEnabled(rows_->rowCount() > 0);
}

}  // namespace qtfront

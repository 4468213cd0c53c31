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
#include <utility>

#include "app/form1.h"
#include "study/notebook_window.h"
#include "qt/form_painter.h"
#include "qt/game_window.h"

namespace qtfront {

namespace {

// The game's own colours: its navy ground, the right idiom white, the reading lime and
// the meaning yellow, as the verdict showed them. Around the list the ground is deeper,
// so that the window stands apart from the game behind it.
const QColor kNavy(0, 0, 128);
const QColor kDeep(0, 0, 64);
const QColor kChosen(40, 40, 176);
const QColor kRule(48, 48, 160);
const QColor kIdiom(255, 255, 255);
const QColor kReading(0, 255, 0);
const QColor kMeaning(255, 255, 0);
const QColor kQuiet(208, 208, 224);
const QColor kGrip(96, 96, 208);  // the scroll bar's handle under the pointer

constexpr int kIdiomPx = 36;
constexpr int kReadingPx = 18;
constexpr int kMeaningPx = 16;
constexpr int kPad = 8;      // around an entry's texts
constexpr int kGap = 16;     // between the idiom and its reading
constexpr int kLineGap = 4;  // between the idiom's line and the meaning

constexpr int kIdiomRole = Qt::UserRole;
constexpr int kReadingRole = Qt::UserRole + 1;
constexpr int kMeaningRole = Qt::UserRole + 2;

QFont Face(int px, bool bold) { return ToQFont(ui::Font{u"ＭＳ Ｐゴシック", px, 0, bold, false, false}); }

QString FromUtf16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A text of the window's model for a label: its "\r" line breaks as the label's own.
QString LabelText(std::u16string_view text) { return FromUtf16(text).replace(u'\r', u'\n'); }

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

// Draws one entry: the idiom large, its reading beside it, the meaning wrapped below.
class EntryDelegate final : public QStyledItemDelegate {
 public:
  explicit EntryDelegate(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const int width = TextWidth();
    int height = 2 * kPad + QFontMetrics(Face(kIdiomPx, true)).height();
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
    p->setPen(kIdiom);
    DrawTextLines(*p, idiomFont, {{QPointF(left, baseline), idiom}});

    const QFont readingFont = Face(kReadingPx, false);
    const int readingLeft = left + im.horizontalAdvance(idiom) + kGap;
    const QString reading = QFontMetrics(readingFont)
                                .elidedText(index.data(kReadingRole).toString(), Qt::ElideRight,
                                            std::max(0, r.right() - kPad - readingLeft));
    p->setFont(readingFont);
    p->setPen(kReading);
    p->drawText(QPoint(readingLeft, baseline), reading);

    const QString meaning = index.data(kMeaningRole).toString();
    if (!meaning.isEmpty()) {
      p->setPen(kMeaning);
      MeaningLayout(meaning, r.width() - 2 * kPad).Draw(p, QPoint(left, top + im.height() + kLineGap));
    }
    p->restore();
  }

 private:
  int TextWidth() const { return std::max(list_->viewport()->width() - 2 * kPad, 1); }
  QListWidget* list_;
};

}  // namespace

void AttachMissedIdiomsWindow(TForm1& form, GameWindow& window) {
  form.ShowMissedIdiomsWindow = [&window](study::MissedIdiomsWindow& notebook) {
    window.Sync(true);
    MissedIdiomsDialog dialog(notebook, &window);
    dialog.exec();
  };
}

QSize MissedIdiomsDialog::FittedSize(const QRect& available) {
  const QSize wanted(560, 480);
  const QSize least(320, 240);
  constexpr int kMargin = 48;
  return {std::max(least.width(), std::min(wanted.width(), available.width() - kMargin)),
          std::max(least.height(), std::min(wanted.height(), available.height() - kMargin))};
}

MissedIdiomsDialog::MissedIdiomsDialog(study::MissedIdiomsWindow& window, QWidget* parent)
    : QDialog(parent), window_(window) {
  setWindowTitle(FromUtf16(study::MissedIdiomsWindow::Caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  QPalette ground = palette();
  ground.setColor(QPalette::Window, kDeep);
  ground.setColor(QPalette::WindowText, kIdiom);
  ground.setColor(QPalette::Base, kNavy);
  ground.setColor(QPalette::Text, kIdiom);
  setPalette(ground);
  setAutoFillBackground(true);

  list_ = new QListWidget(this);
  list_->setItemDelegate(new EntryDelegate(list_));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setResizeMode(QListView::Adjust);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setAccessibleName(FromUtf16(study::MissedIdiomsWindow::Caption));
  // The scroll bar in the window's own colours: the deep ground as its groove, a handle
  // in the colour of the rules between the entries. A style sheet, so that every desktop
  // style draws it alike.
  list_->verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { background: %1; width: 14px; margin: 0; border: none; }"
                     "QScrollBar::handle:vertical { background: %2; min-height: 32px; margin: 2px; border-radius: 5px; }"
                     "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %3; }"
                     "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
                     "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
          .arg(kDeep.name(), kRule.name(), kGrip.name()));

  count_ = new QLabel(this);
  count_->setFont(Face(17, false));

  empty_ = new QLabel(this);
  empty_->setFont(Face(16, false));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setWordWrap(true);
  empty_->setMargin(kPad);
  // On the list's own ground, where the entries would stand.
  QPalette listGround = empty_->palette();
  listGround.setColor(QPalette::Window, kNavy);
  empty_->setPalette(listGround);
  empty_->setAutoFillBackground(true);

  pages_ = new QStackedWidget(this);
  pages_->addWidget(list_);
  pages_->addWidget(empty_);

  file_ = new QLabel(this);
  file_->setFont(Face(13, false));
  file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPalette quiet = file_->palette();
  quiet.setColor(QPalette::WindowText, kQuiet);
  file_->setPalette(quiet);

  // Return presses the button that has the focus; from the list it presses 閉じる.
  auto button = [this](std::u16string_view caption) {
    auto* b = new QPushButton(FromUtf16(caption), this);
    b->setFont(Face(15, false));
    b->setPalette(QApplication::palette());
    b->setAutoDefault(true);
    return b;
  };
  remembered_ = button(study::MissedIdiomsWindow::RememberedButton);
  clear_ = button(study::MissedIdiomsWindow::ClearButton);
  close_ = button(study::MissedIdiomsWindow::CloseButton);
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

  // Fixed, and small enough for the screen the game is on; the list scrolls instead.
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QSize size = FittedSize(screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
  setFixedSize(size);
  const int lineWidth = size.width() - column->contentsMargins().left() - column->contentsMargins().right();
  const QString path = FromUtf16(window_.FileLine());
  file_->setText(QFontMetrics(file_->font()).elidedText(path, Qt::ElideMiddle, lineWidth));
  file_->setToolTip(path);
  file_->setAccessibleName(path);

  connect(remembered_, &QPushButton::clicked, this, [this] {
    const int row = list_->currentRow();
    if (row < 0) return;
    window_.RememberedClick(static_cast<std::size_t>(row));
    Refill(row);
  });
  // Delete in the list takes out the idiom the player sees chosen, as 覚えた does. A
  // shortcut is matched before the list sees the key, which an item view may keep for
  // its own search.
  auto* forget = new QShortcut(QKeySequence::Delete, list_);
  forget->setContext(Qt::WidgetShortcut);
  connect(forget, &QShortcut::activated, this, [this] {
    const QListWidgetItem* chosen = list_->currentItem();
    if (chosen != nullptr && chosen->isSelected()) remembered_->click();
  });
  connect(clear_, &QPushButton::clicked, this, [this] {
    window_.ClearClick();
    Refill(0);
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });

  Refill(0);
  list_->setFocus();
}

void MissedIdiomsDialog::Refill(int row) {
  list_->clear();
  for (const study::MissedIdiom& m : window_.Entries()) {
    const QString idiom = FromUtf16(m.Jukugo);
    const QString reading = FromUtf16(m.Yomi);
    const QString meaning = FromUtf16(m.Imi);
    // The item's text is what a screen reader says of it.
    auto* item = new QListWidgetItem(idiom + u'　' + reading + u'　' + meaning, list_);
    item->setData(kIdiomRole, idiom);
    item->setData(kReadingRole, reading);
    item->setData(kMeaningRole, meaning);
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

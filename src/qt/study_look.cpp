/*
 * Gives windows one look: fonts, dark grounds, text colours, buttons, a scroll bar style sheet and
 * a selectable file line, plus the arithmetic that sizes a window. The setters copy a widget's
 * current palette, change a few roles and put it back, so the other colours survive. Widgets made
 * here belong to the parent passed in, which deletes them.
 */
#include "qt/study_look.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "qt/form_painter.h"

namespace qtfront::look {

QFont Face(int px, bool bold) { return ToQFont(ui::Font{u"ＭＳ Ｐゴシック", px, 0, bold, false, false}); }

QString FromUtf16(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Each carriage return becomes a line break of its own, so a CR LF pair would give two.
QString LabelText(std::u16string_view text) { return FromUtf16(text).replace(u'\r', u'\n'); }

void SetDeepGround(QWidget& window) {
  QPalette ground = window.palette();
  ground.setColor(QPalette::Window, kDeep);
  ground.setColor(QPalette::WindowText, kIdiom);
  ground.setColor(QPalette::Base, kNavy);
  ground.setColor(QPalette::Text, kIdiom);
  window.setPalette(ground);
  window.setAutoFillBackground(true);
}

void SetPanelGround(QWidget& panel) {
  QPalette ground = panel.palette();
  ground.setColor(QPalette::Window, kNavy);
  panel.setPalette(ground);
  // A child widget doesn't paint its Window colour unless told to; without this the parent's
  // ground would show through.
  panel.setAutoFillBackground(true);
}

void SetInk(QWidget& widget, const QColor& colour) {
  QPalette ink = widget.palette();
  ink.setColor(QPalette::WindowText, colour);
  widget.setPalette(ink);
}

QPushButton* MakeButton(QWidget* parent, std::u16string_view caption) {
  auto* b = new QPushButton(FromUtf16(caption), parent);
  b->setFont(Face(15, false));
  b->setPalette(QApplication::palette());
  b->setAutoDefault(true);
  return b;
}

QString ScrollBarStyle() {
  return QStringLiteral(
             "QScrollBar:vertical { background: %1; width: %4px; margin: 0; border: none; }"
             "QScrollBar::handle:vertical { background: %2; min-height: 32px; margin: 2px; border-radius: 5px; }"
             "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %3; }"
             "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
             "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
      .arg(kDeep.name(), kRule.name(), kGrip.name(), QString::number(kScrollBarWidth));
}

QLabel* MakeFileLabel(QWidget* parent) {
  auto* file = new QLabel(parent);
  file->setFont(Face(13, false));
  file->setTextInteractionFlags(Qt::TextSelectableByMouse);
  SetInk(*file, kQuiet);
  return file;
}

// The text is cut for `width` pixels in the label's present font, so call this again after either
// changes. Tooltip and accessible name keep the whole line.
void SetFileLine(QLabel& label, std::u16string_view line, int width) {
  const QString whole = FromUtf16(line);
  label.setText(QFontMetrics(label.font()).elidedText(whole, Qt::ElideMiddle, width));
  label.setToolTip(whole);
  label.setAccessibleName(whole);
}

// The least size wins over every limit, even the screen's. Wanted 900x1000, least 400x300, on
// 1280x720 with a game height of 600, gives 900x600.
QSize FittedSize(QSize wanted, QSize least, const QRect& available, int gameHeight) {
  constexpr int kMargin = 48;
  return {std::max(least.width(), std::min(wanted.width(), available.width() - kMargin)),
          std::max(least.height(), std::min({wanted.height(), available.height() - kMargin, gameHeight}))};
}

int GameWindowHeight(const QWidget* owner) {
  // No owner means no limit: the largest int drops out of FittedSize's minimum.
  if (owner == nullptr) return std::numeric_limits<int>::max();
  const QWidget* game = owner->window();
  // A window not yet shown has only its layout's word for its size.
  return game->isVisible() ? game->height() : std::max(game->height(), game->sizeHint().height());
}

}  // namespace qtfront::look

// What the study windows share so that they read as one family with the game: its navy
// ground and ink colours, its Japanese face, their buttons, scroll bar and file line, and
// how large they open on a given screen.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <string_view>

class QLabel;
class QPushButton;
class QWidget;

namespace qtfront::look {

// The game's own colours: its navy ground, the right idiom white, the reading lime and
// the meaning yellow, as the verdict showed them. Around the panels the ground is
// deeper, so that a study window stands apart from the game behind it.
inline const QColor kNavy(0, 0, 128);
inline const QColor kDeep(0, 0, 64);
inline const QColor kChosen(40, 40, 176);
inline const QColor kRule(48, 48, 160);
inline const QColor kIdiom(255, 255, 255);
inline const QColor kReading(0, 255, 0);
inline const QColor kMeaning(255, 255, 0);
inline const QColor kQuiet(208, 208, 224);
inline const QColor kGrip(96, 96, 208);  // the scroll bar's handle under the pointer

// The game's Japanese face at a pixel height.
QFont Face(int px, bool bold);

QString FromUtf16(std::u16string_view text);
// A text of a window's model for a label: its "\r" line breaks as the label's own.
QString LabelText(std::u16string_view text);

// The deep ground around the panels, white text on it.
void SetDeepGround(QWidget& window);
// The navy ground of a panel, filled behind its children.
void SetPanelGround(QWidget& panel);
// Text in `colour` on whatever ground the widget stands on.
void SetInk(QWidget& widget, const QColor& colour);

// A button of the desktop's own look in the game's face; Return presses it when it has
// the focus.
QPushButton* MakeButton(QWidget* parent, std::u16string_view caption);

// A vertical scroll bar in the window's blues, for a style sheet: every desktop style
// then draws it alike, kScrollBarWidth wide.
inline constexpr int kScrollBarWidth = 14;
QString ScrollBarStyle();

// The small, selectable line naming a file, cut in its middle to `width` (the whole path
// goes to its tool tip and to a screen reader).
QLabel* MakeFileLabel(QWidget* parent);
void SetFileLine(QLabel& label, std::u16string_view line, int width);

// A window's size on a screen whose free area is `available`, over a game window
// `gameHeight` tall (its menu bar included): `wanted`, or less so that it fits the screen
// with a margin and is no taller than the game window; never below `least`.
QSize FittedSize(QSize wanted, QSize least, const QRect& available, int gameHeight);

// How tall the window `owner` belongs to stands on the screen, laid out or about to be;
// without an owner, no bound.
int GameWindowHeight(const QWidget* owner);

}  // namespace qtfront::look

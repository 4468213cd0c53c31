// The real main window: a menu bar mirrored from the model's menu items, the game area
// that paints the model and hands it every mouse event, the keys, and one precise
// QTimer per model timer. No game rule lives here.
#pragma once

#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <map>

#include "qt/form_painter.h"
#include "ui/form.h"

class QAction;

namespace qtfront {

// Shows one toolkit window's client area and hands it the mouse: the game area of the
// main window, and the whole of the About window.
class FormView final : public QWidget {
 public:
  FormView(ui::Form& form, std::function<void()> afterEvent, QWidget* parent);
  // Schedules a repaint of just the places whose controls changed since the last call,
  // and tells a screen reader of a named label whose caption changed.
  void RefreshChanged();
  const ui::Form& Form() const { return form_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Tab and Shift+Tab go round the controls that take a click (the About window's link),
  // framed once reached; Enter or Space clicks the one reached.
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // What a control looked like when last painted: enough to tell whether it changed.
  struct Snapshot {
    bool visible = false;
    QRect rect;
    std::uint64_t content = 0;  // picture id or label revision
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take(const ui::Control& c) const;

  ui::Form& form_;
  ui::Control* focused_ = nullptr;  // reached by Tab; none until the keyboard is used
  std::function<void()> afterEvent_;
  FormPainter painter_;
  std::vector<Snapshot> painted_;
};

// A modal window of the game without a menu, such as the About window.
class FormDialog final : public QDialog {
 public:
  FormDialog(ui::Form& form, QWidget* parent);
  FormView* View() const { return view_; }

 private:
  FormView* view_;
};

// Where a window of `frame` size opens on a screen whose free area is `available`:
// centred, except that its top-left corner, and with it the menu bar, never lies above
// or left of that area, also when the window is larger than the screen.
QPoint CentredPlacement(QSize frame, const QRect& available);

class GameWindow final : public QMainWindow {
 public:
  explicit GameWindow(ui::Form& form);

  // Mirrors the model onto the screen: menu states, then a repaint. `now` repaints at
  // once (before a modal box) instead of at the next paint event.
  void Sync(bool now = false);
  FormView* Area() const { return area_; }
  // Places the window in the middle of its screen, its menu bar always on it.
  void Centre();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A window that loses the keyboard never hears the release of a held key: every key
  // counts as released then.
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenu();
  void BindTimers();

  ui::Form& form_;
  FormView* area_;
  std::map<ui::MenuItem*, QAction*> actions_;
  std::map<ui::MenuItem*, std::u16string> captions_;  // each action's text as last set from its item
  std::map<ui::Timer*, QTimer*> timers_;
  bool closeAnswered_ = false;  // the game's own close has had its question answered
};

}  // namespace qtfront

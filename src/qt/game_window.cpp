/*
 * Connects a toolkit form to Qt: widgets pass mouse, keys, menu clicks and timer ticks to the
 * model, and then bring the screen in line with what the model changed. FormView paints the form
 * and repaints only controls whose snapshot differs from the last one. GameWindow adds the menu,
 * the timers, the keyboard filter and the closing question, and its Sync has to run after model
 * calls that may alter menu items or controls. FormDialog shows a form with a view alone. Both
 * windows hold references or pointers into the form, which must outlive them.
 */
#include "qt/game_window.h"

#include "qt/accessible_labels.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace qtfront {

namespace {

std::optional<ui::MouseButton> ToButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return ui::MouseButton::Left;
    case Qt::RightButton: return ui::MouseButton::Right;
    case Qt::MiddleButton: return ui::MouseButton::Middle;
    // Other buttons give no value, so the mouse handlers leave the model alone.
    default: return std::nullopt;
  }
}

// The virtual key code the game's key handler expects, or 0 for keys it never looks at.
int ToVirtualKey(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Escape: return ui::keys::Escape;
    case Qt::Key_Space: return ui::keys::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ui::keys::Enter;
    case Qt::Key_Left: return ui::keys::Left;
    case Qt::Key_Right: return ui::keys::Right;
    case Qt::Key_Down: return ui::keys::Down;
    case Qt::Key_Pause: return ui::keys::Pause;
    default: break;
  }
  // Qt's codes for digits and letters are the plain character codes, so Key_A equals the 'A' that
  // changeEvent sends.
  int k = e.key();
  if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
  return 0;
}

}  // namespace

FormView::FormView(ui::Form& form, std::function<void()> afterEvent, QWidget* parent)
    : QWidget(parent), form_(form), afterEvent_(std::move(afterEvent)) {
  setFixedSize(form.ClientWidth, form.ClientHeight);
  // Without tracking, Qt reports moves only while a button is held down.
  setMouseTracking(true);
  // Qt then skips erasing the background, which relies on the painter filling the whole client
  // area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, form.InputMode != ui::ImeMode::Disable);
  setFocusPolicy(Qt::StrongFocus);
}

void FormView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  painter_.Paint(p, form_);
  if (focused_ && focused_->Visible) {
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(focused_->Left - 2, focused_->Top - 1, focused_->Width + 3, focused_->Height + 1);
  }
}

// Tab and Shift+Tab walk the visible controls that have a click handler, in control order and
// round the ends: after the last of three comes the first. If the marked control is gone from that
// list, the walk starts at the first or last. With none to visit, Qt moves the focus as usual.
bool FormView::focusNextPrevChild(bool next) {
  std::vector<ui::Control*> clickable;
  for (ui::Control* c : form_.Controls()) {
    if (c->OnClick && c->Visible) clickable.push_back(c);
  }
  if (clickable.empty()) return QWidget::focusNextPrevChild(next);
  auto at = std::find(clickable.begin(), clickable.end(), focused_);
  if (at == clickable.end()) {
    focused_ = next ? clickable.front() : clickable.back();
  } else if (next) {
    focused_ = std::next(at) == clickable.end() ? clickable.front() : *std::next(at);
  } else {
    focused_ = at == clickable.begin() ? clickable.back() : *std::prev(at);
  }
  update();
  return true;
}

void FormView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // In GameWindow the event filter takes these keys first unless Alt is held, so this click mainly
  // serves dialogs.
  if (focused_ && focused_->Visible && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    focused_->OnClick(focused_);
    afterEvent_();
    return;
  }
  QWidget::keyPressEvent(event);
}

FormView::Snapshot FormView::Take(const ui::Control& c) const {
  Snapshot s;
  s.visible = c.Visible;
  s.rect = QRect(c.Left, c.Top, c.Width, c.Height);
  if (c.GetKind() == ui::Control::Kind::Image) {
    const auto& img = static_cast<const ui::Image&>(c);
    // Packs the id and two flags into one number: picture 5, stretched and not transparent, gives
    // 22. A property that alters the drawing must feed the snapshot, or changing it alone causes
    // no repaint.
    s.content = img.GetPicture().Id() * 4 + (img.Stretch ? 2 : 0) + (img.Transparent ? 1 : 0);
  } else {
    const auto& lbl = static_cast<const ui::Label&>(c);
    s.content = lbl.Revision() * 2 + (lbl.Transparent ? 1 : 0);
    // Italic and bold glyphs may reach a little past the measured box.
    s.rect.adjust(-8, -4, 8, 4);
  }
  return s;
}

// Compares each control with its snapshot from the last call and asks for a repaint of the areas
// that differ. Snapshots are matched by position in the control list.
void FormView::RefreshChanged() {
  const auto& controls = form_.Controls();
  if (painted_.size() != controls.size()) {
    painted_.assign(controls.size(), Snapshot{});
    update();
  }
  int named = 0;  // the index among the labels a screen reader is offered
  for (std::size_t i = 0; i < controls.size(); ++i) {
    Snapshot now = Take(*controls[i]);
    const Snapshot& before = painted_[i];
    if (!controls[i]->AccessibleName.empty() && controls[i]->GetKind() == ui::Control::Kind::Label) {
      // A label that only moved is not reported; its caption reads the same.
      if (now.content != before.content || now.visible != before.visible) NotifyLabelChanged(this, named);
      ++named;
    }
    // A control hidden both times needs no repaint, but its snapshot is still stored for the next
    // comparison.
    if (now == before || (!now.visible && !before.visible)) {
      painted_[i] = now;
      continue;
    }
    // A moved control needs its old area cleared and its new one drawn. `before` refers into
    // painted_, so both updates must come before the assignment.
    if (before.visible) update(before.rect);
    if (now.visible) update(now.rect);
    painted_[i] = now;
  }
}

void FormView::mousePressEvent(QMouseEvent* event) {
  if (auto button = ToButton(event->button())) {
    const QPoint pos = event->position().toPoint();
    form_.MouseDown(*button, pos.x(), pos.y());
    afterEvent_();
  }
}

void FormView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  form_.MouseMove(pos.x(), pos.y());
  afterEvent_();
}

void FormView::mouseReleaseEvent(QMouseEvent* event) {
  if (auto button = ToButton(event->button())) {
    const QPoint pos = event->position().toPoint();
    form_.MouseUp(*button, pos.x(), pos.y());
    afterEvent_();
  }
}

FormDialog::FormDialog(ui::Form& form, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdU16String(form.Caption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The callback reads view_ only when an event arrives, after this assignment is done.
  view_ = new FormView(form, [this] { view_->RefreshChanged(); }, this);
  setFixedSize(form.ClientWidth, form.ClientHeight);
  if (form.ScreenPosition) move(form.ScreenPosition->first, form.ScreenPosition->second);
}

GameWindow::GameWindow(ui::Form& form) : form_(form) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QString::fromStdU16String(form.Caption));
  area_ = new FormView(form, [this] { Sync(); }, this);
  setCentralWidget(area_);
  // BuildMenu ends in Sync, which uses area_, so the view has to exist by now.
  BuildMenu();
  BindTimers();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The game's own close (Esc, the menu's 終了) asks its question before QWidget::close():
  // inside close(), Qt lets the window system's close request through a modal box, and
  // the game would end under an unanswered question.
  form_.CloseRequested = [this] {
    if (form_.QueryClose()) {
      // Tells closeEvent that the question has been answered, so it is not asked a second time.
      closeAnswered_ = true;
      close();
    } else {
      Sync();
    }
  };
  // The window sees every key first, whichever of its widgets has the focus.
  qApp->installEventFilter(this);
}

void GameWindow::BuildMenu() {
  for (ui::MenuItem* top : form_.MainMenu()) {
    const QString caption = QString::fromStdU16String(top->Caption);
    QAction* topAction = nullptr;
    if (top->Items.empty()) {
      topAction = menuBar()->addAction(caption);
      connect(topAction, &QAction::triggered, this, [this, top] {
        top->Click();
        Sync();
      });
    } else {
      QMenu* menu = menuBar()->addMenu(caption);
      topAction = menu->menuAction();
      // A menu about to open is clicked in the model, which brings its items up to date.
      connect(menu, &QMenu::aboutToShow, this, [this, top] {
        // Runs before the menu is displayed, so the Sync after it still reaches the items about to
        // be seen.
        top->Click();
        Sync();
      });
      for (ui::MenuItem* item : top->Items) {
        if (item->IsSeparator()) {
          menu->addSeparator();
          continue;
        }
        QAction* a = menu->addAction(QString::fromStdU16String(item->Caption));
        a->setCheckable(item->Checkable);
        connect(a, &QAction::triggered, this, [this, item] {
          item->Click();
          Sync();
        });
        actions_[item] = a;
      }
    }
    actions_[top] = topAction;
  }
  Sync();
}

void GameWindow::BindTimers() {
  for (ui::Timer* t : form_.Timers()) {
    auto* q = new QTimer(this);
    q->setTimerType(Qt::PreciseTimer);
    timers_[t] = q;
    connect(q, &QTimer::timeout, this, [this, t] {
      // A tick queued just before the model stopped the timer must not run.
      if (!t->Enabled()) return;
      t->Tick();
      Sync();
    });
    // The model starts and stops its timers through this hook. QTimer::start on a running timer
    // begins the interval anew.
    t->Changed = [q](ui::Timer& timer) {
      if (timer.Enabled()) {
        q->start(static_cast<int>(timer.Interval()));
      } else {
        q->stop();
      }
    };
    // Picks up a timer that was already enabled before the hook was set.
    t->Changed(*t);
  }
}

void GameWindow::Sync(bool now) {
  for (auto& [item, action] : actions_) {
    action->setEnabled(item->Enabled);
    std::u16string& shown = captions_[item];
    // On the first pass the action already has this caption from BuildMenu, so it is only
    // remembered.
    if (shown.empty()) shown = item->Caption;
    if (shown != item->Caption) {
      shown = item->Caption;
      action->setText(QString::fromStdU16String(shown));
    }
    // Plain items whose check mark the game sets itself become checkable once checked.
    if (item->Checked && !action->isCheckable()) action->setCheckable(true);
    // Puts back the model's state after Qt has toggled the mark on a click. setChecked does not
    // emit triggered, so this cannot click the item again.
    if (action->isCheckable()) action->setChecked(item->Checked);
  }
  area_->RefreshChanged();
  // update() only schedules painting; repaint() draws before Sync returns.
  if (now) area_->repaint();
}

QPoint CentredPlacement(QSize frame, const QRect& available) {
  // A frame 1000 wide on an 800 wide area would start at -100; the maximum holds it at the area's
  // left edge. The same goes for the top.
  return {std::max(available.x(), available.x() + (available.width() - frame.width()) / 2),
          std::max(available.y(), available.y() + (available.height() - frame.height()) / 2)};
}

void GameWindow::Centre() {
  // The size has to be settled before the frame is measured.
  adjustSize();
  if (QScreen* s = screen()) move(CentredPlacement(frameGeometry().size(), s->availableGeometry()));
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the application, so it sees events of other windows as well. Accepting
  // releases only at a top-level widget keeps one release from counting again as it passes from
  // child to parent.
  if (event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* w = qobject_cast<QWidget*>(watched);
    // Wherever the focus went meanwhile, a release ends a hold; a repeat is no release.
    if (w && w->isWindow() && !key->isAutoRepeat()) {
      if (int vk = ToVirtualKey(*key)) {
        form_.KeyUp(vk);
        Sync();
      }
    }
  }
  if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() == nullptr) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == this && !qobject_cast<QMenu*>(w)) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Alt opens the menu bar by its access keys; those stay the menu's.
      if (!(key->modifiers() & Qt::AltModifier)) {
        // Keys that map to 0, such as Tab, go on to the focused widget, where they can move the
        // focus mark.
        if (int vk = ToVirtualKey(*key)) {
          form_.KeyDown(vk, key->isAutoRepeat());
          Sync();
          // Ends the delivery here, so a parent widget does not pass the same press to the model
          // again.
          return true;
        }
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void GameWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    // Once another window is active, the release of a held key may never arrive here, and the
    // model would go on taking it as held.
    for (int vk : {ui::keys::Left, ui::keys::Right, int{'A'}, int{'D'}}) form_.KeyUp(vk);
  }
  QMainWindow::changeEvent(event);
}

void GameWindow::closeEvent(QCloseEvent* event) {
  // A close from the window system has not been answered yet and is asked about here; a refusal
  // keeps the window open.
  if (closeAnswered_ || form_.QueryClose()) {
    event->accept();
  } else {
    event->ignore();
    Sync();
  }
}

}  // namespace qtfront

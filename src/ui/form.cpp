/*
 * Routes mouse and key events to the topmost control or to the window's own handlers. A left press
 * is remembered in pressed_ and turns into a click only when the left release lands on the same
 * control.
 */
#include "ui/form.h"

namespace ui {

Control* Form::ControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* c = *it;
    if (c->Visible && c->Contains(x, y)) return c;
  }
  return nullptr;
}

void Form::MouseDown(MouseButton button, int x, int y) {
  // A press with another button clears an earlier left press, so that one no longer ends in a
  // click.
  pressed_ = button == MouseButton::Left ? ControlAt(x, y) : nullptr;
  if (Control* c = ControlAt(x, y)) {
    if (c->OnMouseDown) c->OnMouseDown(c, button, x - c->Left, y - c->Top);
    return;
  }
  if (OnMouseDown) OnMouseDown(button, x, y);
}

void Form::MouseMove(int x, int y) {
  if (Control* c = ControlAt(x, y)) {
    if (c->OnMouseMove) c->OnMouseMove(c, x - c->Left, y - c->Top);
    return;
  }
  if (OnMouseMove) OnMouseMove(x, y);
}

void Form::MouseUp(MouseButton button, int x, int y) {
  Control* pressed = pressed_;
  // Cleared before the handler runs, so OnClick never sees a press still pending.
  pressed_ = nullptr;
  if (button != MouseButton::Left || pressed == nullptr) return;
  if (ControlAt(x, y) == pressed && pressed->OnClick) pressed->OnClick(pressed);
}

void Form::KeyDown(int key, bool repeated) {
  if (OnKeyDown) OnKeyDown(key, repeated);
}

void Form::KeyUp(int key) {
  if (OnKeyUp) OnKeyUp(key);
}

}  // namespace ui

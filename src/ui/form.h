// A top-level window of the toolkit: its fixed client size, background, the controls in
// drawing order, the menu bar and timers it owns, and the routing of mouse and key events.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/menu.h"
#include "ui/picture.h"
#include "ui/timer.h"

namespace ui {

// Virtual key codes as the game's key handler sees them.
namespace keys {
inline constexpr int Enter = 0x0D;
inline constexpr int Pause = 0x13;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Left = 0x25;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
// Letters are their capitals' codes: 'A', 'D', 'P'.
}  // namespace keys

enum class ImeMode { Normal, Disable };

class Form {
 public:
  Form() = default;
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  // Routes a press at client point (x, y) to the topmost visible control there; a control
  // without a handler swallows it. Only presses on no control reach OnMouseDown.
  void MouseDown(MouseButton button, int x, int y);
  void MouseMove(int x, int y);
  // Completes a press: a left release over the control that took the press clicks it.
  void MouseUp(MouseButton button, int x, int y);
  // Every key goes to the window first (the game looks at all of them). `repeated`: the
  // key is held and the keyboard repeats it.
  void KeyDown(int key, bool repeated = false);
  void KeyUp(int key);
  // The topmost visible control at a client point, or null.
  Control* ControlAt(int x, int y) const;

  // Controls from the bottom to the top of the drawing order.
  const std::vector<Control*>& Controls() const { return controls_; }
  const std::vector<MenuItem*>& MainMenu() const { return menu_; }
  const std::vector<Timer*>& Timers() const { return timers_; }

  std::u16string Caption;
  int ClientWidth = 0;
  int ClientHeight = 0;
  Color BackColor = colors::Navy;
  Picture Icon;
  // Where the window opens on the screen; unset: centred.
  std::optional<std::pair<int, int>> ScreenPosition;
  ImeMode InputMode = ImeMode::Normal;

  std::function<void(MouseButton button, int x, int y)> OnMouseDown;
  std::function<void(int x, int y)> OnMouseMove;
  std::function<void(int key, bool repeated)> OnKeyDown;
  std::function<void(int key)> OnKeyUp;
  // Asked before the window closes; setting canClose to false keeps it open.
  std::function<void(bool& canClose)> OnCloseQuery;
  std::function<void()> OnClose;

  // Asks the window to close, as its close box does. The front end answers it.
  void Close() {
    if (CloseRequested) CloseRequested();
  }
  std::function<void()> CloseRequested;
  // The front end's side of closing: runs OnCloseQuery, then OnClose when allowed.
  bool QueryClose() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(canClose);
    if (canClose && OnClose) OnClose();
    return canClose;
  }

 protected:
  void AddControl(Control& control) { controls_.push_back(&control); }
  void AddMenu(MenuItem& item) { menu_.push_back(&item); }
  void AddTimer(Timer& timer) { timers_.push_back(&timer); }

 private:
  Control* pressed_ = nullptr;
  std::vector<Control*> controls_;
  std::vector<MenuItem*> menu_;
  std::vector<Timer*> timers_;
};

}  // namespace ui

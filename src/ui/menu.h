// A menu item of the window's menu bar: caption with its "&" access key, enabled state,
// check mark, click handler and sub-items. The front end mirrors these after every event.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

class MenuItem {
 public:
  MenuItem(std::string name, std::u16string caption) : Name(std::move(name)), Caption(std::move(caption)) {}
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  // Separators are the items whose caption is a single "-".
  bool IsSeparator() const { return Caption == u"-"; }
  void Click() {
    if (Enabled && OnClick) OnClick();
  }

  std::string Name;
  std::u16string Caption;
  bool Enabled = true;
  bool Checked = false;
  // An item that stands for a setting the player turns on and off: the front end shows
  // it as such (a screen reader says "not checked") also while it is unchecked.
  bool Checkable = false;
  std::function<void()> OnClick;
  std::vector<MenuItem*> Items;  // owned by the window, not by the item
};

}  // namespace ui

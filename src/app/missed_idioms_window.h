// The window of the missed idioms, as the game sees it: the entries to show, most recent
// first, the line naming the file, and what its buttons do. The front end draws it and
// hands it the player's clicks; Esc and 閉じる only close it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/missed_idioms_notebook.h"
#include "ui/platform.h"

namespace app {

class MissedIdiomsWindow {
 public:
  static constexpr std::u16string_view Caption = u"まちがえた熟語";
  static constexpr std::u16string_view RememberedButton = u"覚えた";
  static constexpr std::u16string_view ClearButton = u"すべて消す";
  static constexpr std::u16string_view CloseButton = u"閉じる";

  // `tellTroubles` shows the player what a change of the file could not do.
  MissedIdiomsWindow(MissedIdiomsNotebook& notebook, ui::Platform& env, std::function<void()> tellTroubles);

  const bank::MissedIdiomList& Entries() const { return view_.Entries; }
  // Stands in the list's place when there is no entry.
  std::u16string_view EmptyLine() const;
  std::u16string FileLine() const;

  // 覚えた: the entry k of the list as shown leaves the notebook.
  void RememberedClick(std::size_t k);
  // すべて消す: after the player confirms, the notebook is emptied.
  void ClearClick();

 private:
  void Reload() { view_ = notebook_.Read(); }

  MissedIdiomsNotebook& notebook_;
  ui::Platform& env_;
  std::function<void()> tellTroubles_;
  MissedIdiomsNotebook::View view_;
};

}  // namespace app

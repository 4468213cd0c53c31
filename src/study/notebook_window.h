// The window of the missed idioms, as the game sees it: the entries to show, most recent
// first, how many there are, the line naming the file, and what its buttons do and say
// they do. The front end draws it and hands it the player's clicks and the list's Delete
// key; Esc and 閉じる only close it. Whatever takes an idiom out asks first, with いいえ
// for Return, so that no stray key costs a note. Texts break lines with "\r", as every
// text of the game.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>

#include "study/study.h"
#include "ui/platform.h"

namespace study {

// A review step in the player's words: "復習 2/5回目".
std::u16string StepName(int step);

class MissedIdiomsWindow {
 public:
  static constexpr std::u16string_view Caption = u"まちがえた熟語";
  static constexpr std::u16string_view RememberedButton = u"覚えた";
  static constexpr std::u16string_view ClearButton = u"すべて消す";
  static constexpr std::u16string_view CloseButton = u"閉じる";
  // What the two buttons that change the notebook do, where the player looks for it.
  static constexpr std::u16string_view RememberedTip = u"選んだ熟語を、覚えたものとして一覧から消します（Deleteキー）";
  static constexpr std::u16string_view ClearTip = u"一覧の熟語をすべて消します";

  // `tellTroubles` shows the player what a change of the file could not do.
  MissedIdiomsWindow(Study& study, ui::Platform& env, std::function<void()> tellTroubles);

  const MissedIdiomList& Entries() const { return view_.Entries; }
  // Where entry k stands in review: "復習 2/5回目・次は あした"; empty for an idiom that
  // is not in review (one a player wrote into the notebook by hand, say).
  std::u16string ScheduleLine(std::size_t k) const;
  // "今日", "今日（3日おくれ）" for a day gone by, "あした", "3日後".
  static std::u16string DueName(Day due, Day today);
  // Above the list: how many idioms it holds; empty when the file cannot be read.
  std::u16string CountLine() const;
  // Stands in the list's place when there is no entry: how idioms get there, or that the
  // file cannot be read.
  std::u16string_view EmptyLine() const;
  std::u16string FileLine() const;

  // Each of the three says whether the list changed, so that the front end shows it
  // again only then.
  // 覚えた: once the player says yes to the question naming it, the entry k of the list
  // as shown leaves the notebook, and review as learned.
  bool RememberedClick(std::size_t k);
  // Delete in the list: 覚えた on the entry the player sees chosen, question and all;
  // nothing without a chosen entry.
  bool DeleteKey(std::optional<std::size_t> chosen);
  // すべて消す: after the player confirms, the notebook is emptied. The question names
  // how many go and that they do not come back.
  bool ClearClick();

 private:
  void Reload();
  // The player's yes to `question`; no, and Return, keep everything as it is.
  bool Confirmed(std::u16string_view question);

  Study& study_;
  Day today_;
  // The record's rows in review, and each idiom's first row among them by its idiom.
  std::shared_ptr<const std::vector<Progress>> inReview_;
  std::unordered_map<std::u16string_view, const Progress*> schedule_;
  ui::Platform& env_;
  std::function<void()> tellTroubles_;
  MissedIdiomsNotebook::View view_;
};

}  // namespace study

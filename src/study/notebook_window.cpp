/*
 * Keeps a snapshot of the notebook and an index of the idioms in review, from which the lines of
 * text are made. A click that takes idioms out asks first, passes the change to the study, lets
 * troubles be told, then takes a new snapshot. Entry numbers therefore hold only until the next
 * reload.
 */
#include "study/notebook_window.h"

#include "ui/text.h"
#include "ui/user_folders.h"
#include "ui/utf8.h"

namespace study {

// today_ is declared before env_ and so is set first: it has to read the parameter, not the
// member.
MissedIdiomsWindow::MissedIdiomsWindow(Study& study, ui::Platform& env, std::function<void()> tellTroubles)
    : study_(study), today_(env.Today()), env_(env), tellTroubles_(std::move(tellTroubles)) {
  Reload();
}

void MissedIdiomsWindow::Reload() {
  view_ = study_.ReadNotebook();
  // The index points into the rows that inReview_ keeps alive, so it is emptied before they are
  // replaced.
  schedule_.clear();
  inReview_ = study_.ReadRowsInReview();
  schedule_.reserve(inReview_->size());
  // emplace leaves a key already there alone, so the first row of an idiom wins.
  for (const Progress& p : *inReview_) schedule_.emplace(p.Jukugo, &p);
}

std::u16string MissedIdiomsWindow::DueName(Day due, Day today) {
  const int days = DaysBetween(today, due);
  // A due day gone by gives a negative count: -3 is shown as 3 days late.
  if (days < 0) return u"今日（" + ui::IntToStr(-days) + u"日おくれ）";
  if (days == 0) return u"今日";
  if (days == 1) return u"あした";
  return ui::IntToStr(days) + u"日後";
}

std::u16string StepName(int step) {
  return u"復習 " + ui::IntToStr(step) + u"/" + ui::IntToStr(kLastStep) + u"回目";
}

std::u16string MissedIdiomsWindow::ScheduleLine(std::size_t k) const {
  if (k >= view_.Entries.size()) return {};
  const auto it = schedule_.find(view_.Entries[k].Jukugo);
  if (it == schedule_.end()) return {};
  const Progress& p = *it->second;
  return StepName(p.Step) + u"・次は " + DueName(*p.Due, today_);
}

std::u16string MissedIdiomsWindow::CountLine() const {
  // Waiting notes can be among the entries of an unreadable file, so an empty list would be the
  // wrong test.
  if (!view_.Readable) return {};
  return u"書きとめた熟語：" + ui::IntToStr(static_cast<int>(view_.Entries.size())) + u"語";
}

std::u16string_view MissedIdiomsWindow::EmptyLine() const {
  if (!view_.Readable) {
    return u"このファイルを読み込めないため、一覧を表示できません。\r"
           u"次に熟語を書きとめるときに、別の名前で残してから新しく書き直します。";
  }
  return u"まちがえた熟語はまだありません。\r\r"
         u"落ちてきた豆腐がほかの豆腐にぶつかったとき、板から落ちたとき、\r"
         u"順番のちがう位置に乗ったときに、その熟語がここに書きとめられます。";
}

std::u16string MissedIdiomsWindow::FileLine() const {
  return u"ファイル：" + ui::Utf8ToUtf16Lossy(ui::ShownPath(study_.Notebook().Path(), env_.HomeFolder()));
}

bool MissedIdiomsWindow::Confirmed(std::u16string_view question) {
  return env_.MessageDlg(question, ui::MsgButtons::YesNo, ui::MsgDefault::No) == ui::ModalResult::Yes;
}

bool MissedIdiomsWindow::RememberedClick(std::size_t k) {
  if (k >= view_.Entries.size()) return false;
  const std::u16string idiom = view_.Entries[k].Jukugo;
  if (!Confirmed(u"「" + idiom + u"」を覚えた熟語にして、まちがえた熟語から消しますか？")) return false;
  study_.Remembered(idiom);
  // Calling an empty std::function throws, so a window made without one skips this.
  if (tellTroubles_) tellTroubles_();
  Reload();
  return true;
}

bool MissedIdiomsWindow::DeleteKey(std::optional<std::size_t> chosen) {
  // The index is read only when there is one; RememberedClick checks its range.
  return chosen && RememberedClick(*chosen);
}

bool MissedIdiomsWindow::ClearClick() {
  if (view_.Entries.empty()) return false;
  const std::u16string question = u"まちがえた熟語" + ui::IntToStr(static_cast<int>(view_.Entries.size())) +
                                  u"語をすべて消しますか？\r消した熟語は元に戻せません。";
  if (!Confirmed(question)) return false;
  study_.ForgetAll();
  if (tellTroubles_) tellTroubles_();
  Reload();
  return true;
}

}  // namespace study

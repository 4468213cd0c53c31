/*
 * Lets the player strike one missed idiom or all of them from the notebook. Each change goes to
 * the notebook first, then any trouble is told, then the view is reloaded.
 */
#include "app/missed_idioms_window.h"

#include "ui/utf8.h"

namespace app {

MissedIdiomsWindow::MissedIdiomsWindow(MissedIdiomsNotebook& notebook, ui::Platform& env,
                                       std::function<void()> tellTroubles)
    : notebook_(notebook), env_(env), tellTroubles_(std::move(tellTroubles)) {
  Reload();
}

std::u16string_view MissedIdiomsWindow::EmptyLine() const {
  return view_.Readable ? u"まちがえた熟語はまだありません。" : u"このファイルを読み込めません。";
}

std::u16string MissedIdiomsWindow::FileLine() const {
  return u"ファイル：" + ui::Utf8ToUtf16Lossy(notebook_.Path());
}

// The row number only finds the entry in the current view; the notebook forgets it by its text. A
// row past the end is ignored.
void MissedIdiomsWindow::RememberedClick(std::size_t k) {
  if (k >= view_.Entries.size()) return;
  notebook_.Forget(view_.Entries[k].Jukugo);
  if (tellTroubles_) tellTroubles_();
  Reload();
}

void MissedIdiomsWindow::ClearClick() {
  // An empty list asks no question.
  if (view_.Entries.empty()) return;
  if (env_.MessageDlg(u"まちがえた熟語をすべて消しますか？", ui::MsgButtons::YesNo) != ui::ModalResult::Yes) return;
  notebook_.ForgetAll();
  if (tellTroubles_) tellTroubles_();
  Reload();
}

}  // namespace app

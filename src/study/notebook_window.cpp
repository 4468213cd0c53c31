#include "study/notebook_window.h"

#include "ui/text.h"
#include "ui/utf8.h"

namespace study {

MissedIdiomsWindow::MissedIdiomsWindow(MissedIdiomsNotebook& notebook, ui::Platform& env,
                                       std::function<void()> tellTroubles)
    : notebook_(notebook), env_(env), tellTroubles_(std::move(tellTroubles)) {
  Reload();
}

std::u16string MissedIdiomsWindow::CountLine() const {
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
  return u"ファイル：" + ui::Utf8ToUtf16Lossy(notebook_.Path());
}

void MissedIdiomsWindow::RememberedClick(std::size_t k) {
  if (k >= view_.Entries.size()) return;
  notebook_.Forget(view_.Entries[k].Jukugo);
  if (tellTroubles_) tellTroubles_();
  Reload();
}

void MissedIdiomsWindow::ClearClick() {
  if (view_.Entries.empty()) return;
  const std::u16string question = u"まちがえた熟語" + ui::IntToStr(static_cast<int>(view_.Entries.size())) +
                                  u"語をすべて消しますか？\r消した熟語は元に戻せません。";
  if (env_.MessageDlg(question, ui::MsgButtons::YesNo, ui::MsgDefault::No) != ui::ModalResult::Yes) return;
  notebook_.ForgetAll();
  if (tellTroubles_) tellTroubles_();
  Reload();
}

}  // namespace study

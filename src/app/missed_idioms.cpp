// The main window's side of the notebook of missed idioms: noting a miss at its verdict,
// telling the player what the file could not take, and the menu item with its window.
// Play never waits on the notebook: a note is one small file written at the verdict, and
// a note that fails shows nothing until the game waits for the player anyway.
#include <iostream>

#include "app/data_files.h"
#include "app/form1.h"
#include "study/notebook_window.h"
#include "ui/file_io.h"
#include "ui/text.h"
#include "ui/utf8.h"

void TForm1::PrepareMissedIdioms() {
  const std::string path = UserFilePath(app::files::MissedIdioms);
  if (!HasUserFolder()) return MissedIdioms.SetNoPlace(path, std::string(kNoHomeFolder));
  ui::RemoveStaleTemporaries(path);
  MissedIdioms.SetPath(path, UserFilePath(app::files::SaveLock));
}

void TForm1::NoteMissedIdiom() {
  if (SavedTextsMissing) return;
  MissedIdioms.Note({CurJukugo, LblImi.Caption(), LblYomi.Caption()});
}

void TForm1::TellNotebookTrouble(const study::NotebookTrouble& t) {
  switch (t.What) {
    case study::NotebookTrouble::Kind::NotWritten:
      std::cerr << "jukugo-rakka: cannot write " << t.Path << ": " << t.Detail << "\n";
      ShowWriteError(t.Path, t.Detail);
      break;
    case study::NotebookTrouble::Kind::Unreadable:
      ShowKeptAside(t.Path, t.Detail);
      break;
    case study::NotebookTrouble::Kind::Misshapen:
      Tell(u"「" + ui::Utf8ToUtf16Lossy(t.Path) + u"」に、読み込めない部分か、3行ひと組の並びに合わない行がありました。\r" +
           u"元のファイルは「" + ui::Utf8ToUtf16Lossy(t.Detail) + u"」という名前に変えて残し、\r" +
           u"読み込めた熟語だけで新しく書き直しました。");
      break;
  }
}

void TForm1::TellMissedIdiomsTrouble() {
  for (const study::NotebookTrouble& t : MissedIdioms.TakeTroubles()) TellNotebookTrouble(t);
}

void TForm1::MissedIdiomsClick() {
  MissedIdioms.WriteWaitingNotes();
  TellMissedIdiomsTrouble();
  study::MissedIdiomsWindow window(MissedIdioms, Env, [this] { TellMissedIdiomsTrouble(); });
  if (ShowMissedIdiomsWindow) ShowMissedIdiomsWindow(window);
}

void TForm1::WriteMissedIdiomsAtClose() {
  if (MissedIdioms.WriteWaitingNotes()) {
    // A notebook the last note kept aside is told before the game goes.
    TellMissedIdiomsTrouble();
    return;
  }
  // Told whether or not a pause told it before: these notes end with the game.
  const std::size_t lost = MissedIdioms.WaitingCount();
  const std::string reason = MissedIdioms.LastFailure();
  const std::string& path = MissedIdioms.Path();
  std::cerr << "jukugo-rakka: " << lost << " missed idioms could not be written to " << path << ": " << reason << "\n";
  for (const study::NotebookTrouble& t : MissedIdioms.TakeTroubles()) {
    if (t.What != study::NotebookTrouble::Kind::NotWritten) TellNotebookTrouble(t);
  }
  const std::u16string count = ui::IntToStr(static_cast<int>(lost)) + u"語";
  Tell(u"まちがえた熟語" + count + u"を「" + ui::Utf8ToUtf16Lossy(path) + u"」に保存できませんでした。\r" +
       ui::Utf8ToUtf16Lossy(reason) + u"。\rこの" + count + u"は書きとめられないまま、ゲームを終了します。");
}

// The main window's side of the notebook of missed idioms: noting a miss at its verdict,
// telling the player what the file could not take, and the menu item with its window.
// Play never waits on the notebook: a note is one small file written at the verdict, and
// a note that fails shows nothing until the game waits for the player anyway.
#include "app/data_files.h"
#include "app/form1.h"
#include "app/missed_idioms_window.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

void TForm1::PrepareMissedIdioms() {
  const std::string path = UserFilePath(app::files::MissedIdioms);
  ui::RemoveStaleTemporaries(path);
  MissedIdioms.SetPath(path);
}

void TForm1::NoteMissedIdiom() { MissedIdioms.Note({CurJukugo, LblImi.Caption(), LblYomi.Caption()}); }

void TForm1::TellMissedIdiomsTrouble() {
  for (const app::NotebookTrouble& t : MissedIdioms.TakeTroubles()) {
    switch (t.What) {
      case app::NotebookTrouble::Kind::NotWritten:
        ShowWriteError(t.Path, t.Detail);
        break;
      case app::NotebookTrouble::Kind::Unreadable:
        ShowKeptAside(t.Path, t.Detail);
        break;
      case app::NotebookTrouble::Kind::Misshapen:
        Env.ShowMessage(u"「" + ui::Utf8ToUtf16Lossy(t.Path) + u"」には3行ずつの並びに合わない行があったため、\r「" +
                        ui::Utf8ToUtf16Lossy(t.Detail) + u"」として残しました。");
        break;
    }
  }
}

void TForm1::MissedIdiomsClick() {
  MissedIdioms.WriteWaitingNotes();
  TellMissedIdiomsTrouble();
  app::MissedIdiomsWindow window(MissedIdioms, Env, [this] { TellMissedIdiomsTrouble(); });
  if (ShowMissedIdiomsWindow) ShowMissedIdiomsWindow(window);
}

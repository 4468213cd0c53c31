/*
 * Gives the form two hooks that sync the game window and then block in a dialog's exec() until
 * that dialog closes.
 */
#include "qt/study_windows.h"

#include "app/form1.h"
#include "qt/game_window.h"
#include "qt/missed_idioms_dialog.h"
#include "qt/progress_dialog.h"

namespace qtfront {

void AttachStudyWindows(TForm1& form, GameWindow& window) {
  // Held by reference: `window` must outlive these hooks.
  form.ShowMissedIdiomsWindow = [&window](study::MissedIdiomsWindow& notebook) {
    window.Sync(true);
    MissedIdiomsDialog dialog(notebook, &window);
    dialog.exec();
  };
  form.ShowProgressWindow = [&window](study::ProgressWindow& progress) {
    window.Sync(true);
    ProgressDialog dialog(progress, &window);
    dialog.exec();
  };
}

}  // namespace qtfront

// Saves the game again and again, each time with every counted field of the image set
// to the same number n, so that a torn record (fields of two saves mixed, or a short
// file) is easy to tell from a whole one. bench/faults.sh kills it at random moments.
// Usage: save_loop PROGRAM_FOLDER
#include <cstdio>
#include <string>

#include "app/form1.h"
#include "ui/fake_platform.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: save_loop PROGRAM_FOLDER\n");
    return 2;
  }
  ui::FakePlatform platform;
  platform.Exe = std::string(argv[1]) + "/jukugo-rakka";
  TForm1 form(platform);
  form.FormCreate();
  for (int n = 1;; ++n) {
    form.QNo = n;
    form.UsedCount = n;
    form.SeikaiCount = n;
    form.StageSeikaiCount = n;
    form.Score[0] = n;
    form.StageStartScore = n;
    form.HighScore = {n, n};
    if (!form.SaveGame()) return 1;
    // Keep the record of boxes from growing without end.
    platform.Boxes.clear();
  }
}

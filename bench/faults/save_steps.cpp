// One save at a time, for bench/faults.sh to cut short at each of its system calls and to
// check what a resume then finds. Every counted field of a save is set to the same number
// n, and its added question is the n-th, so that a record and a question of two saves
// told apart at a glance.
// Usage: save_steps FOLDER prepare   the added-questions file and a first save (n = 1)
//        save_steps FOLDER save      a second game saves its own added question (n = 2)
//        save_steps FOLDER check     resumes and prints "n=<fields> question=<idiom's n>",
//                                    or "torn" when the record's fields disagree
//        save_steps FOLDER race L N  saves N times, level L's best score 10001..10000+N, the
//                                    other 0; prints how many saves failed
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/form1.h"
#include "ui/cp932.h"
#include "ui/fake_platform.h"

namespace {

// Two added questions: 一石二鳥 for n = 1, 以心伝心 for n = 2.
const char16_t* const kIdioms[] = {u"一石二鳥", u"以心伝心"};

void WriteAddedQuestions(const std::string& folder) {
  std::u16string text;
  for (int i = 0; i < 15; ++i) text += u"header\r\n";
  for (const char16_t* idiom : kIdioms) text += std::u16string(idiom) + u"\r\nmeaning\r\nreading\r\n";
  std::ofstream(folder + "/追加問題.txt", std::ios::binary) << ui::Utf16ToCp932(text);
}

// Plays into added question n at the title, every counted field set to n.
void PlayInto(TForm1& form, ui::FakePlatform& platform, int n) {
  while (form.TitleMode) form.Timer1.Tick();
  for (int v : {149 + n, 3, 1, 100, 2}) platform.RandomScript.push_back(v);
  form.MouseDown(ui::MouseButton::Left, 400, 250);
  form.UsedCount = n;
  form.SeikaiCount = n;
  form.StageSeikaiCount = n;
  form.Score[0] = n;
  form.Score[4] = n;
  form.StageStartScore = n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: save_steps FOLDER prepare|save|check|race LEVEL COUNT\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string mode = argv[2];
  ui::FakePlatform platform;
  platform.Exe = folder + "/jukugo-rakka";
  if (mode == "prepare") WriteAddedQuestions(folder);
  // A resume only when checking: the others start a new game over the saved one.
  platform.Answers = {mode == "check" ? ui::ModalResult::Yes : ui::ModalResult::No};
  TForm1 form(platform);
  form.FormCreate();
  form.FormShow();
  if (mode == "check") {
    while (form.TitleMode) form.Timer1.Tick();
    if (!form.Resumed) {
      std::printf("nothing to resume\n");
      return 0;
    }
    const save::TSaveRec& r = form.SaveRec;
    const int n = r.UsedCount;
    if (r.SeikaiCount != n || r.StageSeikaiCount != n || r.Points != n || r.Elapsed != n || r.StageStartScore != n) {
      std::printf("torn\n");
      return 0;
    }
    platform.RandomScript = {100, 2};
    form.MouseDown(ui::MouseButton::Left, 400, 250);
    int question = 0;
    for (int k = 0; k < 2; ++k) {
      if (form.CurJukugo == kIdioms[k]) question = k + 1;
    }
    std::printf("n=%d question=%d\n", n, question);
    return 0;
  }
  if (mode == "race") {
    const int level = argc > 3 ? std::atoi(argv[3]) : 0;
    const int count = argc > 4 ? std::atoi(argv[4]) : 100;
    PlayInto(form, platform, 1);
    int failed = 0;
    for (int n = 1; n <= count; ++n) {
      form.HighScore[level] = 10000 + n;  // above any best score the folder holds
      form.HighScore[1 - level] = 0;
      failed += form.SaveGame() ? 0 : 1;
      platform.Boxes.clear();
      // A player saves now and then: the other game gets its turn at the lock between.
      const timespec pause{0, 2'000'000};
      nanosleep(&pause, nullptr);
    }
    std::printf("%d\n", failed);
    return 0;
  }
  PlayInto(form, platform, mode == "prepare" ? 1 : 2);
  return form.SaveGame() ? 0 : 1;
}

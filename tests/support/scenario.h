// A real TForm1 on the scripted platform in a throw-away program folder, driven through
// its handlers as the front end would drive it, tick by tick.
#pragma once

#include <memory>

#include "app/form1.h"
#include "support/program_folder.h"
#include "ui/fake_platform.h"

namespace testing_support {

struct Scenario {
  ProgramFolder folder;
  ui::FakePlatform fake;
  std::unique_ptr<TForm1> form;

  // Start-up as the program does it: create, show, and let the title animation run to
  // the title screen. What start-up drew from the generator is forgotten.
  TForm1& Start() {
    Open();
    while (form->TitleMode) form->Timer1.Tick();
    fake.RandomArgs.clear();
    return *form;
  }
  // Only create and show: the title animation has just begun.
  TForm1& Open() {
    fake.Exe = folder.Exe();
    form = std::make_unique<TForm1>(fake);
    form->FormCreate();
    form->FormShow();
    return *form;
  }
  TForm1& F() { return *form; }

  // The draws of a new question below 200 points: the question number, the falling
  // sprite, no bonus (unless asked), the start offset (0..317 easy) and the motion draw.
  void ScriptQuestion(int qno, int falling, bool bonus = false, int startOffset = 100, int motion = 2) {
    for (int v : {qno, falling, bonus ? 0 : 1, startOffset, motion}) fake.RandomScript.push_back(v);
  }
  void Press(ui::MouseButton b, int x = 400, int y = 250) { form->MouseDown(b, x, y); }
  void Move(int x, int y) { form->MouseMove(x, y); }
  // One frame, as the front end's timer gives it while the frame timer is on.
  void Tick() { form->Timer1.Tick(); }
  // Frames until the falling block is resolved (the frame timer stops); at most `limit`.
  int FallToTheEnd(int limit = 200) {
    int n = 0;
    while (form->Timer1.Enabled() && n < limit) {
      Tick();
      ++n;
    }
    return n;
  }
  std::string RecordPath() const { return (folder.Path() / "data" / "record1.dat").string(); }
  int Falling() const {
    for (int i = 0; i < 4; ++i) {
      if (form->Tofu[i].Slot == -1) return i;
    }
    return -1;
  }
};

}  // namespace testing_support

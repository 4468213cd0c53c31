// A long game played by a seeded random stream of everything a player can do: moves
// across the window and far outside it, presses of all three buttons, Space, Esc and the
// menu commands with every answer, ticks of both timers in any order, saves, and
// restarts that resume. After every event the game state's invariants must hold.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/form1.h"
#include "support/program_folder.h"
#include "ui/fake_platform.h"

namespace testing_support {

struct SoakReport {
  long questions = 0;
  long events = 0;
  long restarts = 0;
  long saves = 0;
  long residentKbAtTenth = 0;  // after a tenth of the run, once every path has been taken
  long residentKbAtEnd = 0;
  std::string broken;  // the first invariant that failed, with the event number
};

inline long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

// Checks what must hold after every event; returns what does not. A game resumed from
// a record that no game wrote may carry drawn counters that differ from their flags, or
// both stage results set; the game plays on with them, and `crafted` leaves those out.
inline std::string BrokenInvariant(const TForm1& f, bool crafted = false) {
  if (f.QuestionActive) {
    int falling = 0;
    int next = 0;
    for (const auto& t : f.Tofu) {
      if (t.Slot == -1) {
        ++falling;
      } else if (t.Slot != next++) {
        return "resting blocks not on slots 0, 1, 2 in order";
      }
    }
    if (falling != 1) return "not exactly one falling block";
  }
  if (f.Score[0] < 0) return "negative points";
  if (f.Score[4] < 0 || f.Score[4] > 180) return "elapsed time outside 0..180";
  if (!f.TitleMode && (f.Score[5] < 1 || f.Score[5] > 3)) return "stage outside 1..3";
  if (crafted) return {};
  if (f.StageCleared && f.GameOver) return "stage cleared and game over at once";
  if (f.AllCleared && !f.StageCleared) return "game cleared without the stage";
  if (f.UsedCount != std::count(f.Used.begin(), f.Used.end(), true)) return "drawn count differs from its flags";
  if (f.TuikaUsedCount != std::count(f.TuikaUsed.begin(), f.TuikaUsed.end(), true)) {
    return "added drawn count differs from its flags";
  }
  return {};
}

class Soak {
 public:
  explicit Soak(unsigned seed) : rng_(seed) {
    std::string text;
    for (int i = 0; i < 15; ++i) text += "h\r\n";
    text += "abcd\r\nmeaning\r\nreading\r\nwxyz\r\nm2\r\nr2\r\n";  // two added questions
    folder_.Write("追加問題.txt", text);
    for (const char* name : {"Title.bmp", "Clear.bmp", "StageClear.bmp", "GameOver.bmp", "GameClear.bmp",
                             "玉子豆腐.bmp", "tomei.cur"}) {
      folder_.AddShippedData(name);
    }
    Boot();
  }

  SoakReport Run(long questions) {
    SoakReport report;
    while (report.questions < questions && report.broken.empty()) {
      Step(report);
      ++report.events;
      if (std::string b = BrokenInvariant(*form_); !b.empty()) {
        report.broken = b + " after event " + std::to_string(report.events);
      }
      if (report.residentKbAtTenth == 0 && report.questions >= questions / 10) report.residentKbAtTenth = ResidentKb();
    }
    report.residentKbAtEnd = ResidentKb();
    return report;
  }

 private:
  // Start-up as the program does it, the title run to its end. A saved game is offered
  // and answered at random.
  void Boot() {
    fake_ = ui::FakePlatform();
    fake_.Exe = folder_.Exe();
    form_.reset();
    form_ = std::make_unique<TForm1>(fake_);
    form_->CloseRequested = [this] { closeAsked_ = true; };
    form_->FormCreate();
    form_->FormShow();
    Answer();
    while (form_->TitleMode) form_->Timer1.Tick();
  }

  void Answer() {
    static constexpr ui::ModalResult kAnswers[] = {ui::ModalResult::Yes, ui::ModalResult::No, ui::ModalResult::Cancel};
    fake_.Answers.assign(1, kAnswers[rng_() % 3]);
  }

  int Between(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<unsigned>(hi - lo + 1)); }

  void Step(SoakReport& report) {
    TForm1& f = *form_;
    Answer();
    const unsigned pick = rng_() % 1000;
    if (pick < 500) {
      f.Timer1.Tick();
    } else if (pick < 600) {
      f.Timer2.Tick();
    } else if (pick < 700) {
      // Mostly over the window, sometimes far outside it.
      const bool far = rng_() % 10 == 0;
      f.MouseMove(far ? Between(-5000, 5000) : Between(0, 762), far ? Between(-1000, 1500) : Between(0, 504));
    } else if (pick < 880) {
      const auto button = static_cast<ui::MouseButton>(pick < 840 ? 0 : rng_() % 3);
      const bool starts = button == ui::MouseButton::Left;
      const int before = f.QNo + 1000 * f.UsedCount + 100000 * f.TuikaUsedCount;
      const bool wasActive = f.QuestionActive && !f.Resumed;
      f.MouseDown(button, Between(0, 762), Between(0, 504));
      if (starts && f.QuestionActive && !wasActive &&
          (f.QNo + 1000 * f.UsedCount + 100000 * f.TuikaUsedCount != before || f.TofuImg[0]->Top == 0 ||
           f.TofuImg[1]->Top == 0 || f.TofuImg[2]->Top == 0 || f.TofuImg[3]->Top == 0)) {
        ++report.questions;
      }
    } else if (pick < 950) {
      f.KeyDown(ui::keys::Space);
    } else if (pick < 955) {
      f.KeyDown(ui::keys::Escape);
    } else {
      ui::MenuItem* items[] = {&f.N3, &f.N4, &f.Save1, &f.H1, &f.A1, &f.Help2, &f.About1, &f.Exit1};
      ui::MenuItem* item = items[rng_() % std::size(items)];
      // A menu's items can be chosen only while the menu itself is enabled.
      const bool reachable = item == &f.A1 ? f.A1.Enabled
                             : (item == &f.Help2 || item == &f.About1) ? f.Help1.Enabled : f.G1.Enabled;
      if (reachable) {
        const auto saved = fake_.Boxes.size();
        item->Click();
        for (auto i = saved; i < fake_.Boxes.size(); ++i) report.saves += fake_.Boxes[i].Text == u"保存しました。";
      }
    }
    if (closeAsked_) {
      closeAsked_ = false;
      if (form_->QueryClose()) {
        ++report.restarts;
        Boot();
      }
    }
    // The platform's own records are instruments of the tests, not of the game.
    if (fake_.RandomArgs.size() > 4096) {
      fake_.RandomArgs.clear();
      fake_.SoundsPlayed.clear();
      fake_.PicturesLoaded.clear();
      fake_.Boxes.clear();
      fake_.Opened.clear();
      fake_.ModalForms.clear();
    }
  }

  std::mt19937 rng_;
  ProgramFolder folder_;
  ui::FakePlatform fake_;
  std::unique_ptr<TForm1> form_;
  bool closeAsked_ = false;
};

}  // namespace testing_support

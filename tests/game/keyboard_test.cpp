// Keyboard play beside the mouse: the board by ← → (A D), the clicks by Enter (↓) and
// P (Pause), on a real game driven through its handlers.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/board_keys.h"
#include "game/motion.h"
#include "support/scenario.h"

namespace {

using testing_support::Scenario;
using ui::ModalResult;
using ui::MouseButton;
namespace keys = ui::keys;

// A game between two questions of the first stage, the clock running, the board centred.
struct Keys : Scenario {
  Keys() {
    Start();
    ScriptQuestion(118, 3);
    Press(MouseButton::Left);
    FallToTheEnd();
  }
  TForm1& f() { return *form; }
  int Centre() { return form->ImgIta.Left + form->ImgIta.Width / 2; }
};

// Where every block and its character stand.
std::vector<int> Lefts(TForm1& f) {
  std::vector<int> out;
  for (int k = 0; k < 4; ++k) {
    out.push_back(f.TofuImg[k]->Left);
    out.push_back(f.TofuLbl[k]->Left);
  }
  return out;
}

TEST(BoardKeys, MoveTheBoardAtOnceThenWhileHeldWithinThePointersBoundsCarryingTheBlocksAsTheMouseDoes) {
  for (int key : {keys::Left, keys::Right, int{'A'}, int{'D'}}) {
    for (bool landed : {true, false}) {
      SCOPED_TRACE(std::to_string(key) + (landed ? ", after a landing" : ", after a miss"));
      Keys s, mouse;
      for (Keys* k : {&s, &mouse}) {
        // The next question's block let fall into its gap, or far beside the board.
        k->ScriptQuestion(3, 3, false, 0);
        k->Press(MouseButton::Left);
        k->f().FormMouseMove(nullptr, landed ? k->f().TofuImg[3]->Left - 147 : 700, 300);
        k->FallToTheEnd();
      }
      ASSERT_EQ(s.f().LblHantei.Caption(), landed ? u"○" : u"×");
      const int dir = key == keys::Left || key == 'A' ? -1 : 1;
      const int before = s.Centre();
      s.f().KeyDown(key);
      EXPECT_EQ(s.Centre(), before + dir * game::kBoardKeyStepPx) << "one step on the press";
      for (int t = 0; t < 5; ++t) s.f().KeyTimer.Tick();
      EXPECT_EQ(s.Centre(), before + 6 * dir * game::kBoardKeyStepPx) << "and one a period while held";
      mouse.f().FormMouseMove(nullptr, s.Centre(), 300);
      EXPECT_EQ(Lefts(s.f()), Lefts(mouse.f())) << "every block where the mouse would have put it";
      s.f().KeyDown(key, true);  // the keyboard's own repeat adds nothing
      EXPECT_EQ(s.Centre(), before + 6 * dir * game::kBoardKeyStepPx);
      for (int t = 0; t < 200; ++t) s.f().KeyTimer.Tick();
      EXPECT_EQ(s.Centre(), dir < 0 ? 0 : s.f().ClientWidth - 1) << "stops where the pointer would";
      s.f().KeyUp(key);
      EXPECT_FALSE(s.f().KeyTimer.Enabled());
      // The mouse puts the board under the pointer again.
      s.Move(300, 250);
      EXPECT_EQ(s.Centre(), 300);
    }
  }
}

TEST(BoardKeys, StayStillWhereTheBoardDoesNotFollowThePointer) {
  struct Row {
    const char* where;
    std::function<void(Keys&)> go;
  };
  const Row rows[] = {
      {"the pause", [](Keys& s) { s.Press(MouseButton::Right); }},
      {"a stage's result", [](Keys& s) {
         s.f().Score[4] = 179;
         s.f().Timer2.Tick();
       }},
      {"the save question", [](Keys& s) {
         s.fake.WhileBox = [&s](const ui::FakePlatform::Box&) {
           s.f().KeyDown(keys::Right);
           s.f().KeyTimer.Tick();
         };
         s.f().Save1Click();
       }},
  };
  for (const Row& r : rows) {
    Keys s;
    const int left = s.f().ImgIta.Left;
    r.go(s);
    s.f().KeyDown(keys::Right);
    s.f().KeyTimer.Tick();
    EXPECT_EQ(s.f().ImgIta.Left, left) << r.where;
  }
}

TEST(BoardKeys, AKeyHeldThroughAVerdictDoesNotCarryTheBoardIntoTheNextQuestion) {
  Keys s;
  s.ScriptQuestion(3, 3);
  s.f().KeyDown(keys::Enter);
  ASSERT_TRUE(s.f().Timer1.Enabled());
  s.f().KeyDown(keys::Right);
  s.FallToTheEnd();  // the verdict comes while → is held
  const int atVerdict = s.f().ImgIta.Left;
  s.f().KeyTimer.Tick();
  EXPECT_EQ(s.f().ImgIta.Left, atVerdict) << "the hold ends at the verdict";
  EXPECT_FALSE(s.f().KeyTimer.Enabled());
  s.ScriptQuestion(5, 3);
  s.f().KeyDown(keys::Enter);
  for (int t = 0; t < 10; ++t) s.f().KeyTimer.Tick();
  EXPECT_EQ(s.f().ImgIta.Left, atVerdict) << "nor into the next question";
  s.f().KeyUp(keys::Right);
  s.f().KeyDown(keys::Right);  // pressed anew, it moves again
  EXPECT_EQ(s.f().ImgIta.Left, atVerdict + game::kBoardKeyStepPx);
}

// What a player sees of the game after an input: enough to tell two inputs apart.
struct Seen {
  bool playing, active, frames, clock, titleOrAny;
  int points, seconds, stage, cursor;
  std::u16string msg;
  bool operator==(const Seen&) const = default;
};
Seen SeenOf(Scenario& s) {
  TForm1& f = *s.form;
  return {f.Playing, f.QuestionActive, f.Timer1.Enabled(), f.Timer2.Enabled(), f.TitleMode,
          f.Score[0], f.Score[4], f.Score[5], s.fake.Cursor, f.LblMsg.Caption()};
}

TEST(ClickKeys, EnterAndDownDoWhatTheLeftButtonDoesAndPAndPauseWhatTheRightOneDoesInEveryPhase) {
  struct Phase {
    const char* name;
    std::function<void(Scenario&)> reach;
  };
  // The first question let fall: the game between two questions, the clock running.
  const auto between = [](Scenario& s) {
    s.Start();
    s.ScriptQuestion(118, 3);
    s.Press(MouseButton::Left);
    s.FallToTheEnd();
  };
  const auto stageResult = [between](Scenario& s) {
    between(s);
    s.form->Score[4] = 179;
    s.form->Timer2.Tick();
  };
  const Phase phases[] = {
      {"the title animation", [](Scenario& s) { s.Open(); }},
      {"the title screen", [](Scenario& s) { s.Start(); }},
      {"a block falling", [](Scenario& s) {
         s.Start();
         s.ScriptQuestion(118, 3);
         s.Press(MouseButton::Left);
       }},
      {"between questions", between},
      {"the pause", [between](Scenario& s) {
         between(s);
         s.Press(MouseButton::Right);
       }},
      {"a stage's result", stageResult},
      {"after a stage's result", [stageResult](Scenario& s) {
         stageResult(s);
         s.form->KeyDown(keys::Space);
       }},
  };
  struct Input {
    MouseButton button;
    int key;
  };
  const Input inputs[] = {{MouseButton::Left, keys::Enter}, {MouseButton::Left, keys::Down},
                          {MouseButton::Right, int{'P'}}, {MouseButton::Right, keys::Pause}};
  for (const Phase& p : phases) {
    for (const Input& in : inputs) {
      SCOPED_TRACE(std::string(p.name) + ", key " + std::to_string(in.key));
      Scenario byMouse, byKey;
      p.reach(byMouse);
      p.reach(byKey);
      for (Scenario* s : {&byMouse, &byKey}) s->ScriptQuestion(5, 3);
      byMouse.Press(in.button);
      byKey.form->KeyDown(in.key);
      EXPECT_EQ(SeenOf(byKey), SeenOf(byMouse));
      EXPECT_EQ(byKey.form->QNo, byMouse.form->QNo);
    }
  }
}

// --- the fastest question, caught by keys alone ---------------------------------------

// The hard level at 1000 points or more: 27-ms frames, the widest sideways step (23 px).
struct Fastest : Scenario {
  int falling, startOffset;
  Fastest(int falling, int startOffset) : falling(falling), startOffset(startOffset) {
    Start();
    fake.Answers = {ModalResult::Yes};
    form->N4.Click();
    form->Score[0] = 1000;
    form->StageStartScore = 1000;
  }
  // Question number, falling sprite, no bonus, start offset, step 23, interval 27, motion.
  void Script() {
    for (int v : {118, falling, 1, startOffset, 19, 15, 2}) fake.RandomScript.push_back(v);
  }
};

TEST(BoardKeys, CatchTheFastestQuestionOfTheHardLevelFromTheFarSideOfTheWindow) {
  struct Row {
    int falling;       // its gap: after the board's last block, or before it
    int startOffset;   // the block's start: far left (0) or far right
    int boardCentre;   // where the board waits, as far from it as the pointer allows
  };
  const Row rows[] = {{3, 0, 762}, {2, 327, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.falling);
    // A first look at the question, the board left alone: where its block lands.
    Fastest look(r.falling, r.startOffset);
    look.Script();
    look.Press(MouseButton::Left);
    ASSERT_EQ(look.F().Timer1.Interval(), 27u);
    while (look.F().Timer1.Enabled()) look.Tick();
    const int lands = look.F().TofuImg[r.falling]->Left;
    const int w = look.F().ImgTofu0.Width;
    const int gap = game::SlotGap(1);
    // The board's left that puts the block in its own gap, as a mouse player would.
    const int target = lands - 2 * r.falling * (w + gap);

    Fastest s(r.falling, r.startOffset);
    TForm1& f = s.F();
    f.ImgIta.Left = r.boardCentre - f.ImgIta.Width / 2;
    s.Script();
    f.KeyDown(keys::Enter);
    ASSERT_TRUE(f.Timer1.Enabled());
    const int mouseLeftMost = -f.ImgIta.Width / 2, mouseRightMost = f.ClientWidth - 1 - f.ImgIta.Width / 2;
    ASSERT_TRUE(target >= mouseLeftMost && target <= mouseRightMost) << "a mouse player can catch it";
    // Time in ms: frames every 27, the board's period every 10; the player holds the key
    // toward the target and lets go within half a gap of it.
    int held = 0;
    for (int t = 1; f.Timer1.Enabled() && t < 5000; ++t) {
      const int off = f.ImgIta.Left - target;
      const int want = off < -(gap - 1) ? 1 : off > gap - 1 ? -1 : 0;
      if (want != held) {
        if (held) f.KeyUp(held < 0 ? keys::Left : keys::Right);
        if (want) f.KeyDown(want < 0 ? keys::Left : keys::Right);
        held = want;
      }
      if (t % game::kBoardKeyPeriodMs == 0) f.KeyTimer.Tick();
      if (t % 27 == 0) s.Tick();
    }
    EXPECT_EQ(f.LblHantei.Caption(), u"○") << "caught in its gap";
    EXPECT_GT(f.Score[0], 1000);
  }
}

}  // namespace

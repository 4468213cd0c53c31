// The menu's own commands and the About window.
#include <gtest/gtest.h>

#include "support/scenario.h"
#include "ui/utf8.h"

namespace {

using testing_support::Scenario;
using ui::ModalResult;
using ui::MouseButton;

// N3 is the level already checked, so its click has to pass without a box. N4 asks first, and the
// answer No must leave both Level and the check mark on N3.
TEST(LevelSwitch, TheCheckedLevelDoesNothingAndNoChangesNothing) {
  Scenario s;
  TForm1& f = s.Start();
  f.N3.Click();
  EXPECT_TRUE(s.fake.Boxes.empty());
  s.fake.Answers = {ModalResult::No};
  f.N4.Click();
  EXPECT_EQ(s.fake.Boxes.at(0).Text, u"Stage1の最初からのスタートになりますが、\r「むずかしい」レベルにしますか？");
  EXPECT_EQ(f.Level, 0);
  EXPECT_TRUE(f.N3.Checked);
}

// One question is played as far as the pause, so that the draw has used entry 10 before the
// switch. The fields are then given values a fresh stage would not have, which makes each reset
// visible and shows GameOver and the draw to be left alone.
TEST(LevelSwitch, ResetsExactlyTheStageFieldsAndKeepsTheDraw) {
  Scenario s;
  TForm1& f = s.Start();
  s.ScriptQuestion(10, 0);
  s.Press(MouseButton::Left);
  s.FallToTheEnd();
  s.Press(MouseButton::Right);
  f.Score[0] = 530;
  f.Score[4] = 100;
  f.Score[5] = 2;
  f.SeikaiCount = 12;
  f.StageStartScore = 400;
  f.StageSeikaiCount = 8;
  f.StageCleared = true;
  f.AllCleared = true;
  f.GameOver = true;
  // The two levels get different best scores, so the caption 1500 further down proves that the
  // label follows the new Level and reads HighScore[1].
  f.HighScore = {1300, 1500};
  s.fake.Answers = {ModalResult::Yes};
  f.N4.Click();
  EXPECT_EQ(f.Level, 1);
  EXPECT_TRUE(f.N4.Checked && !f.N3.Checked);
  EXPECT_EQ(f.LblLevel.Caption(), u"むずかしい");
  EXPECT_EQ(f.TofuImg[0]->Width, 48);
  EXPECT_EQ(f.ImgTofu0.Width, 48);
  // The stage number goes back to 1 and not to 0. Score[4] counts the seconds used, so 0 here goes
  // with the full three minutes on the clock label below.
  EXPECT_EQ((std::array<int, 5>{f.Score[0], f.Score[4], f.Score[5], f.SeikaiCount, f.StageStartScore}),
            (std::array<int, 5>{0, 0, 1, 0, 0}));
  EXPECT_EQ(f.StageSeikaiCount, 0);
  EXPECT_FALSE(f.StageCleared || f.AllCleared);
  EXPECT_TRUE(f.GameOver) << "left as it was";
  EXPECT_TRUE(f.Used[10]) << "the draw's cycle goes on";
  EXPECT_EQ(f.UsedCount, 1);
  EXPECT_EQ(f.LblStage.Caption(), u"Stage1");
  EXPECT_EQ(f.LblScore.Caption(), u"0/400 ");
  EXPECT_EQ(f.LblHighScore.Caption(), u"1500 ");
  EXPECT_EQ(f.LblSeikaiCount.Caption(), u"正解０語");
  EXPECT_EQ(f.LblTimeCount.Caption(), u"3\"00 ");
}

// The score of 1250 lies above the 1200 that stands as best without a saved game, so the end of
// the stage brings on the blink for a new record. Switching the level in the middle of it must
// leave nothing of the blink behind.
TEST(LevelSwitch, DuringTheNewBestBlinkStopsItAndTheNextClickPlays) {
  Scenario s;
  TForm1& f = s.Start();
  f.Score[5] = 3;
  f.StageStartScore = 1250;
  s.ScriptQuestion(10, 0);
  s.Press(MouseButton::Left);
  // Timer2 ticks once a second, so 180 ticks use up the three minutes of the stage. Timer1 is not
  // ticked here, so the block does not fall and no answer changes the score.
  for (int t = 0; t < 180; ++t) f.Timer2.Tick();
  ASSERT_TRUE(f.RecordBlink);
  s.fake.Answers = {ModalResult::Yes};
  f.N4.Click();
  EXPECT_FALSE(f.RecordBlink);
  EXPECT_FALSE(f.Timer1.Enabled());
  EXPECT_FALSE(f.LblBonus.Visible);
  EXPECT_TRUE(f.LblScore.Visible);
  // This click has to open a question at once and not be spent on ending the blink. Stage 1 and a
  // score of 0 show that the question belongs to the new game.
  s.ScriptQuestion(11, 0);
  s.Press(MouseButton::Left);
  EXPECT_EQ(f.Score[5], 1);
  EXPECT_EQ(f.Score[0], 0);
  EXPECT_TRUE(f.Timer1.Enabled());
}

// The meaning label is visible on the title screen before H1 is checked, so the first click
// changes the check mark and HintShown, and it is the second click that hides the label.
TEST(HintToggle, ActsOnTheMeaningLabelAtOnceAlsoOnTheTitleScreen) {
  Scenario s;
  TForm1& f = s.Start();
  ASSERT_TRUE(f.LblImi.Visible);
  f.H1.Click();
  EXPECT_TRUE(f.H1.Checked);
  EXPECT_TRUE(f.HintShown);
  f.H1.Click();
  EXPECT_FALSE(f.H1.Checked);
  EXPECT_FALSE(f.LblImi.Visible) << "unchecking hides the description line";
  // This third click leaves H1 checked again, which is the state the question below starts from.
  f.H1.Click();
  s.ScriptQuestion(12, 1);
  s.Press(MouseButton::Left);
  EXPECT_TRUE(f.LblImi.Visible) << "every question starts with its meaning shown";
  EXPECT_TRUE(f.HintShown);
}

// The fake platform records what the form asks for instead of doing it: documents by path, modal
// windows by address. That is why the About window can be compared with Form2() itself.
TEST(MenuCommands, HelpOpensTheDocumentExitAsksTheCloseQuestionAboutShowsTheWindow) {
  Scenario s;
  TForm1& f = s.Start();
  f.Help2.Click();
  EXPECT_EQ(s.fake.Opened.back(), s.folder.Path().string() + "/作品について.txt");
  int closes = 0;
  // Exit1 does not close the form by itself but calls this callback, so it has to be in place
  // before the click.
  f.CloseRequested = [&] { ++closes; };
  f.Exit1.Click();
  EXPECT_EQ(closes, 1);
  f.About1.Click();
  ASSERT_EQ(s.fake.ModalForms.size(), 1u);
  EXPECT_EQ(s.fake.ModalForms[0], &f.Form2());
}

TEST(Documents, OneTheDesktopCannotOpenIsNamedInANoticeAndOneItOpensLeavesNoTrace) {
  struct Case {
    const char* command;
    // A pointer to member lets a row name its menu item before any form exists, since each run
    // below makes a new form and applies the pointer to it.
    ui::MenuItem TForm1::*item;
    const char* file;
  };
  for (const Case& c : {Case{"help", &TForm1::Help2, "作品について.txt"}, Case{"add questions", &TForm1::A1, "追加問題.txt"}}) {
    for (bool fails : {false, true}) {
      SCOPED_TRACE(std::string(c.command) + (fails ? ", the desktop fails" : ", the desktop opens it"));
      Scenario s;
      TForm1& f = s.Start();
      const std::u16string message = f.LblMsg.Caption();
      // The fake has to know its answer before the click, because in this test the failure is
      // reported during the click.
      s.fake.OpenFails = fails;
      (f.*c.item).Click();
      const std::string path = s.folder.Path().string() + "/" + c.file;
      // The document is asked for exactly once whether the desktop opens it or not, so a failure
      // is not followed by a second try.
      EXPECT_EQ(s.fake.Opened, std::vector<std::string>{path});
      if (fails) {
        ASSERT_EQ(s.fake.Boxes.size(), 1u);
        EXPECT_FALSE(s.fake.Boxes[0].IsQuestion);
        // The path is UTF-8 and the box text UTF-16, so the path is converted before the search.
        EXPECT_NE(s.fake.Boxes[0].Text.find(ui::Utf8ToUtf16Lossy(path)), std::u16string::npos) << "the full path is named";
      } else {
        EXPECT_TRUE(s.fake.Boxes.empty());
      }
      EXPECT_EQ(f.LblMsg.Caption(), message) << "the game stays where it was";
      // A stopped Timer1, an enabled A1 and TitleMode off together mean that the title screen is
      // still waiting for the player.
      EXPECT_TRUE(f.Timer1.Enabled() == false && f.A1.Enabled && !f.TitleMode);
    }
  }
}

// A desktop may report a failure long after the click. A box in the middle of a fall would disturb
// play, so the notice is held back until the game stands still, and each row gives one way to get
// there.
TEST(Documents, ALateAnswerThatTheDesktopCannotOpenWaitsForThePauseOrTheStageEnd) {
  struct Case {
    const char* end;
    void (*stop)(Scenario&);
  };
  const Case cases[] = {
      {"pause", [](Scenario& s) {
         // The question has to be over before the right click, which then pauses the game between
         // two questions.
         s.FallToTheEnd();
         s.Press(MouseButton::Right);
       }},
      {"stage end", [](Scenario& s) {
         // With 179 seconds used, the next tick makes 180 and ends the stage.
         s.form->Score[4] = 179;
         s.form->Timer2.Tick();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Scenario s;
    TForm1& f = s.Start();
    // With both flags set, the click itself reports nothing. The fake keeps the failure as a
    // callback in LateOpenFailures, and the test calls it at the moment it wants.
    s.fake.OpenFails = s.fake.OpenFailsLater = true;
    f.A1.Click();
    s.ScriptQuestion(10, 0);
    s.Press(MouseButton::Left);
    s.Tick();
    // The height is read after one tick and compared after another, so a fall halted by the late
    // failure would show up as an unchanged Top.
    const int top = f.TofuImg[s.Falling()]->Top;
    ASSERT_EQ(s.fake.LateOpenFailures.size(), 1u);
    s.fake.LateOpenFailures[0]();
    EXPECT_TRUE(s.fake.Boxes.empty()) << "no box while the block falls";
    s.Tick();
    EXPECT_GT(f.TofuImg[s.Falling()]->Top, top) << "the block falls on";
    c.stop(s);
    ASSERT_EQ(s.fake.Boxes.size(), 1u);
    EXPECT_NE(s.fake.Boxes[0].Text.find(u"追加問題.txt"), std::u16string::npos);
    // A further right click must not bring the notice back, so it has to be dropped once it has
    // been shown.
    s.Press(MouseButton::Right);
    EXPECT_EQ(s.fake.Boxes.size(), 1u) << "shown once";
  }
}

// No block is falling here, yet the box still has to wait: the running stage clock is what counts,
// since time spent reading the box would be taken from the player.
TEST(Documents, ALateAnswerBetweenQuestionsWhileTheStageClockRunsWaitsForThePause) {
  Scenario s;
  TForm1& f = s.Start();
  s.fake.OpenFails = s.fake.OpenFailsLater = true;
  f.Help2.Click();
  s.ScriptQuestion(10, 0);
  s.Press(MouseButton::Left);
  s.FallToTheEnd();
  ASSERT_TRUE(f.Timer2.Enabled()) << "between questions, the stage clock runs";
  ASSERT_EQ(s.fake.LateOpenFailures.size(), 1u);
  s.fake.LateOpenFailures[0]();
  EXPECT_TRUE(s.fake.Boxes.empty()) << "the clock runs on while nothing is shown";
  s.Press(MouseButton::Right);
  EXPECT_EQ(s.fake.Boxes.size(), 1u);
}

// Repeated failures of one document give one box. The order Help2, A1, Help2 gives three, so what
// is compared is the last document that failed and not a list of all that ever did.
TEST(Documents, ATroubleIsToldOnceUntilAnotherDocumentFails) {
  {
    SCOPED_TRACE("at the title, the desktop failing at once");
    Scenario s;
    TForm1& f = s.Start();
    s.fake.OpenFails = true;
    for (int k = 0; k < 5; ++k) f.Help2.Click();
    EXPECT_EQ(s.fake.Boxes.size(), 1u) << "five clicks, one box";
    f.A1.Click();
    EXPECT_EQ(s.fake.Boxes.size(), 2u) << "another document is another trouble";
    f.Help2.Click();
    EXPECT_EQ(s.fake.Boxes.size(), 3u) << "and so is the first one again after it";
  }
  {
    SCOPED_TRACE("answers that come during play");
    Scenario s;
    TForm1& f = s.Start();
    s.fake.OpenFails = s.fake.OpenFailsLater = true;
    for (int k = 0; k < 5; ++k) f.Help2.Click();
    s.ScriptQuestion(10, 0);
    s.Press(MouseButton::Left);
    // The failures are delivered after the question has started, so they all wait together and
    // have to shrink to one box at the pause.
    for (auto& late : s.fake.LateOpenFailures) late();
    s.FallToTheEnd();
    s.Press(MouseButton::Right);
    EXPECT_EQ(s.fake.Boxes.size(), 1u) << "one box at the pause, not five in a row";
  }
}

// The fake notes each text whose size is asked for, so a text missing from Measured shows that the
// window holding it has not been laid out. The first two checks must therefore come before the
// first click on About1.
TEST(AboutWindow, IsMadeWhenFirstOpenedSoThatStartUpMeasuresNoneOfItsTexts) {
  Scenario s;
  TForm1& f = s.Start();
  const auto measured = [&](std::u16string_view text) {
    return std::count(s.fake.Measured.begin(), s.fake.Measured.end(), text) > 0;
  };
  EXPECT_FALSE(measured(u"熟語落下"));
  EXPECT_FALSE(measured(kWebAddress));
  f.About1.Click();
  f.About1.Click();
  ASSERT_EQ(s.fake.ModalForms.size(), 2u);
  EXPECT_EQ(s.fake.ModalForms[0], s.fake.ModalForms[1]) << "one About window, opened twice";
  EXPECT_TRUE(measured(u"熟語落下"));
  EXPECT_TRUE(measured(kWebAddress));
}

// The colour changes on mouse moves within the window. Leaving the link for another control sends
// it no change, so the link stays yellow until the mouse reaches a spot without a control.
TEST(AboutWindow, TheLinkTurnsYellowOverItAndAquaOnlyOverTheBareWindow) {
  Scenario s;
  TForm2& about = s.Start().Form2();
  EXPECT_EQ(about.Caption, u"熟語落下のバージョン情報");
  EXPECT_EQ(about.ClientWidth, 356);
  EXPECT_EQ(about.ClientHeight, 152);
  EXPECT_EQ(about.ScreenPosition, std::make_pair(224, 107));
  const ui::Label& link = about.Label2;
  EXPECT_EQ(link.GetFont().FontColor, ui::colors::Aqua);
  about.MouseMove(link.Left + 2, link.Top + 2);
  EXPECT_EQ(link.GetFont().FontColor, ui::colors::Yellow);
  about.MouseMove(about.Label1.Left + 2, about.Label1.Top + 2);
  EXPECT_EQ(link.GetFont().FontColor, ui::colors::Yellow) << "another control leaves it yellow";
  about.MouseMove(340, 5);
  EXPECT_EQ(link.GetFont().FontColor, ui::colors::Aqua);
  about.MouseDown(ui::MouseButton::Left, link.Left + 2, link.Top + 2);
  // The release lies one pixel away from the press but still on the link, which counts as one
  // click and opens the address once.
  about.MouseUp(ui::MouseButton::Left, link.Left + 3, link.Top + 3);
  ASSERT_EQ(s.fake.Opened.size(), 1u);
  EXPECT_EQ(s.fake.Opened[0].rfind("https://", 0), 0u);
}

}  // namespace

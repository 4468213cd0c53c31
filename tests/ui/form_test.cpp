/*
 * Drives a form, labels and a timer by direct calls, with no window and no waiting. FakePlatform
 * supplies the text widths, which makes the label sizes exact numbers.
 */
#include <gtest/gtest.h>

#include "ui/fake_platform.h"
#include "ui/form.h"

namespace {

// Controls added later lie on top: front comes after back and so wins the square from 50 to 99
// that both cover.
class TestForm : public ui::Form {
 public:
  explicit TestForm(ui::TextMetrics& m) : label("L", m) {
    back.SetBounds(0, 0, 100, 100);
    front.SetBounds(50, 50, 100, 100);
    label.SetBounds(300, 0, 20, 20);
    AddControl(back);
    AddControl(front);
    AddControl(label);
  }
  ui::Image back{"back"};
  ui::Image front{"front"};
  ui::Label label;
};

TEST(FormEvents, PressGoesToTheTopmostVisibleControlInItsOwnCoordinates) {
  ui::FakePlatform fake;
  TestForm f(fake);
  std::vector<std::string> got;
  auto record = [&](ui::Control* c, ui::MouseButton, int x, int y) {
    got.push_back(c->Name + "@" + std::to_string(x) + "," + std::to_string(y));
  };
  f.back.OnMouseDown = record;
  f.front.OnMouseDown = record;
  f.OnMouseDown = [&](ui::MouseButton, int x, int y) { got.push_back("form@" + std::to_string(x) + "," + std::to_string(y)); };

  // Handlers get the point relative to the control: 60,70 less front's corner 50,50 is 10,20.
  f.MouseDown(ui::MouseButton::Left, 60, 70);   // both overlap here: front is on top
  f.MouseDown(ui::MouseButton::Left, 10, 10);   // only back
  f.MouseDown(ui::MouseButton::Left, 200, 200); // nothing: the window's own handler
  f.front.Visible = false;
  f.MouseDown(ui::MouseButton::Left, 60, 70);   // a hidden control gets nothing
  // Neither a control nor the form records this press, so the expected list ends with the one
  // before it.
  f.MouseDown(ui::MouseButton::Left, 305, 5);   // label without a handler swallows it
  EXPECT_EQ(got, (std::vector<std::string>{"front@10,20", "back@10,10", "form@200,200", "back@60,70"}));
}

TEST(LabelAutoSize, RightAlignedGrowsToTheLeftAndLeftAlignedKeepsItsLeft) {
  ui::FakePlatform fake;  // half-width characters are half the font height wide
  ui::Label right("R", fake);
  right.SetBounds(720, 52, 29, 33);
  right.SetFont({u"face", 20, 0, false, false, false});
  right.SetAlignment(ui::Alignment::RightJustify);
  right.SetAutoSize(true);
  right.SetCaption(u"0 ");
  // The right edge stays at 720 + 29 = 749 whatever the text. Ten half-width characters at 10
  // pixels make 100, which puts Left at 749 - 100 = 649 below.
  EXPECT_EQ(right.Left + right.Width, 749);
  right.SetCaption(u"1200/1200 ");
  EXPECT_EQ(right.Width, 100);
  EXPECT_EQ(right.Left, 649);

  ui::Label left("L", fake);
  left.SetBounds(9, 47, 129, 33);
  left.SetFont({u"face", 20, 0, false, false, false});
  left.SetAutoSize(true);
  left.SetCaption(u"Stage1");
  EXPECT_EQ(left.Left, 9);
  EXPECT_EQ(left.Width, 60);
  EXPECT_EQ(left.Height, 20);
}

TEST(TimerSwitch, ChangesReachTheListenerAndADisabledTimerNeverTicks) {
  ui::Timer t("T", 50);
  int changes = 0;
  int ticks = 0;
  t.Changed = [&](ui::Timer&) { ++changes; };
  t.OnTimer = [&] { ++ticks; };
  t.Tick();
  t.SetEnabled(true);
  t.SetEnabled(true);
  t.SetInterval(27);
  t.Tick();
  t.SetEnabled(false);
  t.Tick();
  // The three are switching on, the new interval and switching off; the repeated SetEnabled(true)
  // changes nothing and is not reported. A new timer starts disabled, so only the middle Tick
  // counts.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(ticks, 1);
}

}  // namespace

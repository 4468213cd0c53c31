// The keys as the real window hands them to the game.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "frontend/study_game.h"

namespace {

TEST(WindowKeys, AnArrowHeldWhileTheWindowLosesTheKeyboardNoLongerMovesTheBoard) {
  frontend_testing::StudyGame g;
  TForm1& f = g.form;
  // Between two questions of the first stage, its clock running: the board goes by the keys.
  f.FormShow();
  while (f.TitleMode) f.Timer1.Tick();
  f.FormMouseDown(nullptr, ui::MouseButton::Left, 0, 0);
  while (f.Timer1.Enabled()) f.Timer1.Tick();
  ASSERT_TRUE(f.Playing && f.Timer2.Enabled());
  g.window.show();
  g.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&g.window));

  f.FormMouseMove(nullptr, 100, 300);
  QTest::keyPress(&g.window, Qt::Key_Right);
  const int pressed = f.ImgIta.Left;
  f.KeyTimer.Tick();
  ASSERT_GT(f.ImgIta.Left, pressed) << "the held key moves the board";

  // The player turns to another window with → still down; its release goes there.
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  ASSERT_FALSE(g.window.isActiveWindow());
  // Wherever the key's hold had carried the board meanwhile, the mouse puts it back.
  f.FormMouseMove(nullptr, 100, 300);
  const int left = f.ImgIta.Left;
  for (int t = 0; t < 5; ++t) f.KeyTimer.Tick();
  EXPECT_EQ(f.ImgIta.Left, left) << "the board went on moving with the key released elsewhere";
  EXPECT_FALSE(f.KeyTimer.Enabled());
}

}  // namespace

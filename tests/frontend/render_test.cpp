// The Qt front end draws the model: rendered offscreen and checked at known pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include "app/form1.h"
#include "qt/game_window.h"
#include "qt/qt_platform.h"

namespace {

struct Rendered {
  qtfront::QtPlatform platform;
  TForm1 form{platform};
  qtfront::GameWindow window{form};

  Rendered() {
    platform.Attach(&window, window.Area(), [this] { window.Sync(true); });
    form.FormCreate();
    window.Sync();
  }
  QImage Grab() { return window.Area()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

bool IsNavy(QRgb p) { return qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 128; }

TEST(Render, ClientAreaIsTheLayoutSizeOnNavy) {
  Rendered r;
  QImage img = r.Grab();
  EXPECT_EQ(img.width(), 763);
  EXPECT_EQ(img.height(), 505);
  EXPECT_TRUE(IsNavy(img.pixel(5, 300)));
  EXPECT_TRUE(IsNavy(img.pixel(760, 500)));
}

TEST(Render, BoardIsWoodAndItsBlackGroundIsLeftOut) {
  Rendered r;
  QImage img = r.Grab();
  const ui::Image& ita = r.form.ImgIta;
  const ui::Picture& pic = ita.GetPicture();
  // A wooden pixel in the middle of the plank: brown, red over green over blue.
  QRgb wood = img.pixel(ita.Left + ita.Width / 2, ita.Top + ita.Height / 2);
  EXPECT_GT(qRed(wood), qGreen(wood));
  EXPECT_GT(qGreen(wood), qBlue(wood));
  EXPECT_GT(qRed(wood), 80);
  // Every pixel of the picture's key colour shows the window's navy instead.
  int keyed = 0;
  for (int y = 0; y < pic.Height(); ++y) {
    for (int x = 0; x < pic.Width(); ++x) {
      if ((pic.Pixel(x, y) & 0xFFFFFF) != (pic.TransparentColor() & 0xFFFFFF)) continue;
      ++keyed;
      ASSERT_TRUE(IsNavy(img.pixel(ita.Left + x, ita.Top + y))) << x << "," << y;
    }
  }
  EXPECT_GT(keyed, 0) << "the board picture has a see-through ground";
}

TEST(Render, MessageLineBreaksAtCarriageReturn) {
  Rendered r;
  r.form.LblMsg.SetCaption(u"左クリックでゲームスタート\r右クリックでゲーム中断");
  r.window.Sync();
  QImage img = r.Grab();
  const ui::Label& msg = r.form.LblMsg;
  // Rows of the box holding white text pixels form exactly two bands, one per line.
  int bands = 0;
  bool inBand = false;
  for (int y = msg.Top; y < msg.Top + msg.Height; ++y) {
    bool white = false;
    for (int x = msg.Left; x < msg.Left + msg.Width && !white; ++x) {
      QRgb p = img.pixel(x, y);
      white = qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
    }
    if (white && !inBand) ++bands;
    inBand = white;
  }
  EXPECT_EQ(bands, 2);
}

TEST(Render, OpaqueTimeLabelFillsItsBoxAndRightAlignedLabelsKeepTheirRightEdge) {
  Rendered r;
  ui::Label& time = r.form.LblTimeCount;
  time.Visible = true;
  time.SetCaption(u"2\"59 ");
  time.BackColor = 0x102030;  // a colour of its own, to see the box is filled
  ui::Label& score = r.form.LblScore;
  score.Visible = true;
  score.SetCaption(u"1250/1200 ");
  r.window.Sync();
  QImage img = r.Grab();
  EXPECT_EQ(img.pixel(time.Left + 1, time.Top + 1) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(score.Left + score.Width, 749);
  EXPECT_GT(score.Width, 100) << "the label grew to the left for a longer text";
}

TEST(Menu, MirrorsTheModelsItemsWithCaptionsAndStates) {
  Rendered r;
  QList<QAction*> top = r.window.menuBar()->actions();
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0]->text(), QStringLiteral("ゲーム(&G)"));
  EXPECT_EQ(top[1]->text(), QStringLiteral("問題の追加(&A)"));
  EXPECT_EQ(top[2]->text(), QStringLiteral("ヘルプ(&H)"));
  for (QAction* a : top) EXPECT_FALSE(a->isEnabled());
  QList<QAction*> game = top[0]->menu()->actions();
  ASSERT_EQ(game.size(), 7);
  EXPECT_TRUE(game[0]->isChecked());
  EXPECT_TRUE(game[2]->isSeparator());
  EXPECT_EQ(game[6]->text(), QStringLiteral("終了(&E)"));

  r.form.G1.Enabled = true;
  r.form.N4.Checked = true;
  r.form.N3.Checked = false;
  r.window.Sync();
  EXPECT_TRUE(top[0]->isEnabled());
  EXPECT_FALSE(game[0]->isChecked());
  EXPECT_TRUE(game[1]->isChecked());
}

}  // namespace

int main(int argc, char** argv) {
  // Rendered without a screen, also when the test list is read at build time.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

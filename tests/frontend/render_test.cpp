// The Qt front end draws the model: rendered offscreen and checked at known pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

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

// The game area as a screen with `ratio` device pixels per pixel shows it.
QImage RenderAt(const ui::Form& form, qreal ratio) {
  QImage img(static_cast<int>(std::ceil(form.ClientWidth * ratio)), static_cast<int>(std::ceil(form.ClientHeight * ratio)),
             QImage::Format_RGB32);
  img.setDevicePixelRatio(ratio);
  QPainter p(&img);
  qtfront::FormPainter().Paint(p, form);
  p.end();
  return img;
}

// The device pixel under a point of the game area.
QRgb At(const QImage& img, double x, double y) {
  const qreal r = img.devicePixelRatio();
  return img.pixel(static_cast<int>(std::floor(x * r)), static_cast<int>(std::floor(y * r)));
}

// A block resting on the board, as a question leaves it.
void RestABlock(TForm1& form, int left) {
  ui::Image& block = *form.TofuImg[0];
  block.SetBounds(left, form.ImgIta.Top - 45, 40, 45);
  block.Visible = true;
}

// Checks that the board at ratio 2 is its twice-size picture copied device pixel for
// device pixel, its see-through ground showing navy.
void ExpectBoardIsItsTwin(const QImage& img, const ui::Image& ita) {
  const ui::Picture* twin = ita.GetPicture().Twice();
  ASSERT_NE(twin, nullptr);
  ASSERT_EQ(twin->Width(), 2 * ita.Width);
  const std::uint32_t key = twin->TransparentColor() & 0xFFFFFF;
  int differing = 0;
  for (int y = 0; y < twin->Height(); ++y) {
    for (int x = 0; x < twin->Width(); ++x) {
      const std::uint32_t want = (twin->Pixel(x, y) & 0xFFFFFF) == key ? 0x000080 : twin->Pixel(x, y) & 0xFFFFFF;
      differing += (img.pixel(2 * ita.Left + x, 2 * ita.Top + y) & 0xFFFFFF) != want;
    }
  }
  EXPECT_EQ(differing, 0);
}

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

TEST(Render, APictureIsDecodedWhenAScreenFirstPaintsItAndNotBefore) {
  Rendered r;
  (void)RenderAt(r.form, 1.0);
  EXPECT_TRUE(r.form.ImgIta.GetPicture().Decoded()) << "the board is on the first screen";
  for (const ui::Image* hidden : {&r.form.ImgHisan, &r.form.ImgClear, &r.form.ImgRogo}) {
    ASSERT_FALSE(hidden->Visible) << hidden->Name;
    EXPECT_FALSE(hidden->GetPicture().Decoded()) << hidden->Name << " was decoded, yet no screen showed it";
  }
  // Shown later, the banner paints as decoded: every pixel in its place.
  ui::Image& banner = r.form.ImgRogo;
  banner.Visible = true;
  const QImage img = RenderAt(r.form, 1.0);
  const ui::Picture& pic = banner.GetPicture();
  ASSERT_TRUE(pic.Decoded());
  ASSERT_EQ(QSize(pic.Width(), pic.Height()), QSize(banner.Width, banner.Height));
  int differing = 0;
  for (int y = 0; y < pic.Height(); ++y) {
    for (int x = 0; x < pic.Width(); ++x) differing += (img.pixel(banner.Left + x, banner.Top + y) & 0xFFFFFF) != (pic.Pixel(x, y) & 0xFFFFFF);
  }
  EXPECT_EQ(differing, 0);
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
  ASSERT_EQ(game.size(), 11);
  EXPECT_TRUE(game[0]->isChecked());
  EXPECT_TRUE(game[2]->isSeparator());
  EXPECT_EQ(game[8]->text(), QStringLiteral("辞書の四字熟語(&J)"));
  EXPECT_TRUE(game[8]->isCheckable());
  EXPECT_EQ(game[10]->text(), QStringLiteral("終了(&E)"));

  r.form.G1.Enabled = true;
  r.form.N4.Checked = true;
  r.form.N3.Checked = false;
  r.window.Sync();
  EXPECT_TRUE(top[0]->isEnabled());
  EXPECT_FALSE(game[0]->isChecked());
  EXPECT_TRUE(game[1]->isChecked());
}

TEST(HighDpi, AtRatioTwoTheBoardAndABlockAreTheirTwiceSizePicturesWithSharpEdges) {
  Rendered r;
  RestABlock(r.form, 200);
  const QImage img = RenderAt(r.form, 2.0);
  ExpectBoardIsItsTwin(img, r.form.ImgIta);

  // The block is 100 x 90 drawn into 80 x 90 device pixels: its rows are the twin's.
  const ui::Image& block = *r.form.TofuImg[0];
  const ui::Picture& twin = *block.GetPicture().Twice();
  const int cx = 2 * block.Left + block.Width;  // the block's middle column
  EXPECT_TRUE(IsNavy(img.pixel(cx, 2 * block.Top - 1))) << "nothing of the block above its top edge";
  for (int row = 0; row < 6; ++row) {
    const QRgb want = twin.Pixel(twin.Width() / 2, row);
    const QRgb got = img.pixel(cx, 2 * block.Top + row);
    EXPECT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) + std::abs(qBlue(got) - qBlue(want)), 6)
        << "device row " << row << " of the block";
  }
  const int midRow = 2 * block.Top + 45;
  EXPECT_TRUE(IsNavy(img.pixel(2 * block.Left - 1, midRow))) << "nothing of the block left of its edge";
  EXPECT_LT(qRed(img.pixel(2 * block.Left, midRow)), 60) << "the outline starts right at the edge";
  EXPECT_GT(qRed(img.pixel(2 * block.Left + 4, midRow)), 200) << "the white face two pixels further in";
}

TEST(HighDpi, ATwinIsDecodedOnlyOnceAScreenOfTwoDevicePixelsPaintsItAndAWindowMovedThereIsCrisp) {
  Rendered r;
  const ui::Picture& board = r.form.ImgIta.GetPicture();
  // One painter for both screens, as one window keeps it when it moves between them.
  qtfront::FormPainter painter;
  auto paintAt = [&](qreal ratio) {
    QImage img(static_cast<int>(std::ceil(r.form.ClientWidth * ratio)),
               static_cast<int>(std::ceil(r.form.ClientHeight * ratio)), QImage::Format_RGB32);
    img.setDevicePixelRatio(ratio);
    QPainter p(&img);
    painter.Paint(p, r.form);
    return img;
  };
  (void)paintAt(1.0);
  EXPECT_FALSE(board.TwiceDecoded()) << "a screen of one device pixel per pixel decoded the board's twin";
  const QImage moved = paintAt(2.0);
  EXPECT_TRUE(board.TwiceDecoded());
  ExpectBoardIsItsTwin(moved, r.form.ImgIta);
}

TEST(HighDpi, EveryRatioKeepsTheEdgesInPlaceAndResamplesPicturesSmoothly) {
  for (double ratio : {1.25, 1.5, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    Rendered r;
    RestABlock(r.form, 200);
    // A data picture of two colours, as a player could put in data/: smooth resampling
    // blends them where they meet, pixel-by-pixel enlarging never does.
    ui::Image& clear = r.form.ImgClear;
    std::vector<std::uint32_t> stripes(16 * 4);
    for (std::size_t i = 0; i < stripes.size(); ++i) stripes[i] = (i % 2) ? 0xFF0000FFu : 0xFFFF0000u;
    clear.SetPicture(ui::Picture(16, 4, std::move(stripes)));
    clear.Transparent = false;
    clear.Visible = true;
    const QImage img = RenderAt(r.form, ratio);

    const ui::Image& ita = r.form.ImgIta;
    const ui::Image& block = *r.form.TofuImg[0];
    EXPECT_TRUE(IsNavy(At(img, ita.Left + ita.Width / 2, ita.Top - 1)));
    const QRgb wood = At(img, ita.Left + ita.Width / 2, ita.Top + 20);
    EXPECT_TRUE(qRed(wood) > 80 && qRed(wood) > qGreen(wood) && qGreen(wood) > qBlue(wood));
    EXPECT_TRUE(IsNavy(At(img, block.Left + 20, block.Top - 1)));
    EXPECT_GT(qGreen(At(img, block.Left + 20, block.Top + 25)), 200) << "the block's white face";

    int blended = 0;
    for (int x = 0; x < static_cast<int>(16 * ratio); ++x) {
      const QRgb p = img.pixel(static_cast<int>(clear.Left * ratio) + x, static_cast<int>((clear.Top + 2) * ratio));
      blended += qRed(p) > 20 && qBlue(p) > 20;
    }
    EXPECT_GT(blended, 0);
  }
}

// Run only on a screen scaled by two (its own test entry sets QT_SCALE_FACTOR=2).
TEST(HighDpi, TheRealGameAreaAtScaleTwoShowsTheTwinsAndHandsTheModelItsOwnCoordinates) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run only by the frontend_scale_two entry, on a screen scaled by two";
  Rendered r;
  QWidget* area = r.window.Area();
  EXPECT_EQ(area->size(), QSize(763, 505));
  const QPixmap grabbed = area->grab();
  EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
  ExpectBoardIsItsTwin(grabbed.toImage().convertToFormat(QImage::Format_RGB32), r.form.ImgIta);

  // During play the board follows the pointer, centred under it, in the game's pixels.
  r.form.Playing = true;
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), area->mapToGlobal(QPointF(300, 200)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(area, &move);
  EXPECT_EQ(r.form.ImgIta.Left, 300 - r.form.ImgIta.Width / 2);
}

// The mean width of a white caption's upright strokes, in pixels of the game: the ink
// across each row through the middle of its letters (a pixel's red is its coverage over
// the navy ground) over the number of strokes the row crosses.
double StrokeWidth(const QImage& img, const QRect& box) {
  const qreal r = img.devicePixelRatio();
  const QRect device = QRect(QPoint(static_cast<int>(std::floor(box.left() * r)), static_cast<int>(std::floor(box.top() * r))),
                             QPoint(static_cast<int>(std::ceil((box.right() + 1) * r)) - 1,
                                    static_cast<int>(std::ceil((box.bottom() + 1) * r)) - 1)) &
                       img.rect();
  auto coverage = [&](int x, int y) { return qRed(img.pixel(x, y)) / 255.0; };
  int top = -1, bottom = -1;
  for (int y = device.top(); y <= device.bottom(); ++y) {
    for (int x = device.left(); x <= device.right(); ++x) {
      if (coverage(x, y) > 0.5) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  if (top < 0) return 0;
  double sum = 0;
  int rows = 0;
  const int height = bottom - top + 1;
  for (int y = top + height * 35 / 100; y <= top + height * 65 / 100; ++y) {
    double ink = 0;
    int strokes = 0;
    bool inside = false;
    for (int x = device.left(); x <= device.right(); ++x) {
      ink += coverage(x, y);
      const bool dark = coverage(x, y) > 0.5;
      strokes += dark && !inside;
      inside = dark;
    }
    if (strokes == 0) continue;
    sum += ink / strokes;
    ++rows;
  }
  return rows ? sum / rows / r : 0;
}

TEST(HighDpi, ACaptionKeepsItsWeightInPixelsOfTheGameAtEveryRatioBoldAndRegularApart) {
  struct Row {
    const char* what;
    ui::Label TForm1::*label;
  };
  // Sizes on each side of Qt's 64 device pixels at ratios 1.5 and 2, and at them.
  const Row rows[] = {
      {"the best score's note, 13 px italic", &TForm1::Label2},
      {"the meaning, wrapped and centred, 24 px", &TForm1::LblImi},
      {"the reading, 24 px", &TForm1::LblYomi},
      {"the time, 32 px italic, right-aligned", &TForm1::LblTimeCount},
      {"the stage, 33 px", &TForm1::LblStage},
      {"the verdict's mark, 93 px", &TForm1::LblHantei},
  };
  const qreal ratios[] = {1.0, 1.5, 2.0};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Widths at each ratio, of the regular weight and of the bold.
    double width[2][std::size(ratios)] = {};
    int px = 0;
    for (int bold = 0; bold < 2; ++bold) {
      Rendered r;
      for (ui::Control* c : r.form.Controls()) c->Visible = false;
      ui::Label& label = r.form.*row.label;
      ui::Font font = label.GetFont();
      font.Bold = bold == 1;
      font.FontColor = ui::colors::White;
      label.SetFont(font);
      label.SetCaption(u"川川川");
      label.Visible = true;
      px = font.Height;
      for (std::size_t k = 0; k < std::size(ratios); ++k) {
        width[bold][k] = StrokeWidth(RenderAt(r.form, ratios[k]), QRect(label.Left, label.Top, label.Width, label.Height));
      }
    }
    for (std::size_t k = 0; k < std::size(ratios); ++k) {
      SCOPED_TRACE(ratios[k]);
      for (int bold = 0; bold < 2; ++bold) {
        EXPECT_NEAR(width[bold][k], width[bold][0], 0.05 * width[bold][0]) << (bold ? "bold" : "regular") << " as at ratio 1";
      }
      // The toolkit's synthesized bold thickens each stroke by a 24th of the size.
      EXPECT_GE(width[1][k] - width[0][k], 0.75 * px / 24.0) << "bold told from regular";
    }
  }
}

TEST(Placement, TheWindowIsCentredWithItsTopLeftCornerAlwaysOnTheScreen) {
  struct Case {
    QSize frame;
    QRect available;
    QPoint at;
  };
  for (const Case& c : {
           Case{{769, 550}, {0, 0, 1024, 768}, {127, 109}},    // fits: centred
           Case{{769, 550}, {0, 32, 1024, 736}, {127, 125}},   // below a top panel
           Case{{769, 550}, {0, 0, 512, 384}, {0, 0}},         // scale 2 on 1024 x 768
           Case{{769, 550}, {1920, 28, 640, 452}, {1920, 28}},  // a small second screen
           Case{{769, 550}, {0, 0, 800, 500}, {15, 0}},        // too tall only
       }) {
    EXPECT_EQ(qtfront::CentredPlacement(c.frame, c.available), c.at) << c.available.width() << "x" << c.available.height();
  }
}

// Answers the game's next message box as a player would, and keeps its text.
class BoxReader {
 public:
  BoxReader() {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text_ = box->text();
        ++count_;
        box->accept();
      }
    });
    poll_.start(20);
  }
  // Lets events run until a box has been read; false when none came.
  bool Wait() {
    QElapsedTimer waited;
    waited.start();
    while (count_ == 0 && waited.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return count_ > 0;
  }
  int Count() const { return count_; }
  const QString& Text() const { return text_; }

 private:
  QTimer poll_;
  QString text_;
  int count_ = 0;
};

TEST(Documents, WithNoWayToOpenTheHelpTextOneNoticeNamesItsFullPath) {
  const QByteArray path = qgetenv("PATH");
  for (bool standInFails : {false, true}) {
    SCOPED_TRACE(standInFails ? "an opener that fails" : "no opener on PATH");
    QTemporaryDir bin;
    if (standInFails) {
      QFile opener(bin.filePath(QStringLiteral("xdg-open")));
      ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
      opener.write("#!/bin/sh\n# a desktop with no program for text files\nexit 3\n");
      opener.close();
      opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", bin.path().toLocal8Bit());
    {
      Rendered r;
      // The help is asked for once the title has ended, as a player can.
      r.form.FormShow();
      while (r.form.TitleMode) r.form.Timer1.Tick();
      BoxReader reader;
      r.form.Help2.Click();
      EXPECT_TRUE(reader.Wait()) << "a notice box";
      QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
      EXPECT_EQ(reader.Count(), 1);
      const QString help = QString::fromStdString(r.form.AppPath) + QStringLiteral("作品について.txt");
      EXPECT_TRUE(reader.Text().contains(help)) << reader.Text().toStdString();
    }
    qputenv("PATH", path);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Rendered without a screen, also when the test list is read at build time.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

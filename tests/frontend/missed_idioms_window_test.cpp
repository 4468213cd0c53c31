// The notebook of missed idioms in the Qt front end: the study room's items in the real
// menu bar, and the notebook's window as the player sees it, rendered offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/form1.h"
#include "study/notebook_window.h"
#include "bank/added_questions.h"
#include "qt/form_painter.h"
#include "qt/game_window.h"
#include "qt/missed_idioms_dialog.h"
#include "qt/qt_platform.h"
#include "frontend/study_game.h"
#include "ui/file_io.h"

namespace {

using study::MissedIdiom;
using study::MissedIdiomList;

// A main window whose notebook the tests write and read back.
struct Game : frontend_testing::StudyGame {
  std::string Path() const { return NotebookPath(); }
  // A notebook as a game leaves it.
  void Write(const MissedIdiomList& entries) { ASSERT_TRUE(ui::WriteFileAtomically(Path(), study::MissedIdiomsText(entries), nullptr)); }
  // Reads the notebook back from disk, so a test sees what was really stored and not what the
  // window's model holds. A file that cannot be read gives an empty list, the same as a notebook
  // without entries.
  MissedIdiomList Notes() const {
    auto q = bank::ReadAddedQuestionsFile(Path());
    return q ? study::MissedIdiomsFrom(*q) : MissedIdiomList{};
  }
};

// The fields are idiom, meaning, reading, while a row's text in the list puts the reading before
// the meaning. The order of entries matters too: the removal tests choose index 1 and expect
// indexes 0 and 2 to remain.
const MissedIdiomList kThree = {
    {u"画竜点睛", u"物事を完成させるための最後の大切な仕上げ", u"がりょうてんせい"},
    {u"一石二鳥", u"一つの行為で二つの利益を得ること", u"いっせきにちょう"},
    {u"温故知新", u"昔のことを学び、そこから新しい知識や見解を得ること", u"おんこちしん"},
};

using frontend_testing::WhenOpen;
using frontend_testing::ChooseRow;
using frontend_testing::CurrentRow;
using frontend_testing::Row;
using frontend_testing::RowRect;
using frontend_testing::Rows;
using frontend_testing::RowText;

// The box over the notebook's window, answered with the button captioned `answer`; its
// text, the caption of the button Return would press and its icon are kept.
void AnswerTheBox(const QString& answer, QString* text, QString* returnPresses = nullptr, QPixmap* icon = nullptr) {
  // Has to be set up before the click that opens the box, since that click does not return until
  // the modal box is closed. The pointers are kept until then, so what they point to must live as
  // long.
  WhenOpen<QMessageBox>([answer, text, returnPresses, icon](QMessageBox& box) {
    *text = box.text();
    // A box may have no default button; the caller's string then stays empty and its comparison
    // fails instead of the test crashing.
    if (returnPresses && box.defaultButton()) *returnPresses = box.defaultButton()->text();
    if (icon) *icon = box.iconPixmap();
    // The button is found by its caption, so a reworded button is not clicked at all.
    for (QAbstractButton* b : box.buttons()) {
      if (b->text() == answer) b->click();
    }
  });
}

// What the window says of what it holds, at whatever ratio the screen has: the count
// above the list, the question before すべて消す with いいえ for Return, and the empty
// notebook saying how idioms get there, each shown whole.
void ExpectTheWindowSaysWhatItHoldsAndDoes() {
  Game g;
  g.Write(kThree);
  study::MissedIdiomsWindow model(g.form.Study, g.platform, {});
  qtfront::MissedIdiomsDialog d(model, &g.window);
  d.show();
  QApplication::processEvents();
  // A wrapping label is whole when the height it needs at its present width fits its height. A
  // label on one line is whole when its preferred width fits.
  auto shownWhole = [](const QLabel* label) {
    return label->isVisible() && (label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                                    : label->sizeHint().width() <= label->width());
  };
  EXPECT_EQ(d.CountLabel()->text(), QStringLiteral("書きとめた熟語：3語"));
  EXPECT_TRUE(shownWhole(d.CountLabel()));
  // The list's top is mapped into the dialog's coordinates, as its own position may be relative to
  // a widget in between.
  EXPECT_LT(d.CountLabel()->geometry().bottom(), d.List()->mapTo(&d, QPoint()).y()) << "above the list";
  EXPECT_LT(d.FileLabel()->geometry().bottom(), d.List()->mapTo(&d, QPoint()).y()) << "the file line too";
  EXPECT_EQ(d.RememberedButton()->toolTip(), QStringLiteral("選んだ熟語を、覚えたものとして一覧から消します（Deleteキー）"));
  EXPECT_EQ(d.ClearButton()->toolTip(), QStringLiteral("一覧の熟語をすべて消します"));

  QString asked, returnPresses;
  QPixmap icon;
  AnswerTheBox(QStringLiteral("いいえ"), &asked, &returnPresses, &icon);
  d.ClearButton()->click();
  EXPECT_EQ(asked, QStringLiteral("まちがえた熟語3語をすべて消しますか？\n消した熟語は元に戻せません。"));
  EXPECT_EQ(returnPresses, QStringLiteral("いいえ"));
  // The size is in logical pixels, so the same 32 by 32 holds on each screen; at a ratio of 2 the
  // pixmap has 64 by 64 device pixels, which the next check covers.
  EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(32, 32));
  EXPECT_EQ(icon.devicePixelRatio(), qApp->devicePixelRatio()) << "the question's icon drawn at the screen's own pixels";
  EXPECT_EQ(g.Notes(), kThree);

  AnswerTheBox(QStringLiteral("はい"), &asked);
  d.ClearButton()->click();
  EXPECT_TRUE(g.Notes().empty());
  // Lets Qt lay the window out again after the list gave way to the empty notebook's label; before
  // that the sizes read by shownWhole could be stale.
  QApplication::processEvents();
  EXPECT_FALSE(d.List()->isVisible());
  EXPECT_FALSE(d.RememberedButton()->isEnabled() || d.ClearButton()->isEnabled());
  EXPECT_EQ(d.CountLabel()->text(), QStringLiteral("書きとめた熟語：0語"));
  EXPECT_TRUE(d.EmptyLabel()->text().startsWith(QStringLiteral("まちがえた熟語はまだありません。\n")));
  EXPECT_TRUE(d.EmptyLabel()->text().contains(QStringLiteral("その熟語がここに書きとめられます。")))
      << "how idioms get there";
  EXPECT_TRUE(shownWhole(d.EmptyLabel()));
}

// The box around the pixels of the idiom's white ink: bluish-white blends of the idiom's
// white on navy or on the chosen row's blue, never the lime reading or yellow meaning.
QRect IdiomInk(const QImage& img, const QRect& area) {
  // Starts as a null rectangle, which a union ignores, so the result is the tight box around the
  // matching pixels and stays invalid when there are none.
  QRect ink;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Pure navy (0, 0, 128) fails on red, lime (0, 255, 0) on red against green, and yellow
      // (255, 255, 0) on blue. An edge pixel halfway between white and navy, about (127, 127,
      // 191), passes.
      if (qRed(p) > 60 && qRed(p) == qGreen(p) && qBlue(p) >= 128) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

// The idiom as the game draws a line in the Japanese face, white on navy, at `ratio`
// device pixels.
QImage Reference(const QString& idiom, qreal ratio) {
  // The image is sized in device pixels, 600 by 160 at a ratio of 2. With the ratio set on it
  // before painting, the font size and the position below stay in logical pixels.
  QImage img(static_cast<int>(300 * ratio), static_cast<int>(80 * ratio), QImage::Format_RGB32);
  img.setDevicePixelRatio(ratio);
  img.fill(QColor(0, 0, 128));
  QPainter p(&img);
  p.setPen(Qt::white);
  // Where the line is placed does not matter, as the comparison works from the ink's own box; it
  // only has to fit inside the image.
  qtfront::DrawTextLines(p, qtfront::ToQFont(ui::Font{u"ＭＳ Ｐゴシック", 36, 0, true, false, false}), {{QPointF(10, 60), idiom}});
  return img;
}

// Expects the grabbed row to show exactly the reference's idiom pixels.
void ExpectIdiomDrawn(const QImage& grabbed, const QRect& row, const QString& idiom, qreal ratio) {
  // The comparison covers the ground between the strokes as well as the ink. The row passed in
  // must therefore lie on plain navy like the reference, which rules out the chosen row with its
  // blue ground, and so the callers take a row other than the first.
  const QImage want = Reference(idiom, ratio);
  const QRect wantInk = IdiomInk(want, want.rect());
  const QRect gotInk = IdiomInk(grabbed, row);
  // Without ink in the reference, two empty boxes would agree and the loop would compare nothing,
  // so the test would pass on a blank row.
  ASSERT_TRUE(wantInk.isValid());
  // The sizes must agree before the loop runs, because it walks the reference's box and reads the
  // grabbed image at the same offsets.
  ASSERT_EQ(gotInk.size(), wantInk.size()) << "the idiom's ink, as large as the 36-px face draws it";
  EXPECT_GE(gotInk.height(), 28 * ratio) << "large enough to read at a glance";
  int differing = 0;
  // Both images are read from the top left of their own ink, so only the shapes and colours count
  // and not where the idiom stands in its row.
  for (int y = 0; y < wantInk.height(); ++y) {
    for (int x = 0; x < wantInk.width(); ++x) {
      differing += grabbed.pixel(gotInk.left() + x, gotInk.top() + y) != want.pixel(wantInk.left() + x, wantInk.top() + y);
    }
  }
  EXPECT_EQ(differing, 0) << "the very glyphs of the idiom";
}

// Each entry's place in review, at whatever ratio the screen has and so at whatever width
// the window takes: at the far end of the idiom's line in the quiet ink, or on a line of
// its own under it when the reading needs the room, never over the reading or the
// meaning; nothing for an idiom out of review or not in the record.
void ExpectEachEntrySaysWhereItStandsInReview() {
  Game g;
  MissedIdiomList notes = kThree;
  // The reading three times over leaves no space at the end of the idiom's line, which forces the
  // schedule onto a line of its own. Entry 3, with its short reading, covers the other layout.
  notes[0].Yomi = u"がりょうてんせいがりょうてんせいがりょうてんせい";  // no room beside it
  notes.push_back({u"四面楚歌", u"周りがすべて敵であること", u"しめんそか"});
  g.Write(notes);
  // The columns are idiom, reading, times asked, right, wrong, right in a row, stage, next review
  // and last day. Entry 0 is at stage 2 and due tomorrow, entry 1 is at stage 0 with no next date
  // and so out of review, and 四面楚歌 is due today. 温故知新 is left out on purpose, as the idiom the
  // record does not hold.
  ASSERT_TRUE(g.WriteRecord({"画竜点睛\tがりょうてんせい\t3\t1\t2\t1\t2\t" + g.DayText(1) + "\t" + g.DayText(0),
                             "一石二鳥\tいっせきにちょう\t4\t3\t1\t3\t0\t\t" + g.DayText(0),
                             "四面楚歌\tしめんそか\t1\t0\t1\t0\t1\t" + g.DayText(0) + "\t" + g.DayText(0)}));
  study::MissedIdiomsWindow model(g.form.Study, g.platform, {});
  // The model's text is settled first, so that a failure further down points to the drawing and
  // not to the schedule itself.
  ASSERT_EQ(model.ScheduleLine(0), u"復習 2/5回目・次は あした");
  ASSERT_TRUE(model.ScheduleLine(1).empty() && model.ScheduleLine(2).empty());
  ASSERT_FALSE(model.ScheduleLine(3).empty());
  qtfront::MissedIdiomsDialog d(model, &g.window);
  d.show();
  QApplication::processEvents();
  EXPECT_TRUE(RowText(d.List(), 0).endsWith(QStringLiteral("　復習 2/5回目・次は あした"))) << "said by a screen reader too";
  EXPECT_FALSE(RowText(d.List(), 1).contains(QStringLiteral("段階")));

  const QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal ratio = img.devicePixelRatio();
  // Right of the idiom, above the rule under the entry: the reading's lime, the quiet
  // greys (bluer than the entry's ground) and the meaning's yellows (less blue).
  struct Inks {
    QRect lime, quiet, yellow;
    int quietPixels = 0;
  };
  // Measures one row by its colours. It scrolls the row into view and lets the events run before
  // grabbing, because a row outside the viewport would not be in the picture.
  auto inksOf = [&](int row) {
    d.List()->scrollTo(Row(d.List(), row));
    QApplication::processEvents();
    const QImage shown = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The row's rectangle is in the viewport's coordinates and the picture shows the whole dialog,
    // so it is moved by the viewport's position.
    const QRect r = RowRect(d.List(), row).translated(d.List()->viewport()->mapTo(&d, QPoint()));
    // The ground is sampled near the row's top right corner and not assumed, since the chosen row
    // has another blue than the rest. The colour tests below are relative to it.
    const QRgb ground = shown.pixel(static_cast<int>((r.right() - 2) * ratio), static_cast<int>((r.top() + 2) * ratio));
    Inks inks;
    // Stops short of the row's bottom to leave out the rule under the entry, which could otherwise
    // be taken for ink.
    for (int y = static_cast<int>(r.top() * ratio); y < static_cast<int>((r.bottom() - 1) * ratio); ++y) {
      // Four characters of the 36-px face take about 144 logical pixels, so starting at 160 keeps
      // the idiom's white out; white would pass the test for the quiet greys.
      for (int x = static_cast<int>((r.left() + 160) * ratio); x < static_cast<int>((r.right() + 1) * ratio); ++x) {
        const QRgb p = shown.pixel(x, y);
        const QRect at(x, y, 1, 1);
        if (qGreen(p) > qRed(p) + 60) inks.lime |= at;
        if (qRed(p) == qGreen(p) && qRed(p) > qRed(ground) + 20) {
          // Yellow has no blue, so blending it into the ground lowers the blue: halfway on navy
          // gives about (127, 127, 64), against the ground's 128. The quiet ink keeps the blue at
          // the ground's level or above.
          if (qBlue(p) >= qBlue(ground)) {
            inks.quiet |= at;
            ++inks.quietPixels;
          } else {
            inks.yellow |= at;
          }
        }
      }
    }
    return inks;
  };
  // Row 0 has its schedule on a separate line and row 3 beside the reading; the same expectations
  // must hold for both.
  for (const int row : {0, 3}) {
    SCOPED_TRACE(row);
    const Inks inks = inksOf(row);
    EXPECT_GT(inks.quietPixels, 40 * ratio) << "the schedule drawn";
    EXPECT_TRUE(inks.lime.isValid()) << "the reading still shown";
    EXPECT_FALSE(inks.quiet.intersects(inks.lime)) << "apart from the reading";
    EXPECT_LT(inks.quiet.bottom(), inks.yellow.top()) << "above the meaning";
    EXPECT_GT(inks.quiet.right(), (d.List()->viewport()->width() - 40) * ratio) << "at the line's far end";
  }
  // These rows have a reading and a meaning as well, so a count of exactly 0 also shows that
  // neither is mistaken for the quiet ink.
  EXPECT_EQ(inksOf(1).quietPixels, 0) << "nothing for an idiom out of review";
  EXPECT_EQ(inksOf(2).quietPixels, 0) << "nothing for an idiom the record does not hold";
}

// --- the menu item -------------------------------------------------------------------

TEST(StudyMenu, TheStudyItemsFollowTheHintItemAndAreEnabledWhereTheAddedQuestionsCommandIs) {
  Game g;
  const QList<QAction*> game = g.GameMenu();
  ASSERT_EQ(game.size(), 11);
  EXPECT_EQ(game[4]->text(), QStringLiteral("ヒントの表示(&H)"));
  EXPECT_EQ(game[5]->text(), QStringLiteral("まちがえた熟語(&M)"));
  EXPECT_EQ(game[6]->text(), QStringLiteral("復習(&R)"));
  EXPECT_EQ(game[7]->text(), QStringLiteral("学習の記録(&L)"));
  EXPECT_EQ(game[8]->text(), QStringLiteral("辞書の四字熟語(&J)"));
  EXPECT_TRUE(game[9]->isSeparator());
  EXPECT_EQ(game[10]->text(), QStringLiteral("終了(&E)"));
  QAction* added = g.window.menuBar()->actions().at(1);
  const std::vector<QAction*> study = {game[5], game[6], game[7]};

  std::vector<bool> seen;
  // The form's state reaches the Qt actions through Sync(), so each phase syncs before it
  // compares. The study items are measured against the added questions command and not against
  // fixed values.
  auto phase = [&](const char* what) {
    g.window.Sync();
    for (QAction* item : study) EXPECT_EQ(item->isEnabled(), added->isEnabled()) << what << ": " << item->text().toStdString();
    seen.push_back(added->isEnabled());
  };
  g.form.FormShow();
  phase("title animation");
  while (g.form.TitleMode) g.form.Timer1.Tick();
  phase("title screen");
  g.form.MouseDown(ui::MouseButton::Left, 400, 250);
  phase("block falling");
  while (g.form.Timer1.Enabled()) g.form.Timer1.Tick();
  phase("between questions");
  g.form.MouseDown(ui::MouseButton::Right, 400, 250);
  phase("pause");
  g.form.MouseDown(ui::MouseButton::Left, 400, 250);
  phase("falling again");
  // Runs the resumed fall on to the end of the stage by ticking Timer2 by hand; no real time
  // passes.
  for (int t = 0; t < 180; ++t) g.form.Timer2.Tick();
  phase("stage end");
  // Equality alone would also hold if all the items stayed disabled. This list pins the phases
  // themselves: enabled on the title screen, in a pause and at the stage's end, disabled in the
  // other four.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false, true, false, true}));
}

TEST(StudyMenu, TheHintAndReviewItemsAreCheckItemsFromTheStartWhoseMarkFollowsTheModelBothWays) {
  struct Row {
    int index;
    // A pointer to member, because each pass of the loop makes a new Game and the item has to be
    // looked up in that game's form.
    ui::MenuItem TForm1::*item;
  };
  for (const Row& r : {Row{4, &TForm1::H1}, Row{6, &TForm1::ReviewItem}}) {
    Game g;
    ui::MenuItem& item = g.form.*(r.item);
    QAction* action = g.GameMenu()[r.index];
    SCOPED_TRACE(action->text().toStdString());
    EXPECT_TRUE(action->isCheckable()) << "a setting, also before it was ever checked";
    EXPECT_FALSE(action->isChecked());

    // A disabled QAction ignores trigger(), so the menu and the item are enabled by hand and
    // synced first, without playing up to a phase that would enable them.
    g.form.G1.Enabled = item.Enabled = true;
    g.window.Sync();
    action->trigger();
    EXPECT_TRUE(item.Checked) << "the menu's click reached the game";
    EXPECT_TRUE(action->isChecked());
    // Qt flips a checkable action's mark by itself while the game sets its own Checked, so both
    // are compared after each click to show that they do not end up opposite.
    action->trigger();
    EXPECT_FALSE(item.Checked);
    EXPECT_FALSE(action->isChecked());

    // As a resumed game or the game's own rules set it.
    item.Checked = true;
    g.window.Sync();
    EXPECT_TRUE(action->isChecked());
  }
}

// --- the window ----------------------------------------------------------------------

TEST(NotebookWindow, OpensFromTheMenuOverTheMainWindowAndShowsEachIdiomLargeWithReadingAndMeaning) {
  Game g;
  g.Write(kThree);
  g.form.G1.Enabled = g.form.MissedIdiomsItem.Enabled = true;
  g.window.Sync();
  // The expectations sit in a callback that runs only if the window opens. Without this flag a
  // menu item that did nothing would pass.
  bool looked = false;
  // Registered before the menu item is triggered, because the trigger does not return while the
  // modal window is open.
  WhenOpen<qtfront::MissedIdiomsDialog>([&](qtfront::MissedIdiomsDialog& d) {
    looked = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("まちがえた熟語"));
    EXPECT_EQ(d.parentWidget(), &g.window);
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "fixed size";
    ASSERT_EQ(Rows(d.List()), 3);
    EXPECT_EQ(RowText(d.List(), 0),
              QStringLiteral("画竜点睛　がりょうてんせい　物事を完成させるための最後の大切な仕上げ"))
        << "what a screen reader says of the first entry";
    EXPECT_EQ(CurrentRow(d.List()), 0);
    EXPECT_TRUE(d.FileLabel()->text().endsWith(QStringLiteral("まちがえた熟語.txt")));
    EXPECT_TRUE(d.RememberedButton()->isEnabled() && d.ClearButton()->isEnabled());
    EXPECT_EQ(d.CloseButton()->text(), QStringLiteral("閉じる"));

    // The second entry, not chosen, on the navy ground.
    const QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Row 1 and not row 0, which is the current one and has another ground than the reference.
    const QRect row = RowRect(d.List(), 1).translated(d.List()->viewport()->mapTo(&d, QPoint()));
    ExpectIdiomDrawn(img, row, QStringLiteral("一石二鳥"), 1.0);
    int lime = 0, yellow = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
      for (int x = row.left(); x <= row.right(); ++x) {
        const QRgb p = img.pixel(x, y);
        // Exact equality counts only pixels fully covered by ink; the blended edges of the strokes
        // are left out, so the threshold of 20 is low.
        lime += p == qRgb(0, 255, 0);
        yellow += p == qRgb(255, 255, 0);
      }
    }
    EXPECT_GT(lime, 20) << "the reading, in the reading's lime";
    EXPECT_GT(yellow, 20) << "the meaning, in the meaning's yellow";
    // The window has to be closed here, or the trigger() below would not return.
    d.CloseButton()->click();
  });
  g.GameMenu()[5]->trigger();
  EXPECT_TRUE(looked);
  // The reference picture goes through the same font conversion as the window, so both would agree
  // on a substitute face too. This check settles which face was compared.
  EXPECT_EQ(QFontInfo(qtfront::ToQFont(ui::Font{u"ＭＳ Ｐゴシック", 36, 0, true, false, false})).family(),
            QStringLiteral("IPAPGothic"))
      << "the game's Japanese face on this machine";
}

TEST(NotebookWindow, RememberedTakesTheChosenIdiomOutAndEscCloses) {
  Game g;
  g.Write(kThree);
  bool looked = false;
  WhenOpen<qtfront::MissedIdiomsDialog>([&](qtfront::MissedIdiomsDialog& d) {
    looked = true;
    ChooseRow(d.List(), 1);
    QString asked;
    // A second callback, set up while the window is open, for the question that the next click
    // brings up over it.
    AnswerTheBox(QStringLiteral("はい"), &asked);
    d.RememberedButton()->click();
    EXPECT_EQ(asked, QStringLiteral("「一石二鳥」を覚えた熟語にして、まちがえた熟語から消しますか？"));
    EXPECT_EQ(g.Notes(), (MissedIdiomList{kThree[0], kThree[2]}));
    ASSERT_EQ(Rows(d.List()), 2);
    // With row 1 gone, 温故知新 moves up from row 2 to row 1, so the selection keeps its index and
    // lands on the following entry.
    EXPECT_EQ(CurrentRow(d.List()), 1) << "the next entry is chosen";
    EXPECT_TRUE(RowText(d.List(), 1).startsWith(QStringLiteral("温故知新")));
    EXPECT_EQ(d.CountLabel()->text(), QStringLiteral("書きとめた熟語：2語"));

    // Sent straight to the dialog, so the result does not depend on which widget has the focus;
    // the next test covers the key from the list and from a button.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
  });
  g.form.MissedIdiomsClick();
  EXPECT_TRUE(looked);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Esc closed it";
}

TEST(NotebookWindow, ReturnPressesTheFocusedButtonDeleteInTheListForgetsTheChosenIdiomOnceAskedAndEscCloses) {
  enum class Focus { List, Remembered, Clear, Close };
  struct Case {
    const char* what;
    Focus focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool chosen;         // the second idiom is selected in the list, else it is only the current row
    const char* answer;  // to the question the key brings up; none where no question comes
    // The notebook expected on disk after the key; kThree where nothing may be taken out.
    MissedIdiomList left;
    bool open;
  };
  const MissedIdiomList secondGone = {kThree[0], kThree[2]};
  const Case cases[] = {
      {"Return on 覚えた takes the chosen idiom out", Focus::Remembered, Qt::Key_Return, {}, true, "はい", secondGone, true},
      {"Return on 覚えた answered no keeps it", Focus::Remembered, Qt::Key_Return, {}, true, "いいえ", kThree, true},
      {"Enter on the keypad does too", Focus::Remembered, Qt::Key_Enter, Qt::KeypadModifier, true, "はい", secondGone, true},
      {"Return on 閉じる closes", Focus::Close, Qt::Key_Return, {}, true, nullptr, kThree, false},
      {"Return in the list presses 閉じる, the default", Focus::List, Qt::Key_Return, {}, true, nullptr, kThree, false},
      {"Delete in the list takes the chosen idiom out", Focus::List, Qt::Key_Delete, {}, true, "はい", secondGone, true},
      {"Delete in the list answered no keeps it", Focus::List, Qt::Key_Delete, {}, true, "いいえ", kThree, true},
      {"Delete in the list with nothing chosen takes nothing out", Focus::List, Qt::Key_Delete, {}, false, nullptr, kThree, true},
      {"Delete on a button takes nothing out", Focus::Remembered, Qt::Key_Delete, {}, true, nullptr, kThree, true},
      {"Esc closes from the list", Focus::List, Qt::Key_Escape, {}, true, nullptr, kThree, false},
      {"Esc closes from すべて消す", Focus::Clear, Qt::Key_Escape, {}, true, nullptr, kThree, false},
  };
  // Every case gets its own game, notebook and dialog, since a case may remove an entry or close
  // the window.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.Write(kThree);
    study::MissedIdiomsWindow model(g.form.Study, g.platform, {});
    qtfront::MissedIdiomsDialog d(model, &g.window);
    d.show();
    // Keyboard focus takes hold only in an active window, so the focus check below would fail if
    // the test went on too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ChooseRow(d.List(), 1);
    // Clearing the selection leaves row 1 as the current row. Delete must go by the selection, or
    // it would take out an idiom that is not shown as chosen.
    if (!c.chosen) d.List()->clearSelection();
    // The list and the buttons are of unrelated pointer types, so the cast to QWidget gives the
    // conditional a common type.
    QWidget* focus = c.focus == Focus::List         ? static_cast<QWidget*>(d.List())
                     : c.focus == Focus::Remembered ? d.RememberedButton()
                     : c.focus == Focus::Clear      ? d.ClearButton()
                                                    : d.CloseButton();
    focus->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focus);

    QString asked;
    if (c.answer) AnswerTheBox(QString::fromUtf8(c.answer), &asked);
    QTest::keyClick(focus, c.key, c.modifiers);
    // Where no question is expected no answer is set up, and the text must still be empty.
    EXPECT_EQ(asked, c.answer ? QStringLiteral("「一石二鳥」を覚えた熟語にして、まちがえた熟語から消しますか？") : QString());
    EXPECT_EQ(g.Notes(), c.left);
    EXPECT_EQ(d.isVisible(), c.open);
    if (c.open) {
      EXPECT_EQ(Rows(d.List()), static_cast<int>(c.left.size())) << "the list shows the notebook";
    }
  }
}

TEST(NotebookWindow, SaysHowManyItHoldsAsksBeforeClearingWithNoForReturnAndSaysHowIdiomsGetThere) {
  ExpectTheWindowSaysWhatItHoldsAndDoes();
}

TEST(NotebookWindow, FitsTheScreenAndALongNotebookScrolls) {
  struct Row {
    QRect screen;
    int game;  // the game window's height
    QSize size;
  };
  // The size starts from 560 by 480 and shrinks to fit. A screen 400 high gives 400 - 48 = 352,
  // and a game window 400 high caps the height at 400. On the smallest screen the width follows
  // the screen's 320, but the height stops at 240, which is more than the screen's own 200.
  const Row rows[] = {
      {QRect(0, 0, 1920, 1080), 530, QSize(560, 480)},
      {QRect(0, 24, 800, 576), 530, QSize(560, 480)},
      {QRect(0, 0, 640, 400), 530, QSize(560, 352)},
      {QRect(0, 0, 1920, 1080), 400, QSize(560, 400)},  // no taller than the game window
      {QRect(0, 0, 320, 200), 530, QSize(320, 240)},    // never below what keeps the buttons usable
  };
  for (const Row& r : rows) {
    EXPECT_EQ(qtfront::MissedIdiomsDialog::FittedSize(r.screen, r.game), r.size) << r.screen.height() << " " << r.game;
  }

  Game g;
  MissedIdiomList many;
  for (int k = 0; k < 200; ++k) {
    std::u16string idiom = u"一石二鳥";
    // Replaces the first character by a different one for each k, so the notebook holds 200
    // distinct idioms.
    idiom[0] = static_cast<char16_t>(0x4E00 + k);
    // The meanings cycle through 0, 40, 80, 120 and 160 characters, so row 0 has an empty meaning
    // and row 4 the longest. The row heights at the end of the test rely on this.
    many.push_back({idiom, std::u16string(k % 5 * 40, u'意'), u"よみ"});
  }
  g.Write(many);
  study::MissedIdiomsWindow model(g.form.Study, g.platform, {});
  qtfront::MissedIdiomsDialog d(model, &g.window);
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.size(), qtfront::MissedIdiomsDialog::FittedSize(g.window.screen()->availableGeometry(),
                                                              g.window.sizeHint().height()));
  EXPECT_EQ(Rows(d.List()), 200);
  const QScrollBar* bar = d.List()->verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_GT(bar->maximum(), 0);
  // Groove and handle in the window's blues, none of the desktop's greys.
  const QImage img = d.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The widget's position and size are in logical pixels and the image is in device pixels, hence
  // the scaling by the ratio.
  const QRect barArea(bar->mapTo(&d, QPoint()) * img.devicePixelRatio(), bar->size() * img.devicePixelRatio());
  int grey = 0, handle = 0;
  for (int y = barArea.top(); y <= barArea.bottom(); ++y) {
    for (int x = barArea.left(); x <= barArea.right(); ++x) {
      const QRgb p = img.pixel(x, y);
      // In the window's blues the blue part is greater than the red, while in a grey such as (128,
      // 128, 128) they are equal. One such pixel is enough to fail the test.
      grey += qBlue(p) <= qRed(p);
      // Counts pixels with some red in them, which sets the lighter handle apart from a groove
      // without any.
      handle += qRed(p) > 0;
    }
  }
  EXPECT_EQ(grey, 0) << "the scroll bar in the window's colours";
  EXPECT_GT(handle, 0) << "its handle stands out from its groove";
  // A long meaning wraps inside the window instead of running past its edge.
  const QRect longRow = RowRect(d.List(), 4);
  EXPECT_LE(longRow.width(), d.List()->viewport()->width());
  // Compared with row 0, whose meaning is empty, the 160 characters must add more than 40 pixels
  // of height, which shows that they wrap.
  EXPECT_GT(longRow.height(), RowRect(d.List(), 0).height() + 40);
}

TEST(NotebookWindow, EachEntryShowsWhereItStandsInReviewAtTheFarEndOfItsIdiomsLine) {
  ExpectEachEntrySaysWhereItStandsInReview();
}

// Run only on a screen scaled by two (the frontend_scale_two entry sets QT_SCALE_FACTOR=2).
TEST(HighDpi, TheNotebookWindowSaysAsMuchOnAScreenScaledByTwo) {
  // Fails at any other ratio instead of skipping, so a run without the scaling cannot pass for a
  // check of the scaled window.
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run only by the frontend_scale_two entry, on a screen scaled by two";
  ExpectTheWindowSaysWhatItHoldsAndDoes();
}

TEST(HighDpi, TheNotebookWindowDrawsItsIdiomAtTheScreensOwnResolution) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run only by the frontend_scale_two entry, on a screen scaled by two";
  Game g;
  g.Write(kThree);
  study::MissedIdiomsWindow model(g.form.Study, g.platform, {});
  qtfront::MissedIdiomsDialog d(model, &g.window);
  d.show();
  d.List()->scrollTo(Row(d.List(), 2));  // whole in the list, however the meanings wrap
  QApplication::processEvents();
  const QPixmap grabbed = d.grab();
  ASSERT_EQ(grabbed.devicePixelRatio(), 2.0);
  const QImage img = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
  const QRect row = RowRect(d.List(), 2).translated(d.List()->viewport()->mapTo(&d, QPoint()));
  // The row's rectangle is in logical pixels, so position and size are doubled to match the image.
  // Row 2 is not the current row, so its ground is the reference's navy.
  ExpectIdiomDrawn(img, QRect(row.topLeft() * 2, row.size() * 2), QStringLiteral("温故知新"), 2.0);
}

TEST(HighDpi, TheNotebookWindowShowsWhereEachEntryStandsInReviewOnAScreenScaledByTwo) {
  ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "run only by the frontend_scale_two entry, on a screen scaled by two";
  // The helper multiplies its distances and pixel counts by the ratio, so the same expectations
  // hold here without numbers of their own.
  ExpectEachEntrySaysWhereItStandsInReview();
}

}  // namespace

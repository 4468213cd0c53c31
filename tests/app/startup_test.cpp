/*
 * Checks what the main form holds right after it is created: best scores, sprites, pictures,
 * question bank, menu and timers. A test puts the files it needs into a program folder, then runs
 * FormCreate against a fake platform and reads the results from the form and from what the fake
 * recorded. Files have to be written before Run, because creation reads them. Creation alone does
 * not start the title; one test goes on to FormShow to reach the title screen. The last tests use
 * the created form to refresh status labels and to load pictures, sounds and documents by path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/form1.h"
#include "save/save_record.h"
#include "support/program_folder.h"
#include "ui/fake_platform.h"

namespace {

using testing_support::ProgramFolder;

// The form is built on the fake and therefore declared last: members are destroyed in reverse
// order, so the form goes while its platform and folder still exist.
struct StartUp {
  ProgramFolder folder;
  ui::FakePlatform fake;
  std::unique_ptr<TForm1> form;

  // The form finds its folder from the path of the executable, so Exe has to be set before the
  // form is made.
  void Run() {
    fake.Exe = folder.Exe();
    form = std::make_unique<TForm1>(fake);
    form->FormCreate();
  }
};

// The bytes come from the program's own packing, so the tests follow the record's layout without
// repeating its offsets. Fields not named here keep the defaults of TSaveRec.
std::string RecordBytes(std::int32_t easyBest, std::int32_t hardBest, std::int32_t stage) {
  save::TSaveRec r;
  r.HighScore = {easyBest, hardBest};
  r.Stage = stage;
  auto packed = save::PackSaveRec(r);
  return std::string(packed.begin(), packed.end());
}

// Score[1] to Score[3] are the goals of the three stages, 400, 800 and 1200, and Score[5] is the
// current stage. Both levels start with a best score equal to the last goal.
TEST(StartUp, WithoutASavedGameBothBestScoresAre1200AndStageIsOne) {
  StartUp s;
  s.Run();
  EXPECT_EQ(s.form->LblHighScore.Caption(), u"1200 ");
  EXPECT_EQ(s.form->HighScore, (std::array<int, 2>{1200, 1200}));
  EXPECT_EQ(s.form->Score[5], 1);
  EXPECT_EQ(s.form->Score[1], 400);
  EXPECT_EQ(s.form->Score[2], 800);
  EXPECT_EQ(s.form->Score[3], 1200);
  EXPECT_EQ(s.form->LblMsg.Caption(), u"左クリックでゲームスタート・Escキーでゲーム終了");
  EXPECT_EQ(s.form->InputMode, ui::ImeMode::Disable);
}

// Unlike a start without a record, this one leaves Score[5] at 0. The saved stage waits in
// SaveRec, so code that runs before the title ends must not take Score[5] for a playable stage.
TEST(StartUp, ASavedGameGivesTheEasyBestScoreAndLeavesTheStageToTheTitle) {
  StartUp s;
  s.folder.Write("data/record1.dat", RecordBytes(1530, 2010, 2));
  s.Run();
  EXPECT_EQ(s.form->LblHighScore.Caption(), u"1530 ");
  EXPECT_EQ(s.form->HighScore[1], 2010);
  EXPECT_EQ(s.form->Score[5], 0) << "the stage stays 0 until the title decides";
  EXPECT_EQ(s.form->SaveRec.Stage, 2);
}

// The easy best score and the stage lie within the first 200 bytes, the hard best score beyond
// them. The missing part reads as 0 and does not fall back to the 1200 used when there is no
// record at all.
TEST(StartUp, AShortRecordFillsOnlyThePartOfTheImageItHas) {
  StartUp s;
  s.folder.Write("data/record1.dat", RecordBytes(1530, 2010, 2).substr(0, 200));
  s.Run();
  EXPECT_EQ(s.form->HighScore, (std::array<int, 2>{1530, 0}));
  EXPECT_EQ(s.form->SaveRec.Stage, 2);
  EXPECT_EQ(s.form->SaveRec.Level, 0);
}

// The sprites start at the template's 50 by 45. The narrower width of a level, 40 for the easy
// one, is set later, when the title ends.
TEST(StartUp, SpritesExistHiddenAtTheTemplateSizeWithTagsAndNoText) {
  StartUp s;
  s.Run();
  for (int i = 0; i < 4; ++i) {
    const ui::Image& img = *s.form->TofuImg[i];
    const ui::Label& lbl = *s.form->TofuLbl[i];
    EXPECT_FALSE(img.Visible);
    EXPECT_FALSE(lbl.Visible);
    EXPECT_EQ(img.Width, 50);
    EXPECT_EQ(img.Height, 45);
    EXPECT_EQ(img.Tag, i);
    EXPECT_EQ(lbl.Tag, i);
    EXPECT_TRUE(lbl.Caption().empty());
    EXPECT_TRUE(img.Stretch && img.Transparent);
    EXPECT_EQ(lbl.GetFont(), s.form->Label1.GetFont());
  }
  // Sprites are drawn over every control of the layout and our two lines, each label
  // over its own block.
  const auto& controls = s.form->Controls();
  // The count is 19 controls of the layout, 2 review lines and 4 pairs of block and label. Block i
  // therefore stands at index 21 + 2 * i with its label right after it. A control added to the
  // layout shifts all of these numbers.
  ASSERT_EQ(controls.size(), 19u + 2u + 8u);
  EXPECT_EQ(controls[19], &s.form->LblReviewToday);
  EXPECT_EQ(controls[20], &s.form->LblReviewLine);
  EXPECT_EQ(controls[21], s.form->TofuImg[0].get());
  EXPECT_EQ(controls[22], s.form->TofuLbl[0].get());
  EXPECT_EQ(controls.back(), s.form->TofuLbl[3].get());
}

// Encoded pictures save decoding time and memory at start-up. The checks that nothing is decoded
// come before the loop that asks for the twins, so that the test's own questions cannot disturb
// what it measures.
TEST(StartUp, TheLayoutsPicturesTheSpritesAndTheAboutWindowStayEncodedAndSoDoTheirTwiceSizeTwins) {
  StartUp s;
  s.Run();
  TForm1& f = *s.form;
  const ui::Image* withTwins[] = {&f.ImgTofu0, &f.ImgIta,          &f.ImgHisan,          &f.ImgClear,
                                  &f.ImgRogo,  f.TofuImg[0].get(), f.TofuImg[3].get(), &f.Form2().ImageRogo,
                                  &f.Form2().Image1};
  // Only a screen of more than one device pixel per pixel has any use for a twin. The
  // icon's is there already: the window system takes both sizes when the window opens.
  for (const ui::Image* img : withTwins) {
    if (img != &f.Form2().Image1) {
      EXPECT_FALSE(img->GetPicture().TwiceDecoded()) << img->Name;
    }
  }
  EXPECT_TRUE(f.Icon.TwiceDecoded());
  // Nor do the pictures themselves decode before a screen paints them; the icon is the
  // window system's at once.
  for (const ui::Image* img : withTwins) {
    if (img != &f.Form2().Image1) {
      EXPECT_FALSE(img->GetPicture().Decoded()) << img->Name;
    }
  }
  for (const ui::Image* img : withTwins) {
    const ui::Picture& picture = img->GetPicture();
    // A missing twin has to stop the test here, since the next line reads through the pointer.
    ASSERT_NE(picture.Twice(), nullptr) << img->Name;
    EXPECT_EQ(picture.Twice()->Width(), 2 * picture.Width()) << img->Name;
  }
  ASSERT_NE(f.Icon.Twice(), nullptr);
  EXPECT_EQ(f.Icon.Twice()->Width(), 64);
}

// The working folder belongs to the whole process, so it is changed just for the run and put back
// before the checks.
TEST(StartUp, FindsItsFilesBesideTheExecutableFromAnotherWorkingFolder) {
  StartUp s;
  s.folder.AddShippedData("tomei.cur");
  s.folder.Write("data/record1.dat", RecordBytes(1400, 1200, 0));
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  s.Run();
  std::filesystem::current_path(previous);
  EXPECT_EQ(s.form->AppPath, s.folder.Path().string() + "/");
  EXPECT_EQ(s.fake.CursorFile, s.folder.Path().string() + "/data/tomei.cur");
  EXPECT_TRUE(s.fake.CursorLoaded);
  EXPECT_EQ(s.form->LblHighScore.Caption(), u"1400 ");
}

// The first 15 lines of the added file are its header and are skipped. Then three lines make one
// question: word, meaning, reading. The built-in bank is read from index 1 up to 150, the added
// questions from 0.
TEST(StartUp, TheBankIsFilledAndAddedQuestionsAreLoaded) {
  StartUp s;
  std::string text;
  for (int i = 0; i < 15; ++i) text += "h\r\n";
  text += "abcd\r\nmeaning\r\nreading\r\n";
  s.folder.Write("追加問題.txt", text);
  s.Run();
  EXPECT_EQ(s.form->Jukugo[1], u"挙措進退");
  EXPECT_EQ(s.form->Jukugo[150], u"試行錯誤");
  EXPECT_EQ(s.form->Yomi[150], u"しこうさくご");
  EXPECT_EQ(s.form->TuikaCount, 1);
  EXPECT_EQ(s.form->TuikaJukugo[0], u"abcd");
  EXPECT_EQ(s.form->TuikaUsed, std::vector<bool>{false});
}

// Opening a FIFO that has no writer blocks, and reading /dev/zero does not end, so a plain open
// and read would hang the start. Two of the names are symbolic links, so the kind of file has to
// be judged at the link's target.
TEST(StartUp, GoesOnToTheTitleScreenWhenItsFilesAreFifosDevicesOrFolders) {
  StartUp s;
  const auto& dir = s.folder.Path();
  ASSERT_EQ(::mkfifo((dir / "data" / "record1.dat").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink(dir / "fifo", dir / "追加問題.txt");
  std::filesystem::create_symlink("/dev/zero", dir / "data" / "tomei.cur");
  std::filesystem::create_directory(dir / "data" / "Title.bmp");
  testing::internal::CaptureStderr();
  s.Run();
  const std::string err = testing::internal::GetCapturedStderr();
  // FormCreate does not begin the title, FormShow does. The loop then ticks by hand until the
  // title is over, with the folder standing where its picture should be.
  s.form->FormShow();
  while (s.form->TitleMode) s.form->Timer1.Tick();
  EXPECT_EQ(s.form->HighScore, (std::array<int, 2>{1200, 1200})) << "the record counts as absent";
  EXPECT_EQ(s.form->TuikaCount, 0);
  EXPECT_NE(err.find("追加問題.txt: not a regular file"), std::string::npos) << err;
  EXPECT_NE(err.find("tomei.cur: not a regular file"), std::string::npos) << err;
  EXPECT_FALSE(s.fake.CursorLoaded);
  EXPECT_TRUE(s.form->ImgRogo.Visible) << "the title screen is up";
}

// The three menus stay disabled until the title ends. Timer1 runs the animation at 50 ms a frame
// and Timer2 the stage clock at one second, though creation leaves Timer1 stopped.
TEST(StartUp, MenuAndTimersStartAsTheLayoutHasThem) {
  StartUp s;
  s.Run();
  EXPECT_FALSE(s.form->G1.Enabled);
  EXPECT_FALSE(s.form->A1.Enabled);
  EXPECT_FALSE(s.form->Help1.Enabled);
  EXPECT_TRUE(s.form->N3.Checked);
  EXPECT_FALSE(s.form->N4.Checked);
  EXPECT_FALSE(s.form->H1.Checked);
  EXPECT_FALSE(s.form->Timer1.Enabled());
  EXPECT_EQ(s.form->Timer1.Interval(), 50u);
  EXPECT_EQ(s.form->Timer2.Interval(), 1000u);
  // The auto-sized score labels keep their right edge at the layout's.
  EXPECT_EQ(s.form->LblScore.Left + s.form->LblScore.Width, 749);
  EXPECT_EQ(s.form->LblHighScore.Left + s.form->LblHighScore.Width, 749);
}

TEST(StatusLabels, RefreshFromTheGameState) {
  StartUp s;
  s.Run();
  TForm1& f = *s.form;
  f.Score[0] = 120;
  // The stage picks the goal shown after the slash: stage 2 reads Score[2], which is 800.
  f.Score[5] = 2;
  f.ShowScore();
  EXPECT_EQ(f.LblScore.Caption(), u"120/800 ");
  f.SeikaiCount = 12;
  f.ShowSeikaiCount();
  EXPECT_EQ(f.LblSeikaiCount.Caption(), u"正解１２語");
  // One second used of 180 leaves 179, shown as 2 minutes and 59 seconds.
  f.Score[4] = 1;
  f.ShowTimeLeft();
  EXPECT_EQ(f.LblTimeCount.Caption(), u"2\"59 ");
}

}  // namespace

namespace {

// The picture's Id and the control's width stay the same, so a failed load must not clear or
// resize anything first. One newline in the captured output means one message.
TEST(DataFiles, AMissingPictureKeepsTheControlsPictureAndSaysSoOnce) {
  StartUp s;
  s.Run();
  TForm1& f = *s.form;
  const std::uint64_t before = f.ImgClear.GetPicture().Id();
  testing::internal::CaptureStderr();
  f.LoadPictureFile(f.ImgClear, "data/Title.bmp");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.ImgClear.GetPicture().Id(), before);
  EXPECT_EQ(f.ImgClear.Width, 566);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  EXPECT_NE(err.find("Title.bmp"), std::string::npos);
}

TEST(DataFiles, ALoadedPictureSizesAnAutoSizedControlAndKeepsItsPlace) {
  StartUp s;
  s.folder.AddShippedData("Title.bmp");
  s.Run();
  TForm1& f = *s.form;
  f.LoadPictureFile(f.ImgClear, "data/Title.bmp");
  EXPECT_EQ(f.ImgClear.Width, f.ImgClear.GetPicture().Width());
  EXPECT_EQ(f.ImgClear.Height, f.ImgClear.GetPicture().Height());
  // The title screen puts the reading 170 pixels below the top of this picture, so a taller one
  // would run into the text.
  EXPECT_LE(f.ImgClear.Height, 170);
  EXPECT_EQ(f.ImgClear.Left, 110);
  EXPECT_EQ(f.ImgClear.Top, 89);
}

// A1 is still disabled before the title ends, so the test calls its handler directly. Neither call
// checks that the file exists; the path goes to the platform as it is.
TEST(DataFiles, SoundsAndDocumentsAreAskedForByTheirPathBesideTheProgram) {
  StartUp s;
  s.Run();
  s.form->PlaySoundFile("data/seikai.wav");
  s.form->A1Click();
  EXPECT_EQ(s.fake.SoundsPlayed, std::vector<std::string>{s.folder.Path().string() + "/data/seikai.wav"});
  EXPECT_EQ(s.fake.Opened, std::vector<std::string>{s.folder.Path().string() + "/追加問題.txt"});
  EXPECT_FALSE(std::filesystem::exists(s.folder.Path() / "追加問題.txt")) << "opening does not create the file";
}

}  // namespace

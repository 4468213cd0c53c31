// Scenarios of saving: the Save command, the close question and what they leave on disk.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include "save/save_record.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"

namespace {

using testing_support::Scenario;
using ui::ModalResult;
using ui::MouseButton;

const std::u16string kSaveQuestion = u"ゲームを保存しますか？\r以前のデータは破棄されます。";

struct Saving : Scenario {
  // A game in play; `added` makes the one question an added question (number 150).
  explicit Saving(bool added = false) {
    if (added) {
      std::string text;
      for (int i = 0; i < 15; ++i) text += "h\r\n";
      text += ui::Utf16ToCp932(u"以心伝心\r\n言葉なしに心が通じる\r\nいしんでんしん\r\n");
      folder.Write("追加問題.txt", text);
    }
    Start();
    ScriptQuestion(added ? 150 : 118, 3);
    Press(MouseButton::Left);
  }
  std::string IniPath() { return (folder.Path() / "data" / "TuikaMondai.ini").string(); }
  bool Close() { return F().QueryClose(); }
  int Questions() const {
    int n = 0;
    for (const auto& b : fake.Boxes) n += b.IsQuestion ? 1 : 0;
    return n;
  }
  bool Said(const std::u16string& text) const {
    for (const auto& b : fake.Boxes) {
      if (b.Text == text) return true;
    }
    return false;
  }
};

TEST(SaveCommand, DuringABuiltInQuestionWritesOnlyTheRecordAsPlayed) {
  Saving s;
  TForm1& f = s.F();
  s.Tick();
  s.Tick();
  f.Score[0] = 250;
  f.Score[4] = 42;
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  EXPECT_EQ(s.fake.Boxes.at(0).Text, kSaveQuestion);
  EXPECT_TRUE(s.Said(u"保存しました。"));
  EXPECT_FALSE(ui::FileExists(s.IniPath()));
  auto bytes = ui::ReadFileBytes(s.RecordPath());
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), 248u);
  auto rec = save::UnpackSaveRec(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  EXPECT_EQ(rec.QNo, 118);
  EXPECT_EQ(rec.Used[118], 1);
  EXPECT_EQ(rec.UsedCount, 1);
  EXPECT_EQ(rec.Points, 250);
  EXPECT_EQ(rec.Elapsed, 42);
  EXPECT_EQ(rec.Stage, 1);
  EXPECT_EQ(rec.Slot, (std::array<std::int32_t, 4>{0, 1, 2, -1}));
  EXPECT_EQ(rec.Interval, 50u);
  EXPECT_EQ(rec.QuestionActive, 1);
  EXPECT_EQ(rec.HighScore, (std::array<std::int32_t, 2>{1200, 1200}));
  // The question runs on: both timers again, and the image is outdated at once.
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_TRUE(f.Timer2.Enabled());
  EXPECT_FALSE(f.JustSaved);
}

TEST(SaveCommand, DuringAnAddedQuestionAlsoWritesTheQuestionAsShown) {
  Saving s(true);
  TForm1& f = s.F();
  s.folder.Write("data/TuikaMondai.ini", "; notes of my own\r\n[Other]\r\nKey=1\r\n");
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  ui::IniFile ini(s.IniPath());
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Jukugo", u""), u"以心伝心");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Imi", u""), u"言葉なしに心が通じる");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Yomi", u""), u"いしんでんしん");
  auto text = ui::ReadFileBytes(s.IniPath());
  EXPECT_EQ(text->rfind("; notes of my own\r\n[Other]\r\nKey=1\r\n[TuikaMondai]\r\n", 0), 0u) << "other lines are kept";

  // Between questions the added question is over: only the record is written.
  s.FallToTheEnd();
  std::filesystem::remove(s.IniPath());
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  EXPECT_FALSE(ui::FileExists(s.IniPath()));
}

TEST(SaveCommand, BetweenQuestionsTheStageClockStaysStoppedUntilAPauseAndAStart) {
  for (ModalResult answer : {ModalResult::Yes, ModalResult::Cancel}) {
    Saving s;
    TForm1& f = s.F();
    s.FallToTheEnd();
    s.fake.Answers = {answer};
    if (answer == ModalResult::Yes) {
      f.Save1Click();
    } else {
      EXPECT_FALSE(s.Close());
    }
    EXPECT_FALSE(f.Timer2.Enabled());
    EXPECT_TRUE(f.Playing);
    s.ScriptQuestion(7, 0);
    s.Press(MouseButton::Left);
    EXPECT_FALSE(f.Timer2.Enabled()) << "the next question runs with the clock stopped";
    s.FallToTheEnd();
    s.Press(MouseButton::Right);
    s.ScriptQuestion(8, 0);
    s.Press(MouseButton::Left);
    EXPECT_TRUE(f.Timer2.Enabled()) << "a pause and a start bring the clock back";
  }
}

TEST(CloseQuestion, SavingBetweenQuestionsThenClosingAsksNothing) {
  Saving s;
  s.FallToTheEnd();
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();
  EXPECT_TRUE(s.F().JustSaved);
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(s.Questions(), 1);
}

TEST(CloseQuestion, SavingDuringAQuestionThenClosingAsksAgain) {
  Saving s;
  s.fake.Answers = {ModalResult::Yes, ModalResult::No};
  s.F().Save1Click();
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(s.Questions(), 2);
}

TEST(CloseQuestion, YesSavesAndClosesNoClosesCancelLetsTheBlockFallOnFromWhereItStopped) {
  {
    Saving s;
    s.fake.Answers = {ModalResult::Yes};
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(ui::FileExists(s.RecordPath()));
    EXPECT_TRUE(s.Said(u"保存しました。"));
  }
  {
    Saving s;
    s.fake.Answers = {ModalResult::No};
    EXPECT_TRUE(s.Close());
    EXPECT_FALSE(ui::FileExists(s.RecordPath()));
  }
  {
    Saving s;
    TForm1& f = s.F();
    s.Tick();
    const int top = f.TofuImg[3]->Top;
    s.fake.Answers = {ModalResult::Cancel};
    EXPECT_FALSE(s.Close());
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_TRUE(f.Timer2.Enabled());
    s.Tick();
    EXPECT_EQ(f.TofuImg[3]->Top, top + 7);
  }
}

TEST(SaveCommand, IsRefusedOnTheTitleScreenAndAfterTheThirdStage) {
  {
    Scenario s;
    TForm1& f = s.Start();
    f.ImgRogo.Visible = true;  // the title screen shows the banner
    f.Save1Click();
    EXPECT_EQ(s.fake.Boxes.size(), 1u);
    EXPECT_EQ(s.fake.Boxes[0].Text, u"保存することはできません。");
    EXPECT_TRUE(f.QueryClose()) << "and closing there asks nothing";
    EXPECT_EQ(s.fake.Boxes.size(), 1u);
  }
  {
    Saving s;
    s.F().Score[5] = 3;
    s.F().Score[0] = 1250;
    for (int t = 0; t < 180; ++t) s.F().Timer2.Tick();
    ASSERT_TRUE(s.F().AllCleared);
    ASSERT_TRUE(s.F().RecordBlink);
    const auto before = ui::ReadFileBytes(s.RecordPath());
    s.F().Save1Click();
    EXPECT_EQ(s.fake.Boxes.back().Text, u"保存することはできません。");
    EXPECT_FALSE(s.F().Timer1.Enabled()) << "the refused command stops the blink for good";
    EXPECT_EQ(ui::ReadFileBytes(s.RecordPath()), before);
  }
}

// --- faults: a save that cannot be written -------------------------------------------

enum class Fault { MissingFolder, ReadOnlyFolder, FullDisk };

class SaveFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(SaveFaults, TellThePlayerNameTheFileKeepTheOldOneAndKeepTheWindowOpen) {
  testing_support::InChild([] {
    Saving s;
    TForm1& f = s.F();
    const std::string data = (s.folder.Path() / "data").string();
    const std::string old(248, '\x07');
    s.folder.Write("data/record1.dat", old);
    switch (GetParam()) {
      case Fault::MissingFolder:
        std::filesystem::remove_all(data);
        break;
      case Fault::ReadOnlyFolder:
        testing_support::MakeReadOnly(data);
        break;
      case Fault::FullDisk: {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};  // no file may grow past 100 bytes
        setrlimit(RLIMIT_FSIZE, &limit);
        break;
      }
    }
    s.fake.Answers = {ModalResult::Yes};
    EXPECT_FALSE(s.Close()) << "the window stays open";
    EXPECT_FALSE(s.Said(u"保存しました。"));
    EXPECT_FALSE(f.JustSaved);
    ASSERT_EQ(s.fake.Boxes.size(), 2u);
    EXPECT_NE(ui::Utf16ToUtf8(s.fake.Boxes[1].Text).find("record1.dat"), std::string::npos);
    // Timers as after a cancelled close during a question.
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_TRUE(f.Timer2.Enabled());
    if (GetParam() != Fault::MissingFolder) {
      EXPECT_EQ(ui::ReadFileBytes(s.RecordPath()), old) << "the old file is intact";
      std::size_t files = 0;
      for (const auto& e : std::filesystem::directory_iterator(data)) files += e.is_regular_file() ? 1 : 0;
      EXPECT_EQ(files, 1u) << "no temporary file is left behind";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaults,
                         ::testing::Values(Fault::MissingFolder, Fault::ReadOnlyFolder, Fault::FullDisk),
                         [](const auto& info) {
                           switch (info.param) {
                             case Fault::MissingFolder: return std::string("MissingDataFolder");
                             case Fault::ReadOnlyFolder: return std::string("ReadOnlyDataFolder");
                             default: return std::string("FullDisk");
                           }
                         });

TEST(SaveFaultsIni, AFailedIniWriteSaysSoAfterTheRecordIsWritten) {
  Saving s(true);
  std::filesystem::create_directories(s.IniPath());  // a folder where the file should be
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();
  EXPECT_TRUE(ui::FileExists(s.RecordPath()));
  EXPECT_FALSE(s.Said(u"保存しました。"));
  EXPECT_NE(ui::Utf16ToUtf8(s.fake.Boxes.back().Text).find("TuikaMondai.ini"), std::string::npos);
  EXPECT_FALSE(s.F().JustSaved);
}

}  // namespace

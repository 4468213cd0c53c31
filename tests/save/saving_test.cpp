// Scenarios of saving: the Save command, the close question and what they leave on disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "save/save_record.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"
#include "ui/text_encoding.h"
#include "ui/utf8.h"

namespace {

using testing_support::Scenario;
using ui::ModalResult;
using ui::MouseButton;

// The whole text is compared, so the lone \r that breaks the line in the box is part of the
// expectation.
const std::u16string kSaveQuestion = u"ゲームを保存しますか？\r以前のデータは破棄されます。";

// Brings the game to the point most of these tests start from: a question in play on stage 1, with
// the block falling in the last slot. Answers to boxes must be queued in fake.Answers before the
// action that asks, since the box is answered inside that call.
struct Saving : Scenario {
  // A game in play; `added` makes the one question an added question (number 150).
  explicit Saving(bool added = false) {
    if (added) {
      std::string text;
      // The first 15 lines of the file are its header, and questions start after them in groups of
      // three lines.
      for (int i = 0; i < 15; ++i) text += "h\r\n";
      text += ui::Utf16ToCp932(u"以心伝心\r\n言葉なしに心が通じる\r\nいしんでんしん\r\n");
      folder.Write("追加問題.txt", text);
    }
    Start();
    // 150 is the first number after the built-in questions 0 to 149, so it picks the added one.
    // The 3 is the slot whose block falls.
    ScriptQuestion(added ? 150 : 118, 3);
    Press(MouseButton::Left);
  }
  std::string IniPath() { return (folder.Path() / "data" / "TuikaMondai.ini").string(); }
  bool Close() { return F().QueryClose(); }
  // Counts just the boxes that ask something, so notices such as 保存しました。 don't disturb a test
  // about how often the player was asked.
  int Questions() const {
    int n = 0;
    for (const auto& b : fake.Boxes) n += b.IsQuestion ? 1 : 0;
    return n;
  }
  // Looks through all boxes shown so far, so a test that saves twice has to clear fake.Boxes to
  // learn about the second save.
  bool Said(const std::u16string& text) const {
    for (const auto& b : fake.Boxes) {
      if (b.Text == text) return true;
    }
    return false;
  }
};

// Sets points and seconds by hand, saves, and reads the file back through UnpackSaveRec to compare
// it with the game in play.
TEST(SaveCommand, DuringABuiltInQuestionWritesOnlyTheRecordAsPlayed) {
  Saving s;
  TForm1& f = s.F();
  s.Tick();
  s.Tick();
  // Score[0] holds the points and Score[4] the elapsed seconds, which the record keeps as Points
  // and Elapsed.
  f.Score[0] = 250;
  f.Score[4] = 42;
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  EXPECT_EQ(s.fake.Boxes.at(0).Text, kSaveQuestion);
  EXPECT_TRUE(s.Said(u"保存しました。"));
  // A built-in question is known by its number alone, so its texts need no file.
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
  // The -1 stands for the falling block in the last slot, as the question was set up.
  EXPECT_EQ(rec.Slot, (std::array<std::int32_t, 4>{0, 1, 2, -1}));
  EXPECT_EQ(rec.Interval, 50u);
  EXPECT_EQ(rec.QuestionActive, 1);
  EXPECT_EQ(rec.HighScore, (std::array<std::int32_t, 2>{1200, 1200}));
  // The question runs on: both timers again, and the image is outdated at once.
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_TRUE(f.Timer2.Enabled());
  // Play goes on after the save, so closing must ask again. This flag would suppress that
  // question.
  EXPECT_FALSE(f.JustSaved);
}

// The texts of an added question come from a file the player may change, so the number in the
// record isn't enough and the texts are saved beside it.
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
  // The match is tied to the start of the file: the player's lines must come first, unchanged,
  // with the new section after them.
  EXPECT_EQ(text->rfind("; notes of my own\r\n[Other]\r\nKey=1\r\n[TuikaMondai]\r\n", 0), 0u) << "other lines are kept";

  // Between questions the added question is over: only the record is written.
  s.FallToTheEnd();
  // Removed so that its presence after the second save could only come from that save.
  std::filesystem::remove(s.IniPath());
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  EXPECT_FALSE(ui::FileExists(s.IniPath()));
}

// Follows the stage clock, Timer2, after a save and after a cancelled close, both made between
// questions. It stays off through the next question and runs again only after a right click to
// pause and a left click to start.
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

// Nothing has moved since the save, so JustSaved still holds and the close needs no question. The
// one question counted is the Save command's own.
TEST(CloseQuestion, SavingBetweenQuestionsThenClosingAsksNothing) {
  Saving s;
  s.FallToTheEnd();
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();
  EXPECT_TRUE(s.F().JustSaved);
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(s.Questions(), 1);
}

// The counterpart to the test above: with a block falling, the saved image is outdated as soon as
// play goes on. The No answers the second question, so the close goes ahead without another save.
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
    // Taken before the close question so that the next tick can be compared with it: the block
    // must move on by one step of 7 pixels, not start again from the top.
    const int top = f.TofuImg[3]->Top;
    s.fake.Answers = {ModalResult::Cancel};
    EXPECT_FALSE(s.Close());
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_TRUE(f.Timer2.Enabled());
    s.Tick();
    EXPECT_EQ(f.TofuImg[3]->Top, top + 7);
  }
}

// Neither screen has a game that could be continued. The refusal is a plain notice, and no file is
// written by it.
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
    // The stage clock ticks once a second and 180 ticks end the stage. On stage 3 that is the game
    // clear.
    for (int t = 0; t < 180; ++t) s.F().Timer2.Tick();
    ASSERT_TRUE(s.F().AllCleared);
    ASSERT_TRUE(s.F().RecordBlink);
    // Read after the clear, which writes a record itself, so the comparison below is about the
    // refused command alone.
    const auto before = ui::ReadFileBytes(s.RecordPath());
    s.F().Save1Click();
    EXPECT_EQ(s.fake.Boxes.back().Text, u"保存することはできません。");
    EXPECT_FALSE(s.F().Timer1.Enabled()) << "the refused command stops the blink for good";
    EXPECT_EQ(ui::ReadFileBytes(s.RecordPath()), before);
  }
}

// --- faults: a save that cannot be written -------------------------------------------

enum class Fault { MissingFolder, ReadOnlyFolder, FullDisk };

// Runs one test body for each way a write can fail, with the fault as its parameter.
class SaveFaults : public ::testing::TestWithParam<Fault> {};

// Runs in a child process because file size limits, signal handling and lowered rights belong to
// the whole process and would spoil the tests after it. The fault is set up once the game is
// already in play, so the start itself is not affected.
TEST_P(SaveFaults, TellThePlayerNameTheFileKeepTheOldOneAndKeepTheWindowOpen) {
  testing_support::InChild([] {
    Saving s;
    TForm1& f = s.F();
    const std::string data = (s.folder.Path() / "data").string();
    // 248 bytes is the size of a record, and the repeated byte 7 makes the old content easy to
    // tell from anything the game would write.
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
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error, as on a full disk.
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
    // One box asked whether to save and the other reports the failure.
    ASSERT_EQ(s.fake.Boxes.size(), 2u);
    EXPECT_NE(ui::Utf16ToUtf8(s.fake.Boxes[1].Text).find("record1.dat"), std::string::npos);
    // Timers as after a cancelled close during a question.
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_TRUE(f.Timer2.Enabled());
    // With the folder removed there is no old file left to compare and no folder to list.
    if (GetParam() != Fault::MissingFolder) {
      EXPECT_EQ(ui::ReadFileBytes(s.RecordPath()), old) << "the old file is intact";
      for (const auto& e : std::filesystem::directory_iterator(data)) {
        // A write goes to a temporary file beside the target first, so a failed one has to clean
        // that up.
        EXPECT_EQ(e.path().filename().string().find(ui::kTemporaryInfix), std::string::npos)
            << "no temporary file is left behind: " << e.path();
      }
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaults,
                         ::testing::Values(Fault::MissingFolder, Fault::ReadOnlyFolder, Fault::FullDisk),
                         [](const auto& info) {
                           // Names the cases in the test output. gtest allows only letters, digits
                           // and underscores here.
                           switch (info.param) {
                             case Fault::MissingFolder: return std::string("MissingDataFolder");
                             case Fault::ReadOnlyFolder: return std::string("ReadOnlyDataFolder");
                             default: return std::string("FullDisk");
                           }
                         });

// Reads the record a game left on disk. If there is no file, the empty input unpacks to a default
// record, so tests compare a field that isn't zero by default or check that the file exists.
save::TSaveRec RecordOf(const std::string& path) {
  const auto bytes = ui::ReadFileBytes(path).value_or(std::string());
  return save::UnpackSaveRec(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The next start of the game on the same folder: it continues the saved game and starts
// its question, as the player's first click does.
TForm1& Resume(Scenario& s) {
  // The Yes has to be queued before Start, which asks the question, and the draws before the click
  // that uses them. Callers go on with the form returned here, not with one fetched before the
  // restart.
  s.fake.Answers = {ModalResult::Yes};
  s.Start();
  s.fake.RandomScript = {100, 1};
  s.Press(MouseButton::Left);
  return s.F();
}

// A soft limit on the size of any file written, which the test can lift again.
void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  // Changes the soft limit and keeps the hard one as read, because an ordinary process can't raise
  // a lowered hard limit again.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// The INI is written before the record, so when it can't be written the record must stay as it
// was. Otherwise the new record would be paired with the texts of the old question, or with none.
TEST(SaveFaultsIni, AFailedIniWriteNamesItAndLeavesTheOldRecordSoTheOldGameResumesWhole) {
  enum class Cause { SizeLimit, FolderInItsPlace };
  for (Cause cause : {Cause::SizeLimit, Cause::FolderInItsPlace}) {
    testing_support::InChild([cause] {
      Saving s(true);
      TForm1& f = s.F();
      f.Score[0] = 100;
      f.Score[4] = 42;
      s.fake.Answers = {ModalResult::Yes};
      f.Save1Click();
      ASSERT_TRUE(s.Said(u"保存しました。"));
      // Kept from the first, successful save. The points are then changed to 300, so a record
      // written by the second save would differ.
      const auto oldRecord = ui::ReadFileBytes(s.RecordPath());
      s.fake.Boxes.clear();

      f.Score[0] = 300;
      if (cause == Cause::SizeLimit) {
        f.LblImi.SetCaption(std::u16string(1500, u'長'));  // 3000 bytes of CP932; the record is 248
        // The limit lies between the two sizes: the INI can't be written, while a record of 248
        // bytes could be. An unchanged record therefore shows that the save stopped after the INI
        // failed.
        LimitFileSize(1024);
      } else {
        // A folder in the file's place makes the write fail without any limit on size.
        std::filesystem::remove(s.IniPath());
        std::filesystem::create_directories(s.IniPath());
      }
      s.fake.Answers = {ModalResult::Yes};
      f.Save1Click();
      EXPECT_FALSE(s.Said(u"保存しました。"));
      ASSERT_FALSE(s.fake.Boxes.empty());
      EXPECT_NE(ui::Utf16ToUtf8(s.fake.Boxes.back().Text).find("TuikaMondai.ini"), std::string::npos);
      EXPECT_EQ(ui::ReadFileBytes(s.RecordPath()), oldRecord) << "the record of the old saved game is untouched";
      // In the other case the INI with the old question has been removed by the test itself, so
      // there is nothing to resume whole.
      if (cause == Cause::SizeLimit) {
        LimitFileSize(RLIM_INFINITY);
        TForm1& g = Resume(s);
        // 100 points belong to the first save; the failed one had 300.
        EXPECT_EQ(g.Score[0], 100);
        EXPECT_EQ(g.CurJukugo, u"以心伝心");
        EXPECT_EQ(g.LblImi.Caption(), u"言葉なしに心が通じる");
      }
    });
  }
}

// Covers the gap between the two writes of a save: the new question is already in the INI when the
// record fails. The old record then needs the old question, which must still be found although
// question 151 now has the main section.
TEST(SavedQuestion, ARecordWriteThatFailsAfterItsQuestionWasWrittenStillResumesTheOldGameWhole) {
  testing_support::InChild([] {
    Scenario s;
    std::string text;
    for (int i = 0; i < 15; ++i) text += "h\r\n";
    // Two questions with short texts, so the INI stays small enough for the limit used below.
    text += ui::Utf16ToCp932(u"以心伝心\r\nm1\r\ny1\r\n一石二鳥\r\nm2\r\ny2\r\n");
    s.folder.Write("追加問題.txt", text);
    TForm1& f = s.Start();
    s.ScriptQuestion(150, 3);
    s.Press(MouseButton::Left);
    f.Score[0] = 100;
    f.Score[4] = 42;
    s.fake.Answers = {ModalResult::Yes};
    f.Save1Click();
    ASSERT_EQ(RecordOf(s.RecordPath()).QNo, 150);

    s.FallToTheEnd();
    s.ScriptQuestion(151, 3);
    s.Press(MouseButton::Left);
    ASSERT_EQ(f.CurJukugo, u"一石二鳥");
    f.Score[0] = 200;
    s.fake.Boxes.clear();
    LimitFileSize(240);  // the question's few lines fit; the 248-byte record does not
    s.fake.Answers = {ModalResult::Yes};
    f.Save1Click();
    // Lifted before anything else is checked, so the restart below isn't hampered by it.
    LimitFileSize(RLIM_INFINITY);
    ASSERT_FALSE(s.fake.Boxes.empty());
    EXPECT_NE(ui::Utf16ToUtf8(s.fake.Boxes.back().Text).find("record1.dat"), std::string::npos);
    const std::string ini = (s.folder.Path() / "data" / "TuikaMondai.ini").string();
    // Makes sure that the failure came at the record. Had the INI failed as well, the old question
    // would have stayed in place and the test would prove nothing.
    ASSERT_EQ(ui::IniFile(ini).ReadString("TuikaMondai", "Jukugo", u""), u"一石二鳥") << "the question was written";

    TForm1& g = Resume(s);
    EXPECT_EQ(g.Score[0], 100);
    // The texts of question 150, although the last question written to the INI was 151.
    EXPECT_EQ(g.CurJukugo, u"以心伝心");
    EXPECT_EQ(g.LblImi.Caption(), u"m1");
    EXPECT_EQ(g.LblYomi.Caption(), u"y1");
  });
}

// Each row puts a different INI beside the same record and resumes. The stamp in the Record key
// decides whether a section belongs to the record, and a section with no stamp is taken as it is.
TEST(SavedQuestion, AResumeShowsOnlyTheQuestionThatBelongsToTheRecordRead) {
  Saving s(true);
  s.F().Score[4] = 42;
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();
  const auto bytes = *ui::ReadFileBytes(s.RecordPath());
  const std::span image(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  const std::u16string stamp = ui::Utf8ToUtf16Lossy(save::RecordStamp(image));
  const std::u16string earlierStamp = ui::Utf8ToUtf16Lossy(save::WholeRecordStamp(image));
  // If both ways of stamping gave the same value, the row for earlier versions would repeat the
  // one before it.
  ASSERT_NE(stamp, earlierStamp);
  // A complete question whose stamp is not this record's. It has to be passed over, even where it
  // comes first in the file.
  const std::u16string other = u"[TuikaMondai]\r\nJukugo=一石二鳥\r\nImi=m\r\nYomi=y\r\nRecord=0123456789abcdef\r\n";
  struct Row {
    const char* what;
    std::u16string ini;
    std::u16string jukugo, imi, yomi;
  };
  const Row rows[] = {
      {"the question of another save: as if there were none", other, u"熟語落下", u"", u"じゅくごらっか"},
      {"the record's own question, kept aside while another save wrote its question",
       other + u"[TuikaMondaiPrevious]\r\nJukugo=以心伝心\r\nImi=kept\r\nYomi=k\r\nRecord=" + stamp + u"\r\n", u"以心伝心",
       u"kept", u"k"},
      {"a question stamped as earlier versions stamped it, over the whole record, still belongs to it",
       u"[TuikaMondai]\r\nJukugo=以心伝心\r\nImi=old\r\nYomi=o\r\nRecord=" + earlierStamp + u"\r\n", u"以心伝心", u"old",
       u"o"},
      {"a question written by a game that kept no stamp belongs to any record",
       u"[TuikaMondai]\r\nJukugo=一石二鳥\r\nImi=m\r\nYomi=y\r\n", u"一石二鳥", u"m", u"y"},
  };
  for (const Row& r : rows) {
    // The record stays untouched through the loop, since resuming and clicking don't save, so the
    // stamps computed above hold for all the rows.
    s.folder.Write("data/TuikaMondai.ini", ui::Utf16ToCp932(r.ini));
    TForm1& g = Resume(s);
    EXPECT_EQ(g.CurJukugo, r.jukugo) << r.what;
    EXPECT_EQ(g.LblImi.Caption(), r.imi) << r.what;
    EXPECT_EQ(g.LblYomi.Caption(), r.yomi) << r.what;
  }
}

// An editor may change the encoding and drop the stamp. The question must still be shown, and the
// next save must not mix its own encoding into the file.
TEST(SavedQuestion, AQuestionSavedByAnEditorResumesAsWrittenAndTheNextSaveKeepsItWhole) {
  const std::u16string text = u"; 編集しました\n[TuikaMondai]\nJukugo=鷗鷺忘機\nImi=かもめと遊ぶ\nYomi=おうろぼうき\n";
  // The two bytes FF FE mark UTF-16 with the low byte first, and the loop below writes the units
  // in that order.
  std::string utf16 = "\xFF\xFE";
  for (char16_t c : text) utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  // The first form is UTF-8 without a mark, so there the encoding has to be told from the content.
  for (const std::string& file : {ui::Utf16ToUtf8(text), utf16}) {
    Saving s(true);
    s.F().Score[4] = 42;
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    s.folder.Write("data/TuikaMondai.ini", file);  // the player's editor saved it again, stamp and all gone
    TForm1& g = Resume(s);
    EXPECT_EQ(g.CurJukugo, u"鷗鷺忘機");
    EXPECT_EQ(g.LblImi.Caption(), u"かもめと遊ぶ");
    s.fake.Answers = {ModalResult::Yes};
    g.Save1Click();
    ASSERT_TRUE(s.Said(u"保存しました。"));
    const auto written = *ui::ReadFileBytes(s.IniPath());
    EXPECT_TRUE(written.starts_with(ui::kUtf8Mark)) << "鷗 needs UTF-8, for the whole file";
    // The mark is cut off first. The conversion gives a value only if the remaining bytes are
    // valid UTF-8 throughout.
    EXPECT_TRUE(ui::Utf8ToUtf16(written.substr(ui::kUtf8Mark.size()))) << "nothing in another encoding";
    // The player's own comment line has to survive in the new encoding as well.
    EXPECT_NE(ui::Utf8ToUtf16Lossy(written).find(u"; 編集しました"), std::u16string::npos);
    EXPECT_EQ(ui::IniFile(s.IniPath()).ReadString("TuikaMondai", "Jukugo", u""), u"鷗鷺忘機");
  }
}

// --- two games on one folder -------------------------------------------------------

// Another game started on the folder of a first one, played into its first question.
struct SecondGame {
  // Has its own platform object, so its boxes, answers and random draws are separate from the
  // first game's. The files are shared, because the program path below is the same.
  ui::FakePlatform fake;
  std::unique_ptr<TForm1> form;
  explicit SecondGame(const Scenario& first, int qno = 118) {
    fake.Exe = first.folder.Exe();
    // Queued in case the first game has already left a record that can be resumed.
    fake.Answers = {ModalResult::No};  // no resume
    form = std::make_unique<TForm1>(fake);
    form->FormCreate();
    form->FormShow();
    while (form->TitleMode) form->Timer1.Tick();
    // The draws for the first question, with the question number in front. They must be queued
    // before the click that starts it.
    for (int v : {qno, 3, 1, 100, 2}) fake.RandomScript.push_back(v);
    form->MouseDown(MouseButton::Left, 400, 250);
  }
  void Save() {
    fake.Answers = {ModalResult::Yes};
    form->Save1Click();
  }
};

// The first game clears the third stage with these points, which writes the record.
void ClearTheGame(Saving& s, int points) {
  // The points are set while the clock still runs, and 180 ticks then end stage 3. The ASSERT ends
  // just this helper, so a caller goes on after a failure here.
  s.F().Score[5] = 3;
  s.F().Score[0] = points;
  for (int t = 0; t < 180; ++t) s.F().Timer2.Tick();
  ASSERT_TRUE(s.F().AllCleared);
}

// Neither game knows what the other achieved since it started, so a save has to take the higher
// value from memory and disk for each level. Both orders of writing are tried.
TEST(SaveLock, TwoGamesOnOneFolderKeepTheHigherBestScoreOfEachLevelInEitherOrder) {
  {
    Saving a;  // its game clear writes 2000 for the easy level
    // Started before the clear below, so it still has 1200 in memory for the easy level.
    SecondGame b(a);
    b.form->HighScore[1] = 1300;  // b's own best on the hard level
    ClearTheGame(a, 2000);
    ASSERT_EQ(RecordOf(a.RecordPath()).HighScore, (std::array<std::int32_t, 2>{2000, 1200}));
    b.Save();
    const auto rec = RecordOf(a.RecordPath());
    // From memory b would have written 1200 and 1300. With the 2000 and 1200 on disk, the higher
    // of each pair gives 2000 and 1300.
    EXPECT_EQ(rec.HighScore, (std::array<std::int32_t, 2>{2000, 1300})) << "b, saving last, lowers nothing";
    EXPECT_EQ(rec.Stage, 1) << "the saved game is b's, the last writer's";
    EXPECT_EQ(rec.QNo, 118);
    EXPECT_EQ(b.form->HighScore[0], 2000) << "b now holds the best score it wrote";
    EXPECT_EQ(b.form->LblHighScore.Caption(), u"1200 ") << "and shows it when its label is next refreshed";
  }
  {
    Saving a;
    SecondGame b(a);
    b.form->HighScore[1] = 1300;
    b.Save();
    // The other way round: a has 2000 and 1200 in memory and finds b's 1300 on disk.
    ClearTheGame(a, 2000);
    const auto rec = RecordOf(a.RecordPath());
    EXPECT_EQ(rec.HighScore, (std::array<std::int32_t, 2>{2000, 1300})) << "a, clearing last, lowers nothing";
    EXPECT_EQ(rec.Stage, 0) << "the game clear, written last, leaves nothing to resume";
  }
}

// The test takes the lock itself and never lets go during the first save, so that save has to give
// up after its wait.
TEST(SaveLock, ASaveWhileAnotherGameHoldsTheLockTooLongFailsNamingTheRecordAndWritesNothing) {
  Saving s;
  const std::string lock = (s.folder.Path() / "data" / ".record1.dat.jukugo-lock").string();
  // This descriptor is a separate open of the lock file, so its lock keeps out the game in the
  // same process as another program's would.
  const int held = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();
  EXPECT_FALSE(s.Said(u"保存しました。"));
  EXPECT_NE(ui::Utf16ToUtf8(s.fake.Boxes.back().Text).find("record1.dat"), std::string::npos);
  EXPECT_FALSE(ui::FileExists(s.RecordPath()));
  // Closing the descriptor releases the lock.
  close(held);
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();
  EXPECT_TRUE(s.Said(u"保存しました。")) << "once the other game is done, saving works";
}

// --- what the save lock covers, watched ----------------------------------------------

std::string LockPath(const Scenario& s) { return (s.folder.Path() / "data" / ".record1.dat.jukugo-lock").string(); }

// Whether another game could take the folder's lock at this moment. flock belongs to an
// open file, so a second open in this process stands for the other game.
bool LockFree(const std::string& lock) {
  // Tries the lock without waiting, and the close gives it back at once if it was free. A lock
  // file that can't be opened counts as not free.
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return free;
}

// Whether a file is locked by someone else (a temporary by the write that owns it).
bool HeldByAnother(const std::string& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // Only EWOULDBLOCK means that somebody else has the lock; other errors don't count as held. It
  // is read before close, which may change errno.
  const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (fd >= 0) close(fd);
  return held;
}

// What every write and every box of one action saw of the lock.
struct LockWatch {
  std::string lock;
  std::vector<std::string> written;   // file names, in order
  int unlockedWrites = 0;             // writes while the lock was free for another game
  int unlockedTemporaries = 0;        // temporaries another could have taken for leftovers
  int boxesUnderLock = 0;             // boxes shown while the lock was held
  explicit LockWatch(Scenario& s) : lock(LockPath(s)) {
    // Called for a write with the target and its temporary file. The lock is tried at that very
    // moment, so a write outside the lock is caught even if the lock is taken right after.
    ui::WatchWritesForTesting([this](const std::string& path, const std::string& tmp) {
      written.push_back(std::filesystem::path(path).filename().string());
      if (LockFree(lock)) ++unlockedWrites;
      if (!HeldByAnother(tmp)) ++unlockedTemporaries;
    });
    // A box waits for the player, and a lock held meanwhile would keep other games from saving. So
    // the lock must be free while one is shown.
    s.fake.WhileBox = [this](const ui::FakePlatform::Box&) {
      if (!LockFree(lock)) ++boxesUnderLock;
    };
  }
  // The hook holds a pointer to this object, so it has to be removed before the object goes.
  ~LockWatch() { ui::WatchWritesForTesting({}); }
};

// Performs each action that writes files and compares what the watch saw with the files expected,
// in order. An action added to the game that writes to the folder needs a row here.
TEST(SaveLock, CoversEveryWriteOfTheSavedGameAndTheNotebookAndNoBox) {
  struct Row {
    const char* what;
    bool added;
    std::function<void(Saving&)> act;
    // In the order of writing: for an added question the INI must come before the record.
    std::vector<std::string> files;
  };
  const Row rows[] = {
      {"the Save command", false, [](Saving& s) {
         s.fake.Answers = {ModalResult::Yes};
         s.F().Save1Click();
         EXPECT_TRUE(s.Said(u"保存しました。"));
       }, {"record1.dat"}},
      {"the Save command during an added question", true, [](Saving& s) {
         s.fake.Answers = {ModalResult::Yes};
         s.F().Save1Click();
       }, {"TuikaMondai.ini", "record1.dat"}},
      {"the close question's Yes", false, [](Saving& s) {
         s.fake.Answers = {ModalResult::Yes};
         EXPECT_TRUE(s.Close());
       }, {"record1.dat"}},
      {"the game clear", false, [](Saving& s) { ClearTheGame(s, 5000); }, {"record1.dat"}},
      {"a miss", false, [](Saving& s) {
         s.FallToTheEnd();  // the falling block lands on the board's far left: off the board
         // Lets the notebook's delayed write begin. Settle follows, so that the writing is over
         // before the list of files is compared.
         s.F().StudyWriteTimer.Tick();
         s.F().Study.Settle();
       }, {"学習記録.tsv", "日ごとの記録.tsv", "まちがえた熟語.txt"}},
      {"a save that fails (its error box)", false, [](Saving& s) {
         std::filesystem::create_directory(s.RecordPath());  // no file can replace a folder
         s.fake.Answers = {ModalResult::Yes};
         s.F().Save1Click();
         EXPECT_FALSE(s.Said(u"保存しました。"));
       }, {"record1.dat"}},
  };
  for (const Row& r : rows) {
    Saving s(r.added);
    s.Move(700, 250);  // the board far right: a block falling at the left misses it
    // Made after the game is in play, so writes from starting up are not counted.
    LockWatch watch(s);
    r.act(s);
    EXPECT_EQ(watch.written, r.files) << r.what;
    EXPECT_EQ(watch.unlockedWrites, 0) << r.what << ": each write holds the folder's lock";
    EXPECT_EQ(watch.unlockedTemporaries, 0) << r.what << ": each temporary is locked until renamed";
    // This includes the boxes that ask and the one that reports a failed save.
    EXPECT_EQ(watch.boxesUnderLock, 0) << r.what << ": no box is shown with the lock held";
  }
}

// Uses a real second process as the other game. The pipe tells the parent when the lock is held,
// so the save is sure to meet a busy lock and not to run ahead of it.
TEST(SaveLock, ASaveWaitsForAnotherGameThatReleasesTheLockSoon) {
  Saving s;
  const std::string lock = LockPath(s);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  if (other == 0) {
    // Opened after the fork, so the lock belongs to the child alone and ends with it.
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
    if (flock(fd, LOCK_EX) != 0) _exit(1);
    const char held = 1;
    // Sent only once the lock is held.
    if (write(ready[1], &held, 1) != 1) _exit(1);
    // A save of its own: a few milliseconds, here a generous 300, far below the 3 s a
    // save waits.
    const timespec pause{0, 300'000'000};
    nanosleep(&pause, nullptr);
    // _exit leaves at once, without running the exit handlers or flushing the buffers copied from
    // the test program.
    _exit(0);  // the lock goes with the process
  }
  close(ready[1]);  // a child that fails closes the pipe: the read below ends
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1) << "the other game holds the lock";
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();
  int status = 0;
  // Collects the child so that it doesn't stay behind as a finished process.
  waitpid(other, &status, 0);
  EXPECT_TRUE(s.Said(u"保存しました。")) << "the save waited its turn";
  EXPECT_EQ(RecordOf(s.RecordPath()).QNo, 118);
  close(ready[0]);
}

// A game clear writes its record without being asked, so a busy lock leaves nothing the player
// could repeat. The record is held back and written with the next chance, which is the close or
// another save.
TEST(SaveLock, AGameClearThatFindsTheLockBusyKeepsTheBestScoreForTheNextSaveOrTheClose) {
  struct Row {
    const char* what;
    std::function<void(Saving&)> then;
    // The close writes the game clear's own record, which has stage 0 and nothing to resume. The
    // next save writes the new game, which is on stage 1.
    std::int32_t stage;  // the record's stage once written
  };
  const Row rows[] = {
      {"the close", [](Saving& s) { EXPECT_TRUE(s.Close()); }, 0},
      {"the next save", [](Saving& s) {
         s.Press(MouseButton::Middle);  // the game clear's display ends
         s.ScriptQuestion(3, 3);
         s.Press(MouseButton::Left);    // a new game
         s.fake.Answers = {ModalResult::Yes};
         s.F().Save1Click();
         EXPECT_TRUE(s.Said(u"保存しました。"));
       }, 1},
  };
  for (const Row& r : rows) {
    Saving s;
    s.F().Save1Click();  // a record of 1200 on disk (the answer is No: nothing)
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    ASSERT_EQ(RecordOf(s.RecordPath()).HighScore[0], 1200);
    s.fake.Boxes.clear();
    // Takes the other game's part: the lock is held during the clear and released before the
    // second step.
    const int held = open(LockPath(s).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ClearTheGame(s, 5000);
    // The clear must not write past the lock, so the file still has the old score.
    EXPECT_EQ(RecordOf(s.RecordPath()).HighScore[0], 1200) << r.what << ": the other game still saves";
    EXPECT_TRUE(s.fake.Boxes.empty()) << r.what << ": nothing to tell yet";
    close(held);
    r.then(s);
    // The best score of 5000 arrives in both cases, even where the rest of the record is that of a
    // new game.
    const auto rec = RecordOf(s.RecordPath());
    EXPECT_EQ(rec.HighScore[0], 5000) << r.what << ": the best score is not lost";
    EXPECT_EQ(rec.Stage, r.stage) << r.what;
  }
}

// Looks at what may happen between a clear that had to wait and the moment its record can be
// written. The best score has to get through in any case, but the rest of the held record must not
// push out a newer save, nor may a game the player chose not to keep slip in.
TEST(SaveLock, AKeptGameClearRecordNeverReplacesALaterSaveOrAGameThePlayerDeclined) {
  {
    SCOPED_TRACE("another game saves its game after the clear");
    Saving a;
    SecondGame b(a);
    const int held = open(LockPath(a).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ClearTheGame(a, 5000);
    close(held);
    // Saved while the first game's record is still waiting. Its own best is lower, so the 5000
    // isn't on disk yet.
    b.Save();
    ASSERT_EQ(RecordOf(a.RecordPath()).Stage, 1);
    EXPECT_TRUE(a.Close());
    const auto rec = RecordOf(a.RecordPath());
    EXPECT_EQ(rec.HighScore[0], 5000) << "the best score is raised";
    // Just the score is added at the close. Writing the whole held record would have set the stage
    // to 0 and lost this game.
    EXPECT_EQ(rec.Stage, 1) << "and the other game's saved game stays";
    EXPECT_EQ(rec.QNo, 118);
  }
  {
    SCOPED_TRACE("a save that fails, then No at the close");
    Saving s;
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    const int held = open(LockPath(s).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    ClearTheGame(s, 5000);
    s.Press(MouseButton::Middle);
    s.ScriptQuestion(3, 3);
    s.Press(MouseButton::Left);
    // A number that can be recognised: found in the record, it would mean that the declined game
    // had been written.
    s.F().Score[0] = 777;
    s.fake.Boxes.clear();
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();  // the other game holds the lock the 3 s a save waits
    ASSERT_FALSE(s.Said(u"保存しました。"));
    close(held);
    // The lock is free again by now, so the close is able to write. The No covers the new game,
    // not the earlier clear.
    s.fake.Answers = {ModalResult::No};
    EXPECT_TRUE(s.Close());
    const auto rec = RecordOf(s.RecordPath());
    EXPECT_EQ(rec.HighScore[0], 5000);
    EXPECT_EQ(rec.Stage, 0) << "the game clear's record";
    EXPECT_NE(rec.Points, 777) << "never the game the player declined to save";
  }
}

// The INI's question and review mark are tied to the record by a stamp. Raising the best score
// changes the record's bytes, so the stamp must still fit afterwards, or the resumed game would
// lose its texts and its mark.
TEST(SaveLock, ABestScoreWrittenLateLeavesTheOtherGamesSavedQuestionAndReviewMarkItsOwn) {
  Saving a(true);
  SecondGame b(a, 150);  // b plays the added question 以心伝心, in a review game
  ASSERT_EQ(b.form->CurJukugo, u"以心伝心");
  // Set before the save, which writes the mark along with the question.
  b.form->ReviewItem.Checked = true;
  const int held = open(LockPath(a).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ClearTheGame(a, 5000);
  // Without this the clear would have written at once and there would be no late write to test.
  ASSERT_TRUE(a.F().GameClearWaiting) << "kept: the lock is busy";
  close(held);
  b.Save();
  ASSERT_EQ(RecordOf(a.RecordPath()).QNo, 150);
  // The score has not gone in yet, so the close below is what raises it.
  ASSERT_LT(RecordOf(a.RecordPath()).HighScore[0], 5000);
  EXPECT_TRUE(a.Close());  // the kept best score goes in now
  ASSERT_EQ(RecordOf(a.RecordPath()).HighScore[0], 5000);

  // The next run resumes b's game as b saved it.
  TForm1& g = Resume(a);
  ASSERT_EQ(g.QNo, 150) << "b's game is resumed";
  EXPECT_EQ(g.CurJukugo, u"以心伝心") << "not the stand-in of a question whose texts were lost";
  EXPECT_EQ(g.LblImi.Caption(), u"言葉なしに心が通じる");
  EXPECT_TRUE(g.ReviewItem.Checked) << "the review mark still names b's record";
}

// The notebook is written on another thread under the same lock. A clear that counted its own
// program's writer as another game would give up too soon and leave its record waiting.
TEST(SaveLock, TheGamesOwnStudyWriterNeverHoldsBackItsGameClear) {
  Saving s;
  s.F().StudyVerdict(false);
  // The writer of the verdict is caught holding the folder's lock, for longer than a game
  // clear waits for another game's.
  std::promise<void> inside;
  std::future<void> caught = inside.get_future();
  // Just the first write is delayed. Later ones pass freely, and the promise, which may be
  // fulfilled only once, isn't touched again.
  std::atomic<bool> first{true};
  ui::WatchWritesForTesting([&](const std::string&, const std::string&) {
    if (!first.exchange(false)) return;
    inside.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  // The stage clock to its last second, then the writer, then the second that clears.
  s.F().Score[5] = 3;
  s.F().Score[0] = 5000;
  // One tick short of the 180 that end the stage, so the clear can be set off at a chosen moment.
  for (int t = 0; t < 179; ++t) s.F().Timer2.Tick();
  ASSERT_FALSE(s.F().AllCleared);
  s.F().StudyWriteTimerTimer();
  // Blocks until the writer has reached its write, so the tick below meets the lock while it is in
  // use.
  caught.wait();
  s.F().Timer2.Tick();
  ASSERT_TRUE(s.F().AllCleared);
  // The hook refers to local variables of this test, so it is taken out before they go.
  ui::WatchWritesForTesting({});
  EXPECT_FALSE(s.F().GameClearWaiting) << "the game clear waited for its own writer, not for the next save";
  EXPECT_EQ(RecordOf(s.RecordPath()).HighScore[0], 5000);
  EXPECT_EQ(RecordOf(s.RecordPath()).Stage, 0);
}

// The INI carries both the texts of an added question and the review mark. Without the texts the
// game couldn't be resumed, so the save fails. Without the mark it still can, so the game is saved
// and an extra box tells what is missing.
TEST(SaveCommand, WithReviewOnAndAnIniThatCannotBeReadTheGameIsSavedAndTheLostMarkIsToldOnce) {
  struct Row {
    const char* what;
    bool added;       // an added question in play: its texts need the INI
    bool review;
    bool saved;
    bool linked = false;  // the INI reads (as empty) but cannot be written
  };
  const Row rows[] = {
      {"a built-in question in a review game", false, true, true},
      {"a built-in question without review", false, false, true},
      {"an added question in a review game", true, true, false},
      {"an INI that reads but cannot be written", false, true, true, true},
  };
  for (const Row& r : rows) {
    Saving s(r.added);
    if (r.linked) {
      // A link into a folder not there right now: read as empty, written nowhere.
      std::filesystem::create_symlink(s.folder.Path() / "stick" / "TuikaMondai.ini", s.IniPath());
    } else {
      std::filesystem::create_directories(s.IniPath());  // a folder by the INI's name
    }
    s.F().ReviewItem.Checked = r.review;
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    EXPECT_EQ(s.Said(u"保存しました。"), r.saved) << r.what;
    EXPECT_EQ(ui::FileExists(s.RecordPath()), r.saved) << r.what;
    // back() may not be called on an empty list, so that case is handled first.
    const std::string shown = s.fake.Boxes.empty() ? "" : ui::Utf16ToUtf8(s.fake.Boxes.back().Text);
    if (r.saved) {
      EXPECT_EQ(RecordOf(s.RecordPath()).QNo, 118) << r.what;
      const bool told = shown.starts_with("ゲームは保存しましたが、復習の印は「" + s.IniPath() + "」に保存できませんでした。");
      // Compared both ways: the box must come in a review game and must stay away otherwise.
      EXPECT_EQ(told, r.review) << r.what << ": " << shown;
      EXPECT_EQ(s.fake.Boxes.size(), r.review ? 3u : 2u) << r.what << ": the question, 保存しました。 and the mark's box";
    } else {
      // The failure names the INI, not the record, as that is the file that couldn't be written.
      EXPECT_TRUE(shown.starts_with("「" + s.IniPath() + "」に保存できませんでした。")) << r.what << ": " << shown;
    }
  }
}

// flock needs only an open file, so read access is enough to take the lock. The rights are given
// up in a child process, because the tests that follow need them.
TEST(SaveLock, ALockFileThePlayerMayOnlyReadLocksAllTheSame) {
  testing_support::InChild([] {
    Saving s;
    const std::string lock = LockPath(s);
    // Made with mode 0644 before the rights are dropped, so afterwards the player can read it but
    // not write it.
    close(open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));  // another user's, before
    // The folder itself must allow new files, or the save would fail for a reason that has nothing
    // to do with the lock.
    chmod((s.folder.Path() / "data").c_str(), 0777);
    testing_support::BecomeUnprivileged(s.folder.Path().string());
    // Confirms the setup: if the file could be opened for writing, the test would not reach the
    // case it is about.
    ASSERT_LT(open(lock.c_str(), O_RDWR | O_CLOEXEC), 0) << "not writable for this player";
    int unlocked = 0;
    ui::WatchWritesForTesting([&](const std::string&, const std::string&) {
      // Opened for reading alone, as this process has no more rights than the game.
      const int fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) ++unlocked;
      close(fd);
    });
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    ui::WatchWritesForTesting({});
    EXPECT_TRUE(s.Said(u"保存しました。"));
    EXPECT_EQ(unlocked, 0) << "the save held the lock";
  });
}

// The clear may find a higher score on disk than its own. The label shows neither at once, and the
// value is brought up to date when the next question starts.
TEST(SaveLock, AtTheGameClearTheBestScoreLabelKeepsItsValueUntilTheNextQuestion) {
  for (const bool recordOnDisk : {false, true}) {
    Saving s;
    if (recordOnDisk) {
      // Another game's best score of 3000, higher than this game's clear.
      s.F().HighScore[0] = 3000;
      s.fake.Answers = {ModalResult::Yes};
      s.F().Save1Click();
      // Back to 1200 in memory, so that the 3000 on disk looks like another game's.
      s.F().HighScore[0] = 1200;
    }
    ClearTheGame(s, 2000);
    EXPECT_EQ(s.F().LblHighScore.Caption(), u"1200 ") << "record on disk: " << recordOnDisk;
    // The higher of the two is written: 2000 alone, or 3000 when that was there before.
    EXPECT_EQ(RecordOf(s.RecordPath()).HighScore[0], recordOnDisk ? 3000 : 2000);
    s.Press(MouseButton::Middle);
    s.ScriptQuestion(3, 3);
    s.Press(MouseButton::Left);
    EXPECT_EQ(s.F().LblHighScore.Caption(), recordOnDisk ? u"3000 " : u"2000 ") << "record on disk: " << recordOnDisk;
  }
}

// If the lock file's name is taken by something that isn't a regular file, the data folder itself
// is locked in its place, and a message goes to standard error. Opening the FIFO must not leave
// the game hanging either.
TEST(SaveLock, ALockNameTakenByALinkAFolderOrAFifoLocksTheFolderAndSaysSoOnce) {
  struct Row {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Row rows[] = {
      {"a link", [](const std::string& p) { ASSERT_EQ(symlink("/tmp/elsewhere-lock", p.c_str()), 0); }},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
  };
  for (const Row& r : rows) {
    Saving s;
    r.make(LockPath(s));
    const std::string folder = (s.folder.Path() / "data").string();
    int unlocked = 0;
    // Tries the folder's own lock at each write, since that is where the lock has to be now.
    ui::WatchWritesForTesting([&](const std::string&, const std::string&) {
      const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) ++unlocked;
      close(fd);
    });
    testing::internal::CaptureStderr();
    // Saves twice, to see that the message isn't repeated.
    for (int k = 0; k < 2; ++k) {
      s.fake.Answers = {ModalResult::Yes};
      s.F().Save1Click();
    }
    const std::string told = testing::internal::GetCapturedStderr();
    ui::WatchWritesForTesting({});
    EXPECT_TRUE(s.Said(u"保存しました。")) << r.what;
    EXPECT_EQ(unlocked, 0) << r.what << ": the folder is locked instead";
    // The first and the last place of the text are the same, so it occurs at most once. The next
    // check rules out that it is missing.
    EXPECT_EQ(told.find("is not a regular file"), told.rfind("is not a regular file")) << r.what << told;
    EXPECT_NE(told.find("is not a regular file"), std::string::npos) << r.what << told;
  }
}

// A save keeps the previous question aside until the new record is in place. After that nothing
// needs the old one, and left behind it would pile up in the file.
TEST(SavedQuestion, TheKeptQuestionGoesOnceItsRecordHasBeenReplaced) {
  Saving s(true);
  for (int save = 0; save < 2; ++save) {
    s.F().Score[0] = 100 * (save + 1);
    s.F().Score[4] = 42;  // a stage under way: the resume keeps its points
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    ASSERT_TRUE(s.Said(u"保存しました。"));
  }
  const std::string ini = ui::Utf16ToUtf8(ui::DecodeText(*ui::ReadFileBytes(s.IniPath())).Text);
  EXPECT_EQ(ini.find("TuikaMondaiPrevious"), std::string::npos) << ini;
  // The second save has to rewrite the section and not add another one with the same name.
  EXPECT_EQ(ini.find("[TuikaMondai]"), ini.rfind("[TuikaMondai]")) << "one section: " << ini;
  TForm1& g = Resume(s);
  EXPECT_EQ(g.Score[0], 200);
  EXPECT_EQ(g.CurJukugo, u"以心伝心");
}

// The temporary file is made beside the file the link ends at, so that folder's rights decide. The
// message has to name it, since the data folder itself can be written.
TEST(SavedFiles, ARecordLinkedIntoAFolderThatRefusesNamesThatFolder) {
  testing_support::InChild([] {
    Saving s;
    const std::filesystem::path synced = s.folder.Path() / "synced";
    std::filesystem::create_directories(synced);
    s.folder.Write("synced/record1.dat", std::string(save::kSaveRecSize, '\0'));
    ASSERT_EQ(symlink((synced / "record1.dat").c_str(), s.RecordPath().c_str()), 0);
    // Done after the record and the link are in place, and in a child process because it affects
    // what the process may do.
    testing_support::MakeReadOnly(synced.string());
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    ASSERT_FALSE(s.fake.Boxes.empty());
    const std::string said = ui::Utf16ToUtf8(s.fake.Boxes.back().Text);
    EXPECT_NE(said.find("フォルダー「" + synced.string() + "」に一時ファイルを作れませんでした"), std::string::npos) << said;
  });
}

// --- what a save leaves on disk ------------------------------------------------------

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  // Drops the file type and keeps the nine permission bits.
  return st.st_mode & 0777;
}

// A new file gets 0666 without the bits of the umask, so 022 gives 0644 and 002 gives 0664. A file
// that is replaced keeps its mode whatever the umask: 0600 isn't widened and 0664 isn't narrowed.
// The temporary file that takes its place has to be given that mode.
TEST(SavedFiles, KeepTheModeOfTheFileTheyReplaceOrGetTheUsualModeOfANewFile) {
  struct Row {
    mode_t umask;
    mode_t old;  // 0: no file before
    mode_t expected;
  };
  const Row rows[] = {
      {077, 0, 0600}, {022, 0, 0644}, {002, 0, 0664}, {022, 0600, 0600}, {077, 0664, 0664},
  };
  for (const Row& r : rows) {
    // The umask belongs to the whole process, so it is changed in a child.
    testing_support::InChild([&] {
      ::umask(r.umask);
      Saving s(true);
      if (r.old != 0) {
        s.folder.Write("data/record1.dat", std::string(248, '\0'));
        s.folder.Write("data/TuikaMondai.ini", "");
        // Set with chmod, which the umask doesn't affect, unlike the mode at creation.
        chmod(s.RecordPath().c_str(), r.old);
        chmod(s.IniPath().c_str(), r.old);
      }
      s.fake.Answers = {ModalResult::Yes};
      s.F().Save1Click();
      ASSERT_TRUE(s.Said(u"保存しました。"));
      EXPECT_EQ(ModeOf(s.RecordPath()), r.expected) << "umask " << r.umask << " old " << r.old;
      EXPECT_EQ(ModeOf(s.IniPath()), r.expected) << "umask " << r.umask << " old " << r.old;
    });
  }
}

// INI values are easily damaged by spaces, quotes or a tab at their ends, so the first row has all
// of these. The second has characters without a code in CP932, which forces the file into UTF-8.
TEST(SavedFiles, AnAddedQuestionComesBackCharacterForCharacterAfterAResume) {
  struct Row {
    std::u16string jukugo, imi, yomi;
    bool utf8;  // the INI file has to leave CP932
  };
  const Row rows[] = {
      {u" 石二鳥", u"\"一\" が欠けている ", u"\tいっせきにちょう'", false},
      {u"鷗鷺忘機", u"俗世を忘れる〜😀", u"おうろぼうき", true},
  };
  for (const Row& r : rows) {
    Saving s(true);
    TForm1& f = s.F();
    // The question in play as shown; a save writes what the player sees.
    f.CurJukugo = r.jukugo;
    f.LblImi.SetCaption(r.imi);
    f.LblYomi.SetCaption(r.yomi);
    s.fake.Answers = {ModalResult::Yes};
    f.Save1Click();
    ASSERT_TRUE(s.Said(u"保存しました。"));
    EXPECT_EQ(ui::ReadFileBytes(s.IniPath())->starts_with(ui::kUtf8Mark), r.utf8);
    // Without the questions file, the texts after the restart can come from the INI alone.
    std::filesystem::remove(s.folder.Path() / "追加問題.txt");

    s.fake.Answers = {ModalResult::Yes};  // continue the saved game
    s.Start();
    s.fake.RandomScript = {100, 1};
    s.Press(MouseButton::Left);
    TForm1& g = s.F();
    ASSERT_EQ(g.QNo, 150);
    EXPECT_EQ(g.CurJukugo, r.jukugo);
    // Each block shows one character of the idiom. In the first row block 0 is the leading space,
    // which trimming would have lost and so shifted the others.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.TofuLbl[i]->Caption(), r.jukugo.substr(i, 1)) << "block " << i;
    EXPECT_EQ(g.LblImi.Caption(), r.imi);
    EXPECT_EQ(g.LblYomi.Caption(), r.yomi);
  }
}

// A start removes temporaries that a broken save left behind, and has to recognise them strictly:
// a dot, the exact file name, the fixed middle part and six letters or digits, on a regular file
// nobody has locked. The names to be kept miss this by one detail each or belong to the player.
TEST(SavedFiles, StaleTemporariesOfOurOwnWritesGoAtStartUpAndNothingElse) {
  Scenario s;
  const std::filesystem::path data = s.folder.Path() / "data";
  const std::vector<std::string> stale = {".record1.dat.jukugo-tmp-Ab12Cd", ".TuikaMondai.ini.jukugo-tmp-x9Y8z7"};
  const std::vector<std::string> kept = {
      // A player's backups and look-alikes, whatever they resemble; temporaries of other
      // programs, and of earlier versions of this one, which nothing proves ours.
      "record1.dat",           "record1.dat.backup",     "record1.dat.bak123",  "record1.dat.bak",
      "TuikaMondai.ini.backup", "追加問題.txt.backup",     "record1.dat.Ab12Cd",  "TuikaMondai.ini.x9Y8z7",
      "record1.dat.unreadable", ".record1.dat.jukugo-tmp-Ab12C", ".record1.dat.jukugo-tmp-Ab12Cde",
      ".record1.dat.jukugo-tmp-Ab-2Cd", ".Record1.dat.jukugo-tmp-Ab12Cd", ".other.dat.jukugo-tmp-Ab12Cd",
      ".record1.dat.jukugo-tmp-Locked"};
  for (const auto& name : stale) s.folder.Write("data/" + name, "half a save");
  for (const auto& name : kept) s.folder.Write("data/" + name, "not ours to remove");
  s.folder.Write("追加問題.txt.backup", "the player's");
  // "Folder" has six letters, so the name fits and just its being a folder keeps it.
  std::filesystem::create_directories(data / ".record1.dat.jukugo-tmp-Folder");
  // A save of another instance still under way holds its temporary locked.
  const int live = open((data / ".record1.dat.jukugo-tmp-Locked").c_str(), O_RDONLY);
  // "Locked" fits the pattern too, so this lock is the one thing that keeps the file. It must be
  // held during Start and is released after it.
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  s.Start();
  close(live);
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(data / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(data / name)) << name;
  EXPECT_TRUE(std::filesystem::exists(s.folder.Path() / "追加問題.txt.backup"));
  EXPECT_TRUE(std::filesystem::is_directory(data / ".record1.dat.jukugo-tmp-Folder"));
}

// Renaming a temporary over a link would replace the link and leave the real file old. So the link
// is followed to its end first, and the temporary is made and renamed there.
TEST(SavedFiles, ASaveFileThatIsALinkIsWrittenThroughAndTheLinkStays) {
  namespace fs = std::filesystem;
  struct Row {
    const char* what;
    // Links data/record1.dat and data/TuikaMondai.ini somewhere in the folder; returns the
    // files they end at.
    std::function<std::pair<fs::path, fs::path>(const fs::path& data, const fs::path& synced)> link;
  };
  const Row rows[] = {
      {"links into another folder, one relative and one absolute",
       [](const fs::path& data, const fs::path& synced) {
         fs::create_symlink("../synced/record1.dat", data / "record1.dat");
         fs::create_symlink(synced / "TuikaMondai.ini", data / "TuikaMondai.ini");
         return std::pair(synced / "record1.dat", synced / "TuikaMondai.ini");
       }},
      {"a chain of links to files under other names",
       [](const fs::path& data, const fs::path& synced) {
         fs::create_symlink(synced / "chain", data / "record1.dat");
         fs::create_symlink(synced / "save.bin", synced / "chain");
         fs::create_symlink(synced / "question.txt", data / "TuikaMondai.ini");
         return std::pair(synced / "save.bin", synced / "question.txt");
       }},
  };
  for (const Row& r : rows) {
    Saving s(true);
    const fs::path data = s.folder.Path() / "data";
    const fs::path synced = s.folder.Path() / "synced";
    fs::create_directories(synced);
    const auto [record, ini] = r.link(data, synced);
    // Write takes a path relative to the program folder, hence the conversion.
    s.folder.Write(fs::relative(record, s.folder.Path()).string(), std::string(248, '\x07'));
    s.folder.Write(fs::relative(ini, s.folder.Path()).string(), "; mine\r\n");
    // Differs from the mode a new file would usually get, so the check below shows that the mode
    // came from the file at the end of the link.
    chmod(record.c_str(), 0640);
    // What the links say is noted before the save, to be compared after it.
    const auto linkRecord = fs::read_symlink(data / "record1.dat");
    const auto linkIni = fs::read_symlink(data / "TuikaMondai.ini");

    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    ASSERT_TRUE(s.Said(u"保存しました。")) << r.what;
    EXPECT_EQ(fs::read_symlink(data / "record1.dat"), linkRecord) << r.what;
    EXPECT_EQ(fs::read_symlink(data / "TuikaMondai.ini"), linkIni) << r.what;
    EXPECT_EQ(RecordOf(record.string()).QNo, 150) << r.what;
    EXPECT_EQ(ModeOf(record.string()), 0640u) << r.what;
    EXPECT_EQ(ui::IniFile(ini.string()).ReadString("TuikaMondai", "Jukugo", u""), u"以心伝心") << r.what;
    // Temporaries must be gone from the folder of the link as well as from that of the file.
    for (const fs::path& folder : {data, synced}) {
      for (const auto& e : fs::directory_iterator(folder)) {
        EXPECT_EQ(e.path().filename().string().find(ui::kTemporaryInfix), std::string::npos) << r.what << e.path();
      }
    }
    // A save cut short there leaves its temporary beside the file; the next start removes it.
    const std::string stale = "." + record.filename().string() + ".jukugo-tmp-Ab12Cd";
    s.folder.Write("synced/" + stale, "half a save");
    s.folder.Write("synced/" + record.filename().string() + ".backup", "the player's");
    // The answer to the resume question, as the record saved above can be continued.
    s.fake.Answers = {ModalResult::No};
    s.Start();
    EXPECT_FALSE(fs::exists(synced / stale)) << r.what;
    EXPECT_TRUE(fs::exists(synced / (record.filename().string() + ".backup"))) << r.what;
  }
}

// Tries four kinds of link at the record's place. One that names a missing file in an existing
// folder is written through and makes that file. The others fail the save with a box that gives
// the reason, and the link is left as it was in every case.
TEST(SavedFiles, ALinkIsNeverReplacedAndOneIntoAFolderNotThereFailsTheSaveNamingWhereItPoints) {
  namespace fs = std::filesystem;
  enum class Link { IntoAFolderNotThere, ToAFileNotThere, Loop, AnotherUsers };
  for (Link kind : {Link::IntoAFolderNotThere, Link::ToAFileNotThere, Link::Loop, Link::AnotherUsers}) {
    Saving s;
    const fs::path data = s.folder.Path() / "data";
    const fs::path stick = s.folder.Path() / "stick";
    const fs::path victim = s.folder.Path() / "victim";
    // Stays empty for the one kind that succeeds, which leaves the loop before it is used.
    std::string pointsAt;  // what the box names as the link's end
    switch (kind) {
      case Link::IntoAFolderNotThere:  // a stick not plugged in
        fs::create_symlink(stick / "record1.dat", data / "record1.dat");
        pointsAt = "リンク先「" + (stick / "record1.dat").string() + "」のフォルダーが今はありません";
        break;
      case Link::ToAFileNotThere:
        fs::create_directories(stick);
        // A relative link counts from the folder it lies in, here data.
        fs::create_symlink("../stick/record1.dat", data / "record1.dat");
        break;
      case Link::Loop:
        fs::create_symlink(data / "other", data / "record1.dat");
        fs::create_symlink(data / "record1.dat", data / "other");
        pointsAt = "リンクが輪になっていて、リンク先がたどれません";
        break;
      case Link::AnotherUsers:
        // Planted in a folder others may write, pointing at a file of the player's.
        if (geteuid() != 0) continue;  // only root can give a link to another user
        s.folder.Write("victim", "the player's own file");
        fs::create_symlink(victim, data / "record1.dat");
        // lchown changes the link's own owner, where chown would change the file it points at.
        ASSERT_EQ(lchown((data / "record1.dat").c_str(), 65534, 65534), 0);
        pointsAt = "ほかのユーザーが作ったリンクなので、リンク先には書き込みません";
        break;
    }
    const int what = static_cast<int>(kind);
    const fs::path link = fs::read_symlink(data / "record1.dat");
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
    EXPECT_EQ(fs::read_symlink(data / "record1.dat"), link) << what << ": the link stays as the player made it";
    if (kind == Link::ToAFileNotThere) {
      EXPECT_TRUE(s.Said(u"保存しました。")) << what;
      EXPECT_EQ(RecordOf((stick / "record1.dat").string()).QNo, 118) << "the file the link names is made";
      continue;
    }
    EXPECT_FALSE(s.Said(u"保存しました。")) << what;
    // The message names the path the player knows first, and then, after the line break, what is
    // wrong with the link.
    EXPECT_TRUE(s.Said(u"「" + ui::Utf8ToUtf16Lossy(s.RecordPath()) + u"」に保存できませんでした。\r" +
                       ui::Utf8ToUtf16Lossy(pointsAt) + u"。"))
        << what << ": " << ui::Utf16ToUtf8(s.fake.Boxes.back().Text);
    EXPECT_FALSE(s.F().JustSaved) << what;
    // Making the missing folder would put the save where the stick's content belongs, hidden once
    // the stick is plugged in.
    EXPECT_FALSE(fs::exists(stick)) << what << ": nothing is made where a link points into a folder not there";
    if (kind == Link::AnotherUsers) {
      // The link belongs to someone else, so the file it points at must keep its content.
      EXPECT_EQ(ui::ReadFileBytes(victim.string()), "the player's own file");
    }
    // Once the folder is there the same link works, with no restart and no change to the link.
    if (kind == Link::IntoAFolderNotThere) {
      fs::create_directories(stick);  // the stick is plugged in
      s.fake.Answers = {ModalResult::Yes};
      s.F().Save1Click();
      EXPECT_TRUE(s.Said(u"保存しました。"));
      EXPECT_EQ(RecordOf((stick / "record1.dat").string()).QNo, 118) << "written through the link";
      EXPECT_EQ(fs::read_symlink(data / "record1.dat"), link);
    }
  }
}

// The INI lies in the data folder and can be written, but the record can't. If the INI went first,
// it would hold a question for a record that never came about, so the record's link has to be
// checked before that.
TEST(SavedFiles, ASaveThroughARecordLinkIntoAFolderNotThereLeavesTheIniWithTheQuestionOfTheRecordThere) {
  namespace fs = std::filesystem;
  Saving s(true);
  const fs::path data = s.folder.Path() / "data";
  const fs::path stick = s.folder.Path() / "stick";
  fs::create_directories(stick);
  fs::create_symlink(stick / "record1.dat", data / "record1.dat");
  s.F().ReviewItem.Checked = true;
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();  // the game saved on the stick, during the added question
  ASSERT_TRUE(s.Said(u"保存しました。"));
  const std::string ini = *ui::ReadFileBytes(s.IniPath());

  fs::rename(stick, s.folder.Path() / "stick-out");  // the stick is taken out
  // A different idiom, so that an INI written by the failing save would not have the same content.
  s.F().CurJukugo = u"一期一会";
  s.fake.Boxes.clear();
  s.fake.Answers = {ModalResult::Yes};
  s.F().Save1Click();
  EXPECT_FALSE(s.Said(u"保存しました。"));
  EXPECT_EQ(ui::ReadFileBytes(s.IniPath()), ini) << "the INI still holds the question and mark of the record on the stick";
  for (const auto& e : fs::directory_iterator(data)) {
    EXPECT_EQ(e.path().filename().string().find(ui::kTemporaryInfix), std::string::npos) << e.path();
  }

  // With the stick back, the record on it and the INI in the data folder have to fit together
  // again.
  fs::rename(s.folder.Path() / "stick-out", stick);  // and put back
  TForm1& g = Resume(s);
  EXPECT_EQ(g.QNo, 150);
  EXPECT_EQ(g.CurJukugo, u"以心伝心");
  EXPECT_TRUE(g.ReviewItem.Checked);
}

// A record that exists but can't be read may still hold the player's best scores. The game starts
// without it, and the first save moves it to another name before writing a new one.
TEST(SavedFiles, AnUnreadableRecordIsKeptAsideOnceWithABoxNamingBothFilesNeverWrittenOver) {
  testing_support::InChild([] {
    Scenario s;
    const std::filesystem::path data = s.folder.Path() / "data";
    save::TSaveRec old;
    old.HighScore = {1500, 1600};
    old.Stage = 2;
    const auto image = save::PackSaveRec(old);
    const std::string oldBytes(image.begin(), image.end());
    s.folder.Write("data/record1.dat", oldBytes);
    // No permissions at all, so reading fails while renaming, which depends on the folder's
    // rights, still works.
    chmod(s.RecordPath().c_str(), 0);
    // Permission bits do not stop root: the game runs as nobody in a folder anyone may write.
    const bool root = geteuid() == 0;
    if (root) {
      chmod(s.folder.Path().c_str(), 0777);
      chmod(data.c_str(), 0777);
      // The group goes first, because without the root user's rights it could no longer be
      // changed.
      ASSERT_EQ(setegid(65534), 0);
      ASSERT_EQ(seteuid(65534), 0);
    }
    testing::internal::CaptureStderr();
    TForm1& f = s.Start();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("record1.dat"), std::string::npos);
    EXPECT_EQ(f.HighScore[0], 1200) << "the game starts as without a record";
    s.ScriptQuestion(118, 3);
    s.Press(MouseButton::Left);
    s.fake.Answers = {ModalResult::Yes};
    f.Save1Click();
    // The question, the notice about the file kept aside, and the confirmation.
    ASSERT_EQ(s.fake.Boxes.size(), 3u);
    const std::string told = ui::Utf16ToUtf8(s.fake.Boxes[1].Text);
    EXPECT_NE(told.find(s.RecordPath() + "」"), std::string::npos) << told;
    EXPECT_NE(told.find(s.RecordPath() + ".unreadable」"), std::string::npos) << told;
    EXPECT_EQ(s.fake.Boxes[2].Text, u"保存しました。");
    EXPECT_EQ(ui::ReadFileBytes(s.RecordPath())->size(), 248u);

    // Only once: the next save writes the game's own file as usual.
    s.fake.Answers = {ModalResult::Yes};
    f.Save1Click();
    // Two more boxes, the question and the confirmation, so the notice didn't come again.
    EXPECT_EQ(s.fake.Boxes.size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(data / "record1.dat.unreadable-2"));
    if (root) {
      // The user comes back first this time, since setting the group needs its rights.
      ASSERT_EQ(seteuid(0), 0);
      ASSERT_EQ(setegid(0), 0);
    } else {
      chmod((data / "record1.dat.unreadable").c_str(), 0600);
    }
    // Renamed and not copied or rewritten, so the old bytes are still there in full.
    EXPECT_EQ(ui::ReadFileBytes((data / "record1.dat.unreadable").string()), oldBytes);
  });
}

// If the name is taken, -2, -3 and so on are tried, so nothing kept earlier is lost. The original
// is moved away each time, which lets the loop write a new one under the same name.
TEST(SavedFiles, KeepingAsideNeverReplacesAFileThatHasTheName) {
  testing_support::ProgramFolder folder;
  const std::string path = (folder.Path() / "f").string();
  std::string keptAs, error;
  for (const char* content : {"one", "two", "three"}) {
    folder.Write("f", content);
    ASSERT_TRUE(ui::KeepAside(path, ".unreadable", &keptAs, &error)) << error;
    EXPECT_FALSE(ui::FileExists(path));
  }
  EXPECT_EQ(ui::ReadFileBytes(path + ".unreadable"), "one");
  EXPECT_EQ(ui::ReadFileBytes(path + ".unreadable-2"), "two");
  EXPECT_EQ(ui::ReadFileBytes(path + ".unreadable-3"), "three");
  // Reports the name that was really used, which the game needs for its notice to the player.
  EXPECT_EQ(keptAs, path + ".unreadable-3");
  // After the third round there is no file at this path. That counts as success, and the empty
  // name tells the caller that nothing was moved.
  ASSERT_TRUE(ui::KeepAside(path, ".unreadable", &keptAs, &error)) << "a file gone meanwhile needs nothing";
  EXPECT_EQ(keptAs, "");
}

}  // namespace

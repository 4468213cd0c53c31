// What the study files could not take, as the player meets it in a real game on the
// scripted platform: a trouble that has passed is not told, the close names the file that
// lacks something and says what, a link into a folder not there waits for it; and the
// study writer never runs two changes at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "save/save_record.h"
#include "support/child_process.h"
#include "support/study_game.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace {

namespace fs = std::filesystem;
using testing_support::StudyGame;
using testing_support::Verdict;
using namespace testing_support::questions;
using ui::ModalResult;
using ui::MouseButton;

struct StudyFiles : StudyGame {
  fs::path Data() const { return folder.Path() / "data"; }
  std::string RecordPath() const { return (Data() / "学習記録.tsv").string(); }
  std::string DayLogPath() const { return (Data() / "日ごとの記録.tsv").string(); }
  // Every box shown so far, one per line, for a failure's message.
  std::string AllSaid() const {
    std::string all;
    for (const auto& b : fake.Boxes) all += ui::Utf16ToUtf8(b.Text) + "\n";
    return all;
  }
  // The close, answering No to saving the game in play.
  void CloseWithoutSaving() {
    fake.Answers = {ModalResult::No};
    ASSERT_TRUE(F().QueryClose());
  }
};

// A soft limit on the size of any file written, which the test can lift again.
void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

TEST(StudyTroubles, AWriteThatFailedAndThenSucceededIsNotToldAtTheCloseNorAfterASignal) {
  for (bool bySignal : {false, true}) {
    testing_support::InChild([bySignal] {
      StudyFiles s;
      LimitFileSize(10);  // a full disk
      s.Answer(kIsseki, Verdict::Crash);
      s.Written();
      ASSERT_EQ(s.F().Study.Record().HeldCount(), 1u) << "the answer waits";
      LimitFileSize(RLIM_INFINITY);  // room again, before any pause told the trouble
      s.Answer(kGaryou, Verdict::Right);
      s.Written();
      ASSERT_EQ(s.F().Study.Record().HeldCount(), 0u) << "both answers are in";
      testing::internal::CaptureStderr();
      if (bySignal) {
        s.F().FinishWritesAtExit();
      } else {
        s.CloseWithoutSaving();
      }
      const std::string told = testing::internal::GetCapturedStderr();
      EXPECT_EQ(s.AllSaid().find("保存できませんでした"), std::string::npos) << s.AllSaid();
      EXPECT_EQ(told.find("保存できませんでした"), std::string::npos) << told;
      EXPECT_EQ(told.find("cannot write"), std::string::npos) << told;
    });
  }
}

TEST(StudyTroubles, TheCloseNamesTheFileThatLacksSomethingAndSaysWhatInThePlayersTerms) {
  struct Row {
    const char* what;
    const char* linked;  // the file that is a link into a folder not there
    bool learned;        // 覚えた for the answered idiom, after its answer is in
    const char* said;    // the close's box, from its start
  };
  const Row rows[] = {
      {"only the day log lacks the answer", "日ごとの記録.tsv", false, "答え1回分を「{data}/日ごとの記録.tsv」に保存できませんでした。"},
      {"the record lacks the answer, which it names alone", "学習記録.tsv", false,
       "答え1回分を「{data}/学習記録.tsv」に保存できませんでした。"},
      {"覚えた is a learned mark, not an answer", "学習記録.tsv", true,
       "「覚えた」の印1語分を「{data}/学習記録.tsv」に保存できませんでした。"},
  };
  for (const Row& r : rows) {
    StudyFiles s;
    if (r.learned) {
      s.Answer(kIsseki, Verdict::Crash);
      s.Written();
      fs::remove(s.Data() / r.linked);  // the player makes it a link
    }
    fs::create_symlink(s.folder.Path() / "stick" / r.linked, s.Data() / r.linked);
    if (r.learned) {
      EXPECT_FALSE(s.F().Study.Remembered(s.F().Jukugo[kIsseki + 1]));
    } else {
      s.Answer(kIsseki, Verdict::Crash);
      s.Written();
    }
    s.CloseWithoutSaving();
    std::string said = r.said;
    said.replace(said.find("{data}"), 6, s.Data().string());
    const std::string all = s.AllSaid();
    EXPECT_NE(all.find("\n" + said), std::string::npos) << r.what << ":\n" << all;
    EXPECT_NE(all.find("リンク先「" + (s.folder.Path() / "stick" / r.linked).string() + "」のフォルダーが今はありません"),
              std::string::npos)
        << r.what << ": the reason names where the link points";
    EXPECT_EQ(all.find("答え1回分を「" + s.Data().string() + "/" + (r.linked == std::string("学習記録.tsv") ? "日ごとの記録.tsv" : "学習記録.tsv")),
              std::string::npos)
        << r.what << ": the other file is not named:\n" << all;
    EXPECT_TRUE(fs::is_symlink(s.Data() / r.linked)) << r.what;
  }
}

TEST(StudyTroubles, LinksIntoAFolderNotThereWaitTellOnceAndAreWrittenThroughWhenItComesInTheSameRun) {
  StudyFiles s;
  const fs::path stick = s.folder.Path() / "stick";
  for (const char* name : {"学習記録.tsv", "日ごとの記録.tsv", "まちがえた熟語.txt", "record1.dat"}) {
    fs::create_symlink(stick / name, s.Data() / name);
  }
  s.Answer(kIsseki, Verdict::Crash);
  s.Press(MouseButton::Right);  // a pause tells what the files could not take
  const std::string first = s.AllSaid();
  for (const char* name : {"学習記録.tsv", "まちがえた熟語.txt"}) {
    EXPECT_NE(first.find("「" + (s.Data() / name).string() + "」に保存できませんでした。\rリンク先「" + (stick / name).string() +
                         "」のフォルダーが今はありません。"),
              std::string::npos)
        << name << ":\n" << first;
  }
  const std::size_t told = s.fake.Boxes.size();

  // The game clear's best score waits too, told once.
  s.ScriptQuestion(kGaryou, 3);
  s.Press(MouseButton::Left);
  ASSERT_TRUE(s.F().QuestionActive);
  s.F().Score[5] = 3;
  s.F().Score[0] = 5000;
  for (int t = 0; t < 180; ++t) s.F().Timer2.Tick();
  ASSERT_TRUE(s.F().AllCleared);
  ASSERT_TRUE(s.F().GameClearWaiting);
  EXPECT_EQ(s.fake.Boxes.size(), told + 1) << "the record's link told once:\n" << s.AllSaid();
  EXPECT_NE(s.AllSaid().find("リンク先「" + (stick / "record1.dat").string() + "」のフォルダーが今はありません"), std::string::npos);

  // Another game and another miss, the stick still out: nothing new is told.
  s.Press(MouseButton::Middle);  // the game clear's display ends
  s.Answer(kIsshin, Verdict::Crash);
  s.Written();
  s.Press(MouseButton::Right);
  EXPECT_EQ(s.fake.Boxes.size(), told + 1) << s.AllSaid();
  ASSERT_TRUE(s.F().GameClearWaiting);
  EXPECT_FALSE(fs::exists(stick));

  // The stick comes back: the next answer writes everything through the links.
  fs::create_directories(stick);
  s.Answer(kKoko, Verdict::Right);
  s.Written();
  EXPECT_FALSE(s.F().GameClearWaiting);
  for (const char* name : {"学習記録.tsv", "日ごとの記録.tsv", "まちがえた熟語.txt", "record1.dat"}) {
    EXPECT_TRUE(fs::is_symlink(s.Data() / name)) << name << " stays a link";
    EXPECT_TRUE(fs::is_regular_file(stick / name)) << name << " is made where it points";
  }
  const auto record = s.F().Study.ReadRecord();
  EXPECT_EQ(record.Entries.size(), 3u) << "every answer of the run, none lost";
  ASSERT_EQ(record.Days.size(), 1u);
  EXPECT_EQ(record.Days[0].Right + record.Days[0].Wrong, 3);
  EXPECT_EQ(s.Notes().size(), 2u);
  const auto bytes = *ui::ReadFileBytes((stick / "record1.dat").string());
  const auto rec = save::UnpackSaveRec(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_EQ(rec.HighScore[0], 5000) << "the game clear's best score";
  EXPECT_EQ(s.fake.Boxes.size(), told + 1) << s.AllSaid();
}

TEST(StudyWriter, ANewChangeWaitsForTheOneInFlightSoTwoNeverRunAtOnce) {
  testing_support::ProgramFolder folder;
  study::Study room;
  const fs::path dir = folder.Path();
  // No folder lock: only the writer's own settling keeps two changes apart.
  room.SetPaths({(dir / "n.txt").string(), (dir / "r.tsv").string(), (dir / "d.tsv").string(), "", ""});
  std::mutex m;
  std::condition_variable changed;
  int inFlight = 0, most = 0, writes = 0;
  ui::WatchWritesForTesting([&](const std::string&, const std::string&) {
    std::unique_lock lock(m);
    ++inFlight;
    ++writes;
    most = std::max(most, inFlight);
    changed.notify_all();
    // The first write stays in flight until a second change joins it, or long after one
    // started at once would have.
    if (writes == 1) changed.wait_for(lock, std::chrono::seconds(1), [&] { return inFlight > 1; });
    --inFlight;
  });
  room.Hold({u"一石二鳥", u"m", u"いっせきにちょう", study::Answer::Wrong}, study::Day{std::chrono::year{2026} / 12 / 17});
  room.StartWriting();
  {
    std::unique_lock lock(m);
    changed.wait(lock, [&] { return writes > 0; });
  }
  room.StartWriting();  // what is held is still being written
  room.Settle();
  ui::WatchWritesForTesting({});
  EXPECT_EQ(most, 1) << "two changes were in flight at once";
  const auto record = room.ReadRecord();
  ASSERT_EQ(record.Entries.size(), 1u);
  EXPECT_EQ(record.Entries[0].Asked, 1) << "the answer went in once";
}

}  // namespace

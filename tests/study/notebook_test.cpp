// The notebook of missed idioms in a real game on the scripted platform: what a verdict
// notes, what the file keeps of the player's, what a fault does, the menu item and the
// window's buttons.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>

#include "study/notebook_window.h"
#include "bank/added_questions.h"
#include "support/child_process.h"
#include "support/study_game.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace {

using study::MissedIdiom;
using study::MissedIdiomList;
using testing_support::Scenario;
using ui::ModalResult;
using ui::MouseButton;

using Notebook = testing_support::StudyGame;
using testing_support::Verdict;
using namespace testing_support::questions;
using testing_support::kBoardTop;

TEST(MissedIdioms, EveryKindOfWrongAnswerIsNotedAtItsVerdictWithNothingShownAndARightOneIsNot) {
  // One fresh game for each verdict, so a file found at the end can only come from the verdict
  // named in the trace.
  for (Verdict v : {Verdict::Right, Verdict::WrongOrder, Verdict::Crash, Verdict::OffBoard}) {
    SCOPED_TRACE(Name(v));
    Notebook s;
    s.Answer(kIsseki, v);
    // The write is put off after a verdict, so it has to be finished before the file's presence or
    // absence means anything.
    s.Written();
    if (v == Verdict::Right) {
      EXPECT_FALSE(ui::PathExists(s.NotebookPath())) << "a right answer writes nothing";
    } else {
      ASSERT_EQ(s.Notes(), MissedIdiomList{s.Builtin(kIsseki)});
      EXPECT_EQ(s.Notes().front().Jukugo, u"一石二鳥");
    }
    // The verdict as it always was: no box, the frame timer off, the stage clock on, and
    // no saved-game file touched.
    EXPECT_TRUE(s.fake.Boxes.empty());
    EXPECT_TRUE(s.F().Timer2.Enabled());
    EXPECT_TRUE(s.F().Playing);
    // A verdict touches only the study files. The saved game and the INI that goes with it belong
    // to saving and must not appear here.
    EXPECT_FALSE(ui::PathExists(s.RecordPath()));
    EXPECT_FALSE(ui::PathExists((s.folder.Path() / "data" / "TuikaMondai.ini").string()));
  }
}

TEST(MissedIdioms, AVerdictIsWrittenOnceItsFrameIsDrawnOrAtTheCloseWhicheverComesFirst) {
  Notebook s;
  TForm1& f = s.F();
  s.Answer(kIsseki, Verdict::Crash);
  EXPECT_FALSE(ui::PathExists(s.NotebookPath())) << "the verdict's frame does not share a core with the write";
  ASSERT_TRUE(f.StudyWriteTimer.Enabled());
  EXPECT_EQ(f.StudyWriteTimer.Interval(), TForm1::kStudyWriteDelayMs);
  // The list is read with the waiting note merged in, so a player who opens it during the delay
  // does not miss the latest idiom.
  EXPECT_EQ(f.Study.ReadNotebook().Entries, MissedIdiomList{s.Builtin(kIsseki)}) << "shown at once all the same";
  // The tick is given by hand in place of waiting for the interval. The timer must then switch
  // itself off, or it would go on firing with nothing to write.
  f.StudyWriteTimer.Tick();
  EXPECT_FALSE(f.StudyWriteTimer.Enabled());
  EXPECT_EQ(s.Notes(), MissedIdiomList{s.Builtin(kIsseki)});

  // Quitting before the delay is up keeps the verdict.
  s.Answer(kGaryou, Verdict::Crash);
  ASSERT_TRUE(f.StudyWriteTimer.Enabled());
  // No tick comes before the close, so FormClose itself has to hand over the waiting note. Settle
  // then waits for that work before the file is read.
  f.FormClose();
  f.Study.Settle();
  // Comparing the raw bytes checks the order and the form of the file at once: the newer miss
  // comes first, then the one written earlier.
  EXPECT_EQ(ui::ReadFileBytes(s.NotebookPath()).value_or(""), study::MissedIdiomsText({s.Builtin(kGaryou), s.Builtin(kIsseki)}));
}

TEST(MissedIdioms, ARepeatedMissMovesTheIdiomToTheTopWithoutASecondCopy) {
  Notebook s;
  s.Answer(kIsseki, Verdict::Crash);
  s.Answer(kGaryou, Verdict::WrongOrder);
  s.Answer(kIsshin, Verdict::Right);
  // The right answer for the third idiom adds nothing and does not disturb the order of the two
  // misses, newest first.
  EXPECT_EQ(s.Notes(), (MissedIdiomList{s.Builtin(kGaryou), s.Builtin(kIsseki)}));
  // The draw gives each idiom once a cycle; a new cycle brings it back.
  s.F().Used[kIsseki] = false;
  s.Answer(kIsseki, Verdict::OffBoard);
  EXPECT_EQ(s.Notes(), (MissedIdiomList{s.Builtin(kIsseki), s.Builtin(kGaryou)}));
}

TEST(MissedIdioms, AnAddedQuestionIsNotedWithItsOwnIdiomMeaningAndReading) {
  // The game is not started yet: the added questions are read at the start, so their file has to
  // be there first.
  Notebook s(false);
  std::string text;
  for (int i = 0; i < 15; ++i) text += "h\n";
  text += "鷗鷺忘機\nかもめと遊んで世を忘れる\nおうろぼうき\n";
  s.folder.Write("追加問題.txt", text);
  s.Start();
  // Question numbers run on from the built-in ones, and 150 is the first added question.
  s.Answer(150, Verdict::Crash);
  EXPECT_EQ(s.Notes(), (MissedIdiomList{{u"鷗鷺忘機", u"かもめと遊んで世を忘れる", u"おうろぼうき"}}));
}

TEST(MissedIdioms, ThePlayersEditsBetweenTwoMissesAreKept) {
  Notebook s;
  s.Answer(kIsseki, Verdict::Crash);
  // The first miss has to be on the disk before the player's edit. A write still waiting would
  // otherwise run after it and mix the two steps this test keeps apart.
  s.Written();
  // The player rewrites the meaning in an editor that saves CRLF, and adds an idiom.
  MissedIdiomList edited = {{u"一石二鳥", u"自分で書いた意味", u"いっせきにちょう"}, {u"温故知新", u"古きをたずねる", u"おんこちしん"}};
  std::string text = study::MissedIdiomsText(edited);
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  s.folder.Write("data/まちがえた熟語.txt", crlf);

  s.Answer(kGaryou, Verdict::OffBoard);
  // The file is read again before each write, so the player's meaning for 一石二鳥 stands instead of
  // the built-in one, and the idiom added by hand keeps its place below the new miss.
  EXPECT_EQ(s.Notes(), (MissedIdiomList{s.Builtin(kGaryou), edited[0], edited[1]}));
  EXPECT_EQ(s.Bytes()->find('\r'), std::string::npos) << "written back whole in the game's own form";
}

TEST(MissedIdioms, ANotebookThatCannotBeReadWholeIsKeptAsItIsUnderANameOfItsOwn) {
  // Each row either makes something that is not a regular file or gives the bytes of one. The
  // carried list is what can still be read from it and must reappear in the new notebook.
  struct Row {
    const char* what;
    std::function<void(Notebook&)> make;  // makes anything but a regular file
    std::string bytes;                    // else the file's
    std::string said;                     // part of the box at the next pause
    MissedIdiomList carried;
  };
  const MissedIdiomList two = {{u"温故知新", u"m", u"y"}, {u"四面楚歌", u"m2", u"y2"}};
  const std::string text = study::MissedIdiomsText(two);
  // The byte offset at which the second group starts. Text inserted there leaves the first group
  // whole, so two[0] can be carried over and two[1] cannot.
  const std::size_t second = text.find("四面楚歌");
  std::string utf16;
  // The low byte comes first and no mark is put in front, so the reader takes the bytes for UTF-8
  // and stops at the first NUL, before any group.
  for (char16_t c : ui::Utf8ToUtf16Lossy(text)) utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  const Row rows[] = {
      {"a folder", [](Notebook& s) { std::filesystem::create_directories(s.NotebookPath()); }, "", "読み込めなかった", {}},
      {"a FIFO", [](Notebook& s) { ASSERT_EQ(mkfifo(s.NotebookPath().c_str(), 0644), 0); }, "", "読み込めなかった", {}},
      // A blank line left where the player deleted a group shifts every later group.
      {"a blank line that shifts the groups", {}, text.substr(0, second) + "\n" + text.substr(second),
       "並びに合わない", {two[0]}},
      {"a NUL byte before a group", {}, text.substr(0, second) + std::string(1, '\0') + text.substr(second),
       "読み込めない部分", {two[0]}},
      {"UTF-16 without a byte-order mark", {}, utf16, "読み込めない部分", {}},
      {"larger than any notebook the game writes", {},
       [&] {
         // Whole groups are appended until the limit is passed. The layout stays correct, so size
         // is the only reason for refusing the file, and nothing is carried over from it.
         std::string big = text;
         while (big.size() <= study::MissedIdiomsNotebook::kMaxBytes) big += text.substr(second);
         return big;
       }(),
       "読み込めなかった", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Notebook s;
    if (r.make) {
      r.make(s);
    } else {
      s.folder.Write("data/まちがえた熟語.txt", r.bytes);
    }
    // lstat looks at the entry without opening it. Opening a FIFO for reading would wait for a
    // writer and hang the test.
    struct stat before {};
    ASSERT_EQ(lstat(s.NotebookPath().c_str(), &before), 0);
    s.Answer(kIsseki, Verdict::Crash);
    s.Written();
    EXPECT_TRUE(s.fake.Boxes.empty()) << "nothing during play";

    const std::string kept = s.NotebookPath() + ".unreadable";
    struct stat after {};
    ASSERT_EQ(lstat(kept.c_str(), &after), 0) << "kept aside";
    // An unchanged inode number shows that the entry was renamed. A copy would have a new number
    // and could lose part of what the player had.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the very same file, not a copy";
    // Only the rows with bytes can be compared by content; for a folder or a FIFO the inode check
    // above has to do.
    if (!r.make) {
      EXPECT_EQ(ui::ReadFileBytes(kept), r.bytes);
    }
    // The new miss goes on top and the groups that could be read follow in their old order.
    MissedIdiomList expected = {s.Builtin(kIsseki)};
    expected.insert(expected.end(), r.carried.begin(), r.carried.end());
    EXPECT_EQ(s.Notes(), expected) << "a new notebook with the miss and what could be read";

    // Trouble is held back during play and told at the pause, in one box that gives both the
    // reason and the name under which the file was kept.
    s.Press(MouseButton::Right);  // the pause
    ASSERT_EQ(s.fake.Boxes.size(), 1u);
    EXPECT_TRUE(s.SaidSomething(r.said));
    EXPECT_TRUE(s.SaidSomething(kept));
    // The next miss reads the new notebook whole: nothing more is kept aside or told.
    s.Answer(kGaryou, Verdict::Crash);
    s.Written();
    s.Press(MouseButton::Right);
    EXPECT_EQ(s.fake.Boxes.size(), 1u);
    // A second name would mean that the notebook the game had just written was itself taken for
    // unreadable.
    EXPECT_FALSE(ui::PathExists(kept + "-2"));
  }
}

TEST(MissedIdioms, ANotebookThatCanNeitherBeReadNorKeptAsideStaysUntouched) {
  testing_support::InChild([] {
    Notebook s;
    std::filesystem::create_directories(s.NotebookPath());
    // The file inside gives the folder contents that would show any attempt to clear it away or
    // replace it.
    s.folder.Write("data/まちがえた熟語.txt/inside", "the player's");
    // Renaming an entry or creating one needs write permission on the folder that holds it. With
    // data read-only, the notebook can neither be moved aside nor written anew.
    testing_support::MakeReadOnly((s.folder.Path() / "data").string());
    s.Answer(kIsseki, Verdict::WrongOrder);
    s.Written();
    EXPECT_TRUE(std::filesystem::is_directory(s.NotebookPath()));
    EXPECT_EQ(ui::ReadFileBytes(s.NotebookPath() + "/inside"), "the player's");
    EXPECT_TRUE(s.fake.Boxes.empty());
    s.Press(MouseButton::Right);
    // The progress record lives in the same folder and cannot be written either. Its reason
    // differs from the notebook's, so the two are not joined in one box.
    ASSERT_EQ(s.fake.Boxes.size(), 2u) << "the notebook's box, and the progress record's for a reason of its own";
    EXPECT_TRUE(s.SaidSomething("まちがえた熟語.txt」に保存できませんでした。"));
    EXPECT_TRUE(s.SaidSomething("学習記録.tsv」に保存できませんでした。"));
  });
}

TEST(MissedIdioms, AFullDiskShowsTheUsualErrorNamingTheFileOnceTheGameWaitsAndTheMissIsWrittenLater) {
  // A resource limit and a signal setting belong to the whole process, so this runs in a child and
  // the tests after it keep the usual ones.
  testing_support::InChild([] {
    Notebook s;
    s.Answer(kIsseki, Verdict::Crash);
    const std::string before = *s.Bytes();

    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is ignored
    // the write fails with an error instead, and the game has to deal with that as with a full
    // disk.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard one stays unlimited, so the same process can raise
    // the soft limit again later, when room is made.
    rlimit full{100, RLIM_INFINITY};  // no file may grow past 100 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    s.Answer(kGaryou, Verdict::Crash);
    s.Answer(kIsshin, Verdict::WrongOrder);
    EXPECT_TRUE(s.fake.Boxes.empty()) << "never during the stage";
    // The failed write must not have touched the notebook, neither cutting it short nor emptying
    // it; the first miss is still in it byte for byte.
    EXPECT_EQ(s.Bytes(), before) << "the old notebook is whole";
    for (const auto& e : std::filesystem::directory_iterator(s.folder.Path() / "data")) {
      EXPECT_EQ(e.path().filename().string().find(ui::kTemporaryInfix), std::string::npos)
          << "no temporary file is left behind: " << e.path();
    }

    s.Press(MouseButton::Right);  // the pause
    ASSERT_EQ(s.fake.Boxes.size(), 1u) << "one box for the same trouble, naming both files it keeps from being written";
    const std::string record = (s.folder.Path() / "data" / "学習記録.tsv").string();
    // rfind with position 0 tests for a prefix, so the message has to open with the notebook's
    // path and then the record's, followed by the reason.
    EXPECT_EQ(ui::Utf16ToUtf8(s.fake.Boxes[0].Text).rfind("「" + s.NotebookPath() + "」と「" + record + "」に保存できませんでした。\r", 0), 0u);
    EXPECT_TRUE(s.SaidSomething("ファイルが大きすぎます")) << "the reason in the player's words";

    // Still full: another miss and another pause tell nothing new.
    s.Answer(kKoko, Verdict::Crash);
    s.Press(MouseButton::Right);
    EXPECT_EQ(s.fake.Boxes.size(), 1u) << "told once until a write succeeds";

    // The waiting misses show in the window, while the disk is full and once there is room.
    const MissedIdiomList all = {s.Builtin(kKoko), s.Builtin(kIsshin), s.Builtin(kGaryou), s.Builtin(kIsseki)};
    MissedIdiomList shown;
    MissedIdiomList afterwards;
    // The callback stands in for showing the window and runs during the Click below. It takes the
    // list before and after removing entry 0, the latest miss.
    s.F().ShowMissedIdiomsWindow = [&](study::MissedIdiomsWindow& w) {
      shown = w.Entries();
      s.fake.Answers = {ModalResult::Yes};
      w.RememberedClick(0);
      afterwards = w.Entries();
    };
    s.F().MissedIdiomsItem.Click();
    EXPECT_EQ(shown, all) << "the notes that wait show with the file's";
    // One box from the first pause, then the question and the failure notice from this click. A
    // failure the player caused directly is told again, unlike the repeated ones at a pause.
    ASSERT_EQ(s.fake.Boxes.size(), 3u) << "覚えた, asked for and failing, says so though the trouble was told";
    EXPECT_TRUE(s.fake.Boxes[1].IsQuestion) << "asked for";
    // Like the notes, 覚えた waits for the disk: the idiom is gone from the list at once
    // and from the file once there is room.
    const MissedIdiomList rest(all.begin() + 1, all.end());
    EXPECT_EQ(afterwards, rest);
    s.F().ShowMissedIdiomsWindow = [&](study::MissedIdiomsWindow& w) { shown = w.Entries(); };
    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
    // Opening the window with room on the disk must show the shortened list, and afterwards the
    // file agrees with it. Success brings no further box, so the count stays at three.
    s.F().MissedIdiomsItem.Click();
    EXPECT_EQ(shown, rest);
    EXPECT_EQ(s.Notes(), rest);
    EXPECT_EQ(s.fake.Boxes.size(), 3u);
  });
}

TEST(MissedIdioms, NotesThatCannotBeWrittenAreToldAtTheCloseAndOnStandardError) {
  testing_support::InChild([] {
    Notebook s;
    signal(SIGXFSZ, SIG_IGN);
    // The 248-byte record fits; the notebook, its header alone some 900 bytes, does not.
    rlimit limit{300, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    s.Answer(kIsseki, Verdict::Crash);
    s.Written();
    s.ScriptQuestion(kGaryou, 3);
    s.Press(MouseButton::Left);  // a question in play: the close asks to save
    s.fake.Answers = {ModalResult::Yes};
    // Standard error is captured only around the close, so the text examined below comes from
    // QueryClose and what it calls.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(s.F().QueryClose());
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_GE(s.fake.Boxes.size(), 3u);
    // Box 0 is the question whether to save and box 1 the answer to it. The saved game goes
    // through although the notebook cannot be written.
    EXPECT_EQ(s.fake.Boxes[1].Text, u"保存しました。");
    EXPECT_TRUE(s.SaidSomething("まちがえた熟語1語を「" + s.NotebookPath() + "」に保存できませんでした。"));
    EXPECT_NE(told.find("1 missed idioms could not be written to " + s.NotebookPath()), std::string::npos) << told;
    // The first write already failed, so there was no older notebook to fall back on and none may
    // be left half written.
    EXPECT_FALSE(ui::PathExists(s.NotebookPath()));
  });
}

TEST(MissedIdioms, ANotebookKeptAsideIsToldAtTheCloseWhenNoPauseCameFirst) {
  Notebook s;
  // The text after the NUL is what the reader cannot reach. Without it the file would count as
  // read whole and would not be kept aside.
  s.folder.Write("data/まちがえた熟語.txt", "not a notebook\n" + std::string(1, '\0') + "text after a NUL\n");
  s.Answer(kIsseki, Verdict::Crash);
  s.Press(MouseButton::Left);  // the next question: no pause
  // Declining to save the question in play must not also suppress the news about the notebook.
  s.fake.Answers = {ModalResult::No};
  EXPECT_TRUE(s.F().QueryClose());
  EXPECT_TRUE(s.SaidSomething(s.NotebookPath() + ".unreadable"));
}

TEST(MissedIdioms, TwoGamesOnOneFolderMissingAtTheSameMomentKeepBothNotes) {
  Notebook a;
  // The second game has a platform of its own but the same program path, so both work on one
  // notebook without sharing anything in memory through the fixture.
  ui::FakePlatform otherPlatform;
  otherPlatform.Exe = a.folder.Exe();
  TForm1 b(otherPlatform);
  b.FormCreate();
  b.FormShow();
  const MissedIdiom bMissed = {u"温故知新", u"古きをたずねて新しきを知る", u"おんこちしん"};

  // The moment a's note is written and not yet in place, b notes its own miss. b's write
  // may come only after a's is whole; were it to come at once, it would be seen here.
  std::mutex m;
  std::condition_variable changed;
  int writes = 0;
  bool bWroteInside = false;
  // The watcher refers to the locals above, so it is removed however the test ends. Being declared
  // after them, this object is destroyed before them and no write can reach a dead mutex.
  struct Unwatch {
    ~Unwatch() { ui::WatchWritesForTesting({}); }
  } unwatch;
  ui::WatchWritesForTesting([&](const std::string&, const std::string&) {
    std::unique_lock lock(m);
    // Only the first watched write runs the part below. A later one just wakes the waiting thread
    // and returns, which also keeps b's own write from starting the scheme again.
    if (++writes > 1) {
      changed.notify_all();
      return;
    }
    // The mutex is released while b takes its verdict. If b's write started at once it would enter
    // this watcher too, and would block on a lock still held here.
    lock.unlock();
    b.Study.Judged({bMissed.Jukugo, bMissed.Imi, bMissed.Yomi, study::Answer::Wrong}, otherPlatform.Today());
    lock.lock();
    // A wait that runs out after the full second is the result wanted: no second write came while
    // the first was under way. A write in that time ends the wait early and sets the flag.
    bWroteInside = changed.wait_for(lock, std::chrono::seconds(1), [&] { return writes > 1; });
  });
  a.Answer(kIsseki, Verdict::Crash);
  a.Written();
  b.Study.Settle();
  EXPECT_FALSE(bWroteInside) << "b waited for a's write to end";
  // b's miss stands above a's, which shows that b read the notebook after a's write had finished.
  // Had b started from an older reading, a's idiom would be gone.
  EXPECT_EQ(a.Notes(), (MissedIdiomList{bMissed, a.Builtin(kIsseki)})) << "both notes are in the file";
}

TEST(MissedIdioms, AResumedQuestionWhoseTextsAreLostIsNeverNoted) {
  Notebook s(false);
  std::string text;
  for (int i = 0; i < 15; ++i) text += "h\n";
  text += "鷗鷺忘機\nかもめと遊んで世を忘れる\nおうろぼうき\n";
  s.folder.Write("追加問題.txt", text);
  s.Start();
  s.ScriptQuestion(150, 3);
  s.Press(MouseButton::Left);
  s.fake.Answers = {ModalResult::Yes};
  // Saving in the middle of an added question stores a game that depends on texts kept in the INI,
  // which the next step replaces.
  s.F().Save1Click();
  // The INI of another installation, or a record copied without its INI.
  s.folder.Write("data/TuikaMondai.ini", "[TuikaMondai]\r\nJukugo=一石二鳥\r\nImi=m\r\nYomi=y\r\nRecord=0123456789abcdef\r\n");
  s.fake.Answers = {ModalResult::Yes};  // resume
  s.Start();
  s.Press(MouseButton::Left);
  ASSERT_EQ(s.F().CurJukugo, u"熟語落下") << "the stand-in, as a resume without its text shows";
  const int falling = s.Falling();
  // The falling block is put in the column of the next one, counting round from 3 to 0, and just
  // above the board, so that one tick makes them collide.
  s.Put(falling, s.F().TofuImg[(falling + 1) % 4]->Left, kBoardTop - 45);
  s.Tick();
  ASSERT_FALSE(s.F().Timer1.Enabled()) << "a crash";
  s.Written();
  EXPECT_FALSE(ui::PathExists(s.NotebookPath())) << "no stand-in goes into the notebook";
  // The next question is a real one again and is noted.
  s.Answer(kIsseki, Verdict::Crash);
  EXPECT_EQ(s.Notes(), MissedIdiomList{s.Builtin(kIsseki)});
}

TEST(MissedIdioms, AStageEndTellsWhatTheNotebookCouldNotTake) {
  Notebook s;
  std::filesystem::create_directories(s.NotebookPath() + ".unreadable");  // take the name KeepAside tries first
  // The notebook's own path is a folder too, so it has to be moved aside. With the first name
  // taken, the next one tried ends in -2.
  std::filesystem::create_directories(s.NotebookPath());
  s.Answer(kIsseki, Verdict::Crash);
  EXPECT_TRUE(s.fake.Boxes.empty());
  // 180 ticks of the stage clock bring the stage to its end without a pause, so the end is the
  // first moment at which the game may speak.
  for (int t = 0; t < 180; ++t) s.F().Timer2.Tick();
  ASSERT_EQ(s.fake.Boxes.size(), 1u);
  EXPECT_TRUE(s.SaidSomething(s.NotebookPath() + ".unreadable-2"));
  EXPECT_EQ(s.F().LblMsg.Caption(), u"マウスの中央ボタンかSpaceキーを押すと\rこのステージの最初からゲームが始まります。")
      << "the stage's end as always, the box over it";
}

TEST(MissedIdioms, TheNotebookIsReadByTheGameAsAnAddedQuestionsFile) {
  Notebook s;
  s.Answer(kIsseki, Verdict::Crash);
  s.Answer(kGaryou, Verdict::WrongOrder);

  // Copied whole over 追加問題.txt, its groups are the next game's added questions.
  Notebook next(false);
  next.folder.Write("追加問題.txt", *s.Bytes());
  next.Start();
  ASSERT_EQ(next.F().TuikaCount, 2);
  // The groups keep the notebook's order, so the latest miss becomes added question 0 and the
  // earlier one question 1.
  EXPECT_EQ(next.F().TuikaJukugo[0], s.Builtin(kGaryou).Jukugo);
  EXPECT_EQ(next.F().TuikaImi[0], s.Builtin(kGaryou).Imi);
  EXPECT_EQ(next.F().TuikaYomi[0], s.Builtin(kGaryou).Yomi);
  EXPECT_EQ(next.F().TuikaJukugo[1], u"一石二鳥");
}

TEST(MissedIdioms, StartUpRemovesWhatACutShortWriteOfTheNotebookLeft) {
  Notebook s(false);
  // This name also begins with the notebook's, so a clean-up that went by that beginning alone
  // would delete it.
  s.folder.Write("data/まちがえた熟語.txt.bak", "the player's own copy");
  // A game killed in the middle of writing the notebook, as a file-size limit kills it.
  pid_t pid = fork();
  if (pid == 0) {
    // Soft and hard limits are both 10 bytes and the signal keeps its default action. Of the 1000
    // bytes only the first few can be written before the child is killed.
    rlimit small{10, 10};
    setrlimit(RLIMIT_FSIZE, &small);
    ui::WriteFileAtomically(s.NotebookPath(), std::string(1000, 'x'), nullptr);
    // Reached only if the write returned after all. _exit leaves without running the test
    // program's exit handlers a second time, and the parent's check of the signal then fails.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
  // Reads the folder afresh on each call, so the same helper serves before and after the start.
  auto names = [&] {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(s.folder.Path() / "data")) out.insert(e.path().filename());
    return out;
  };
  ASSERT_EQ(names().size(), 2u) << "the dead write's temporary is there";
  s.Start();
  // The notebook itself is missing from the set as well: the killed write never got as far as
  // putting its temporary file in place.
  EXPECT_EQ(names(), std::set<std::string>{"まちがえた熟語.txt.bak"});
}

TEST(MissedIdioms, AnInstalledGameKeepsTheNotebookBesideTheSavedGameInThePlayersDataFolder) {
  Notebook s(false);
  const std::filesystem::path home = s.folder.Path() / "home-share";
  s.fake.DataHome = home.string();
  // An empty file of this name in the program folder makes the game use the player's data folder.
  // It has to exist before the start, when the paths are settled.
  s.folder.Write("installed", "");
  s.Start();
  s.Answer(kIsseki, Verdict::Crash);
  s.Written();
  const std::string notebook = (home / "org.example.jukugorakka" / "data" / "まちがえた熟語.txt").string();
  EXPECT_EQ(s.F().Study.Notebook().Path(), notebook);
  EXPECT_TRUE(ui::FileExists(notebook));
  EXPECT_FALSE(ui::PathExists(s.NotebookPath())) << "nothing in the program folder";
}

// --- the menu item and the window ----------------------------------------------------

TEST(StudyItems, SitAfterTheHintItemAndAreEnabledExactlyWhenTheAddedQuestionsCommandIs) {
  Notebook s(false);
  TForm1& f = s.Open();
  // The items are compared as pointers, so the menu must hold these very objects in this order,
  // with none missing and none added.
  const std::vector<ui::MenuItem*> game = {&f.N3, &f.N4, &f.N5, &f.Save1, &f.H1, &f.MissedIdiomsItem,
                                           &f.ReviewItem, &f.ProgressItem, &f.DictionaryItem, &f.N1, &f.Exit1};
  EXPECT_EQ(f.G1.Items, game);
  EXPECT_EQ(f.MissedIdiomsItem.Caption, u"まちがえた熟語(&M)");
  EXPECT_EQ(f.ReviewItem.Caption, u"復習(&R)");
  EXPECT_EQ(f.ProgressItem.Caption, u"学習の記録(&L)");

  std::vector<std::pair<std::string, bool>> seen;
  // Checks the three study items against A1 at the moment of the call, then records the state. The
  // record is needed because items that wrongly stayed enabled together with A1 would still agree
  // with it.
  auto phase = [&](std::string what) {
    for (const ui::MenuItem* item : {&f.MissedIdiomsItem, &f.ReviewItem, &f.ProgressItem}) {
      EXPECT_EQ(item->Enabled, f.A1.Enabled) << what << ": " << item->Name;
    }
    EXPECT_FALSE(f.DictionaryItem.Enabled) << what << ": no dictionary pack in this folder";
    seen.emplace_back(std::move(what), f.MissedIdiomsItem.Enabled);
  };
  phase("title animation");
  while (f.TitleMode) f.Timer1.Tick();
  phase("title screen");
  // Scripting the question before the press fixes which one is drawn, so the phases below do not
  // depend on chance.
  s.ScriptQuestion(kIsseki, 3);
  s.Press(MouseButton::Left);
  phase("block falling");
  s.FallToTheEnd();
  phase("between questions");
  s.Press(MouseButton::Right);
  phase("pause");
  s.ScriptQuestion(kGaryou, 3);
  s.Press(MouseButton::Left);
  phase("next block falling");
  for (int t = 0; t < 180; ++t) f.Timer2.Tick();
  phase("stage end");
  s.Press(MouseButton::Middle);
  phase("stage-over display ended");
  // The items are off during the title animation, while a block falls and between questions, and
  // on wherever the game waits for the player.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"title animation", false}, {"title screen", true},      {"block falling", false},
      {"between questions", false}, {"pause", true},           {"next block falling", false},
      {"stage end", true},        {"stage-over display ended", true}};
  EXPECT_EQ(seen, expected);
}

TEST(MissedIdiomsWindow, ShowsTheNotebookAndItsButtonsChangeTheFile) {
  Notebook s;
  s.Answer(kIsseki, Verdict::Crash);
  s.Answer(kGaryou, Verdict::Crash);
  s.Answer(kIsshin, Verdict::Crash);
  // The menu item is enabled only while the game waits, so the test pauses before it opens the
  // window.
  s.Press(MouseButton::Right);
  TForm1& f = s.F();

  std::vector<std::u16string> lines;
  std::function<void(study::MissedIdiomsWindow&)> act;
  // The home folder is set to the parent of the program folder, so that the path shown can be
  // shortened to begin with ~/.
  s.fake.Home = s.folder.Path().parent_path().string();
  // The callback stays the same for both openings and checks the file line each time. What is done
  // in the window is exchanged through act.
  f.ShowMissedIdiomsWindow = [&](study::MissedIdiomsWindow& w) {
    EXPECT_EQ(w.FileLine(), u"ファイル：~/" + ui::Utf8ToUtf16Lossy(std::filesystem::relative(s.NotebookPath(), s.fake.Home).string()));
    act(w);
  };
  act = [&](study::MissedIdiomsWindow& w) {
    EXPECT_EQ(w.Entries(), (MissedIdiomList{s.Builtin(kIsshin), s.Builtin(kGaryou), s.Builtin(kIsseki)}));
    EXPECT_EQ(w.CountLine(), u"書きとめた熟語：3語");
    s.fake.Answers = {ModalResult::Yes};
    // Index 1 is the middle entry of the three, so the result also shows that its neighbours on
    // both sides keep their places.
    w.RememberedClick(1);
    EXPECT_EQ(w.Entries(), (MissedIdiomList{s.Builtin(kIsshin), s.Builtin(kIsseki)})) << "the list follows";
    EXPECT_EQ(w.CountLine(), u"書きとめた熟語：2語") << "and so does its count";
    w.RememberedClick(7);  // past the end: nothing
  };
  f.MissedIdiomsItem.Click();
  EXPECT_EQ(s.Notes(), (MissedIdiomList{s.Builtin(kIsshin), s.Builtin(kIsseki)}));

  // The boxes from the first opening are dropped, so that index 0 below is the first question
  // about clearing.
  s.fake.Boxes.clear();
  act = [&](study::MissedIdiomsWindow& w) {
    s.fake.Answers = {ModalResult::No};
    w.ClearClick();
    EXPECT_EQ(w.Entries().size(), 2u) << "no keeps them";
    s.fake.Answers = {ModalResult::Yes};
    w.ClearClick();
    EXPECT_TRUE(w.Entries().empty());
    EXPECT_EQ(w.CountLine(), u"書きとめた熟語：0語");
    EXPECT_EQ(w.EmptyLine(), u"まちがえた熟語はまだありません。\r\r"
                             u"落ちてきた豆腐がほかの豆腐にぶつかったとき、板から落ちたとき、\r"
                             u"順番のちがう位置に乗ったときに、その熟語がここに書きとめられます。")
        << "how idioms get there";
    // An empty list gives no reason to ask. A question here would make a third box and fail the
    // count of two below, one for no and one for yes.
    w.ClearClick();  // nothing left to ask about
  };
  f.MissedIdiomsItem.Click();
  ASSERT_EQ(s.fake.Boxes.size(), 2u);
  EXPECT_EQ(s.fake.Boxes[0].Text, u"まちがえた熟語2語をすべて消しますか？\r消した熟語は元に戻せません。");
  EXPECT_TRUE(s.fake.Boxes[0].IsQuestion);
  EXPECT_TRUE(s.fake.Boxes[0].NoIsDefault) << "Return keeps them";
  // Clearing has to reach the file and not just the window's list, which was already seen to be
  // empty.
  EXPECT_TRUE(s.Notes().empty());
  EXPECT_TRUE(ui::FileExists(s.NotebookPath())) << "an empty notebook, not a deleted file";
  EXPECT_FALSE(f.Timer1.Enabled() || f.Timer2.Enabled()) << "the pause goes on";
}

TEST(MissedIdiomsWindow, EveryWayToTakeIdiomsOutAsksFirstAndNoLeavesTheNotebookAndTheRecordAsTheyWere) {
  // DeleteNothingChosen is the Delete key pressed with no idiom selected, passed on as an empty
  // optional.
  enum class Act { Remembered, Delete, DeleteNothingChosen, Clear };
  struct Row {
    const char* what;
    Act act;
    ModalResult answer;
  };
  const Row rows[] = {
      {"覚えた, yes", Act::Remembered, ModalResult::Yes},
      {"覚えた, no", Act::Remembered, ModalResult::No},
      {"Delete on the chosen idiom, yes", Act::Delete, ModalResult::Yes},
      {"Delete on the chosen idiom, no", Act::Delete, ModalResult::No},
      {"Delete with nothing chosen", Act::DeleteNothingChosen, ModalResult::Yes},
      {"すべて消す, yes", Act::Clear, ModalResult::Yes},
      {"すべて消す, no", Act::Clear, ModalResult::No},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Notebook s;
    s.Answer(kIsseki, Verdict::Crash);
    s.Answer(kGaryou, Verdict::Crash);
    s.Answer(kIsshin, Verdict::Crash);
    s.Press(MouseButton::Right);
    const MissedIdiomList three = {s.Builtin(kIsshin), s.Builtin(kGaryou), s.Builtin(kIsseki)};
    const std::string recordPath = (s.folder.Path() / "data" / "学習記録.tsv").string();
    // The bytes of both files are taken before the window opens. A declined question must leave
    // them identical, which comparing parsed entries would not prove.
    const std::optional<std::string> notebook = s.Bytes();
    const std::optional<std::string> record = ui::ReadFileBytes(recordPath);
    ASSERT_TRUE(notebook && record);
    // The boxes of the play before are dropped, so a count of one below means one question from
    // the window.
    s.fake.Boxes.clear();

    bool changed = false;
    MissedIdiomList shown;
    s.F().ShowMissedIdiomsWindow = [&](study::MissedIdiomsWindow& w) {
      s.fake.Answers = {r.answer};
      switch (r.act) {
        case Act::Remembered: changed = w.RememberedClick(1); break;
        case Act::Delete: changed = w.DeleteKey(1); break;
        case Act::DeleteNothingChosen: changed = w.DeleteKey(std::nullopt); break;
        case Act::Clear: changed = w.ClearClick(); break;
      }
      shown = w.Entries();
    };
    s.F().MissedIdiomsItem.Click();

    if (r.act == Act::DeleteNothingChosen) {
      EXPECT_TRUE(s.fake.Boxes.empty()) << "nothing to ask about";
    } else {
      ASSERT_EQ(s.fake.Boxes.size(), 1u);
      // The question names the idiom at index 1, here 画竜点睛, or gives the number of idioms when all
      // are to go. Delete asks in the same words as 覚えた.
      EXPECT_EQ(s.fake.Boxes[0].Text, r.act == Act::Clear
                                          ? u"まちがえた熟語3語をすべて消しますか？\r消した熟語は元に戻せません。"
                                          : u"「" + three[1].Jukugo + u"」を覚えた熟語にして、まちがえた熟語から消しますか？");
      EXPECT_TRUE(s.fake.Boxes[0].IsQuestion);
      EXPECT_TRUE(s.fake.Boxes[0].NoIsDefault) << "Return keeps them";
    }
    // With nothing chosen a yes is scripted but never used, so that row has to end like a no.
    const bool yes = r.answer == ModalResult::Yes && r.act != Act::DeleteNothingChosen;
    EXPECT_EQ(changed, yes);
    if (!yes) {
      EXPECT_EQ(shown, three) << "the list as it was";
      EXPECT_EQ(s.Bytes(), notebook) << "the notebook untouched";
      EXPECT_EQ(ui::ReadFileBytes(recordPath), record) << "no learned mark";
    } else {
      // Of the three entries 0, 1 and 2, taking out the middle one leaves 0 and 2 in their order;
      // clearing leaves none.
      const MissedIdiomList left = r.act == Act::Clear ? MissedIdiomList{} : MissedIdiomList{three[0], three[2]};
      EXPECT_EQ(shown, left);
      EXPECT_EQ(s.Notes(), left);
    }
  }
}

}  // namespace

// The progress record and its day log as files: written, read back as the same entries,
// a player's edits and lines kept, what a spreadsheet saves read, a file that cannot be
// read left as it is; and the learning window naming the lines it cannot read.
#include "study/progress_record.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "study/progress_window.h"
#include "support/program_folder.h"
#include "ui/file_io.h"
#include "ui/utf8.h"

namespace {

using study::Answer;
using study::Day;
using study::DayCount;
using study::Progress;
using namespace std::chrono;

// Expected dates follow from this day. A wrong answer puts an idiom on step 1, due the same day
// (12-17), and a right answer from step 1 moves it to step 2, due the day after (12-18).
constexpr Day kDay = year{2026} / 12 / 17;
// The game's own order of columns. A row "2 1 1 1 2" after idiom and reading means asked 2, right
// 1, wrong 1, one right in a row, step 2; then come the due date, which may be empty, and the last
// day.
constexpr std::string_view kHeader = "熟語\t読み\t出題\t正解\tまちがい\t連続正解\t段階\t次の復習\t最後\n";

// The folder is declared before the record because the constructor builds both paths from it, and
// members are constructed in order of declaration. Neither file exists until a test writes it or a
// Change creates it.
struct RecordFiles {
  testing_support::ProgramFolder folder;
  study::ProgressRecord record;
  RecordFiles() { record.SetPaths(Path(), DayLogPath()); }
  std::string Path() const { return (folder.Path() / "学習記録.tsv").string(); }
  std::string DayLogPath() const { return (folder.Path() / "日ごとの記録.tsv").string(); }
  // "(none)" stands in for a file that cannot be read, so a comparison fails with a visible text
  // instead of touching an empty optional.
  std::string Bytes() const { return ui::ReadFileBytes(Path()).value_or("(none)"); }
  // An answer is merely held here; it reaches the files when a test calls Change. That lets a test
  // queue several answers, or break a file between holding and writing.
  void Judge(std::u16string jukugo, Answer a, Day day = kDay, std::u16string yomi = u"よみ") {
    record.Hold({std::move(jukugo), std::move(yomi), a, day});
  }
};

// Four answers over two days go in with one Change. The idiom missed on 12-17 is at step 1, and
// its right answer on 12-18 takes it to step 2, due 12-19. An idiom right on its first asking
// stays at step 0 with no due date.
TEST(ProgressRecord, VerdictsAreWrittenAsASpreadsheetReadsThemAndReadBackAsTheSameEntries) {
  RecordFiles f;
  f.Judge(u"一石二鳥", Answer::Wrong, kDay, u"いっせきにちょう");
  f.Judge(u"画竜点睛", Answer::Right, kDay, u"がりょうてんせい");
  f.Judge(u"一石二鳥", Answer::Right, kDay + days{1}, u"いっせきにちょう");
  // A reading with a tab or a line break would cut its line apart.
  f.Judge(u"一心不乱", Answer::Wrong, kDay + days{1}, u"いっしん\tふ\r\nらん");
  std::vector<std::u16string> retired;
  ASSERT_TRUE(f.record.Change(&retired));
  // 画竜点睛 ends at step 0 after a right answer, yet is not reported: it was never in review, so
  // there was nothing to retire it from.
  EXPECT_TRUE(retired.empty());
  // Rows stand in the order the idioms were first judged. In the last reading the tab becomes one
  // blank and the CR and LF one blank each, hence two blanks before らん.
  EXPECT_EQ(f.Bytes(), std::string(kHeader) +
                           "一石二鳥\tいっせきにちょう\t2\t1\t1\t1\t2\t2026-12-19\t2026-12-18\n"
                           "画竜点睛\tがりょうてんせい\t1\t1\t0\t1\t0\t\t2026-12-17\n"
                           "一心不乱\tいっしん ふ  らん\t1\t0\t1\t0\t1\t2026-12-18\t2026-12-18\n");
  // The right count comes before the wrong one. The two answers for 一石二鳥 fall on different days,
  // so each day ends with one right and one wrong.
  EXPECT_EQ(ui::ReadFileBytes(f.DayLogPath()), "日付\t正解\tまちがい\n2026-12-17\t1\t1\n2026-12-18\t1\t1\n");

  const study::ProgressRecord::View v = f.record.Read();
  ASSERT_EQ(v.Entries.size(), 3u);
  EXPECT_EQ(v.Entries[2].Yomi, u"いっしん ふ  らん");
  EXPECT_EQ(study::ProgressTable::Parse(f.Bytes()).Text(), f.Bytes()) << "what is written reads back as written";
  EXPECT_EQ(v.Days, (std::vector<DayCount>{{kDay, 1, 1}, {kDay + days{1}, 1, 1}}));
}

TEST(ProgressRecord, APlayersEditsAndLinesOfTheirOwnAreKeptAndABadLineIsNamedOnce) {
  RecordFiles f;
  f.folder.Write("学習記録.tsv",
                 std::string(kHeader) +
                     "一石二鳥\t自分の読み\t2\t1\t1\t0\t1\t2026-12-20\t2026-12-10\tメモ：先生に聞く\n"  // an edit and a column of their own
                     "\n"
                     "これは行ではない\n"                                                      // no columns
                     "温故知新\tおんこちしん\t1\t1\t0\t1\t9\t2026-12-20\t2026-12-10\n"          // step beyond the last
                     "画竜点睛\tがりょうてんせい\t-1\t0\t0\t0\t0\t\t\n"                          // a negative count
                     "一石二鳥\tふたつめ\t1\t1\t0\t1\t0\t\t\n");                                // the idiom once more
  testing::internal::CaptureStderr();
  f.Judge(u"一石二鳥", Answer::Right, kDay, u"いっせきにちょう");
  f.Judge(u"一心不乱", Answer::Wrong);
  ASSERT_TRUE(f.record.Change(nullptr));
  // This second round reads the bad lines again without naming them again. It also takes 一心不乱 from
  // step 1 to step 2 on the same day, giving asked 2, right 1, wrong 1.
  f.Judge(u"一心不乱", Answer::Right);
  ASSERT_TRUE(f.record.Change(nullptr));
  const std::string told = testing::internal::GetCapturedStderr();

  // The player's reading wins over the one held with the answer, and their extra column survives.
  // Step 9 is brought down to 5 and written so, while the negative count and the repeated idiom
  // stay byte for byte; the first 一石二鳥 row takes the answer.
  EXPECT_EQ(f.Bytes(), std::string(kHeader) +
                           "一石二鳥\t自分の読み\t3\t2\t1\t1\t2\t2026-12-18\t2026-12-17\tメモ：先生に聞く\n"
                           "\n"
                           "これは行ではない\n"
                           "温故知新\tおんこちしん\t1\t1\t0\t1\t5\t2026-12-20\t2026-12-10\n"
                           "画竜点睛\tがりょうてんせい\t-1\t0\t0\t0\t0\t\t\n"
                           "一石二鳥\tふたつめ\t1\t1\t0\t1\t0\t\t\n"
                           "一心不乱\tよみ\t2\t1\t1\t1\t2\t2026-12-18\t2026-12-17\n");
  for (const char* line : {"line 4 ", "line 6 ", "line 7 "}) {
    const std::size_t at = told.find(line);
    EXPECT_NE(at, std::string::npos) << line << " is named: " << told;
    EXPECT_EQ(told.find(line, at + 1), std::string::npos) << line << " is named once: " << told;
  }
  EXPECT_EQ(told.find("line 3 "), std::string::npos) << "an empty line is no trouble";
}

TEST(ProgressRecord, WhatAnEditorOrASpreadsheetSavesIsRead) {
  const std::u16string text = u"熟語\t読み\t出題\t正解\tまちがい\t連続正解\t段階\t次の復習\t最後\r\n"
                              u"一石二鳥\tいっせきにちょう\t1\t0\t1\t0\t1\t2026-12-17\t2026-12-17\r\n";
  // Little-endian UTF-16: the mark FF FE, then the low byte of each unit before the high one. 熟
  // (U+719F) becomes 9F 71.
  std::string utf16 = "\xFF\xFE";
  for (char16_t c : text) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8);
  }
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-8 with a mark and CRLF", "\xEF\xBB\xBF" + ui::Utf16ToUtf8(text)},
      {"UTF-16 with a mark (a spreadsheet's Unicode text)", utf16},
      {"without the line of column names",
       "一石二鳥\tいっせきにちょう\t1\t0\t1\t0\t1\t2026-12-17\t2026-12-17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordFiles f;
    f.folder.Write("学習記録.tsv", c.bytes);
    const auto v = f.record.Read();
    ASSERT_EQ(v.Entries.size(), 1u);
    EXPECT_EQ(v.Entries[0].Yomi, u"いっせきにちょう");
    EXPECT_EQ(v.Entries[0].Due, kDay);
    f.Judge(u"一石二鳥", Answer::Right);
    ASSERT_TRUE(f.record.Change(nullptr));
    // One expected text serves all three cases: the mark and the CRs are gone, a missing line of
    // column names is added, and the last row gains its line break.
    EXPECT_EQ(f.Bytes(), std::string(kHeader) + "一石二鳥\tいっせきにちょう\t2\t1\t1\t1\t2\t2026-12-18\t2026-12-17\n")
        << "written back as UTF-8 with LF";
  }
}

TEST(ProgressRecord, AFileThatCannotBeReadIsNeverOverwrittenAndWhatWaitsGoesInOnceItCanBe) {
  {
    // A NUL hides what follows it: a rewrite would lose that line.
    RecordFiles nul;
    // The NUL is appended as a char because a literal converted to std::string would end at it.
    // The first row is well formed, yet its answer must not be written either: the file is refused
    // as a whole.
    const std::string bytes = std::string(kHeader) + "一石二鳥\tよみ\t1\t0\t1\t0\t1\t2026-12-17\t2026-12-17\n" +
                              "画竜" + '\0' + "点睛\tよみ\n";
    nul.folder.Write("学習記録.tsv", bytes);
    nul.Judge(u"一石二鳥", Answer::Right);
    EXPECT_FALSE(nul.record.Change(nullptr));
    EXPECT_EQ(nul.Bytes(), bytes);
    EXPECT_FALSE(nul.record.Read().Readable);
  }
  RecordFiles f;
  // A folder cannot be read as a file even by root, whereas permission bits would not stop root,
  // so this failure holds whoever runs the test.
  std::filesystem::create_directories(f.Path());  // a folder by the record's name
  f.Judge(u"一石二鳥", Answer::Wrong);
  EXPECT_FALSE(f.record.Change(nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(f.Path()));
  EXPECT_FALSE(f.record.Read().Readable);
  // Take empties the list, so the later Take shows only what was added since. The failed Change
  // and the failed Read above leave a single entry between them.
  auto troubles = f.record.Troubles.Take();
  ASSERT_EQ(troubles.size(), 1u);
  EXPECT_EQ(troubles[0].What, study::FileTrouble::Kind::LeftAlone);
  EXPECT_EQ(troubles[0].Path, f.Path());

  f.Judge(u"画竜点睛", Answer::Wrong);
  EXPECT_FALSE(f.record.Change(nullptr));
  EXPECT_TRUE(f.record.Troubles.Take().empty()) << "told once";
  EXPECT_EQ(f.record.HeldCount(), 2u);

  // remove deletes a folder only if it is empty, which holds because nothing was put inside it.
  // With no file in the way, the next Change starts a new record and both held answers go in, in
  // the order they were given.
  std::filesystem::remove(f.Path());
  ASSERT_TRUE(f.record.Change(nullptr));
  const auto v = f.record.Read();
  ASSERT_EQ(v.Entries.size(), 2u);
  EXPECT_EQ(v.Entries[0].Jukugo, u"一石二鳥");
  EXPECT_EQ(v.Days, (std::vector<DayCount>{{kDay, 0, 2}}));
}

// The two files fail separately: the record can take an answer while the day log cannot. The
// answer then stays held for the day log alone, and the retry must not add it to the record again,
// or Asked would be 2.
TEST(ProgressRecord, ADayLogThatFailsAfterItsRecordIsWrittenTakesItsAnswersLaterAndOnlyOnce) {
  RecordFiles f;
  std::filesystem::create_directories(f.DayLogPath());
  f.Judge(u"一石二鳥", Answer::Wrong);
  // Change reports success only when nothing is left waiting, so it is false here although the
  // record already has the answer.
  EXPECT_FALSE(f.record.Change(nullptr));
  EXPECT_EQ(f.record.HeldCount(), 1u) << "the answer still waits for the day log";
  std::filesystem::remove(f.DayLogPath());
  ASSERT_TRUE(f.record.Change(nullptr));
  EXPECT_EQ(f.record.HeldCount(), 0u);
  const auto v = f.record.Read();
  ASSERT_EQ(v.Entries.size(), 1u);
  EXPECT_EQ(v.Entries[0].Asked, 1) << "counted once in the record";
  EXPECT_EQ(v.Days, (std::vector<DayCount>{{kDay, 0, 1}}));
}

// The first two idioms start on step 5, the last, where a right answer ends the review and sets
// step 0. What counts for the list of retired idioms is the state after all held answers, not each
// passing state.
TEST(ProgressRecord, VerdictsThatWaitedGoInInTheirOrderAndOnlyTheLearnedAtTheEndAreNamed) {
  RecordFiles f;
  f.folder.Write("学習記録.tsv", std::string(kHeader) + "一石二鳥\tよみ\t9\t5\t4\t4\t5\t2026-12-17\t2026-12-01\n" +
                                     "画竜点睛\tよみ\t9\t5\t4\t4\t5\t2026-12-17\t2026-12-01\n" +
                                     "一心不乱\tよみ\t2\t1\t1\t1\t2\t2026-12-20\t2026-12-17\n");
  f.Judge(u"一石二鳥", Answer::Right);  // learned ...
  f.Judge(u"一石二鳥", Answer::Wrong);  // ... and missed again
  f.Judge(u"画竜点睛", Answer::Right);  // learned
  f.Judge(u"一心不乱", Answer::Wrong);
  // Held in the same queue as the answers, so it acts after the miss: step 2 falls to 1, then to
  // 0, while the miss still raises Wrong from 1 to 2. An idiom retired this way is not put in the
  // list.
  f.record.HoldRetire(u"一心不乱");     // 覚えた after the miss
  std::vector<std::u16string> retired;
  ASSERT_TRUE(f.record.Change(&retired));
  // 一石二鳥 went from 5 to 0 and back to 1, so it is left out; 画竜点睛 went from 5 to 0 and stayed
  // there.
  EXPECT_EQ(retired, std::vector<std::u16string>{u"画竜点睛"});
  const auto v = f.record.Read();
  EXPECT_EQ(v.Entries[0].Step, 1);
  EXPECT_EQ(v.Entries[1].Step, 0);
  EXPECT_EQ(v.Entries[2].Step, 0);
  EXPECT_EQ(v.Entries[2].Wrong, 2);
}

TEST(ProgressRecord, ARecordOfTenThousandIdiomsKeepsEveryLineButTheOneJudged) {
  RecordFiles f;
  std::string bytes(kHeader);
  std::vector<std::u16string> idioms;
  for (int k = 0; k < 10000; ++k) {
    // The first two characters encode k as k / 100 and k % 100, giving 10000 distinct idioms,
    // since a repeated idiom would be kept as an unreadable line. For k = 5000 they are U+4E32 and
    // U+4E00.
    std::u16string j = {static_cast<char16_t>(0x4E00 + k / 100), static_cast<char16_t>(0x4E00 + k % 100), u'一', u'二'};
    bytes += ui::Utf16ToUtf8(j) + "\tよみ\t3\t2\t1\t0\t1\t2026-12-1" + std::to_string(k % 10) + "\t2026-12-01\n";
    idioms.push_back(std::move(j));
  }
  f.folder.Write("学習記録.tsv", bytes);
  f.Judge(idioms[5000], Answer::Right);
  ASSERT_TRUE(f.record.Change(nullptr));
  const std::string after = f.Bytes();
  // Sizes must match because the judged row changes without changing width: 3 2 1 0 1 becomes 4 3
  // 1 1 2, and dates are ten characters long. The bytes can therefore be compared position by
  // position.
  ASSERT_EQ(after.size(), bytes.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < after.size(); ++i) differ += after[i] != bytes[i];
  EXPECT_GT(differ, 0u);
  const auto v = f.record.Read();
  ASSERT_EQ(v.Entries.size(), 10000u);
  EXPECT_EQ(v.Entries[5000].Step, 2);
  EXPECT_EQ(v.Entries[5000].Asked, 4);
  EXPECT_EQ(v.Entries[4999].Asked, 3);
  EXPECT_EQ(v.Entries[9999].Jukugo, idioms[9999]);
}

// At the second Change the two held answers need different things: the first goes to the day log
// alone, the second to both files. Treating them alike would count one of them twice or lose it
// from a file.
TEST(ProgressRecord, ADayLogRetriedWithASecondAnswerWaitingCountsEachAnswerOnce) {
  RecordFiles f;
  std::filesystem::create_directories(f.DayLogPath());
  f.Judge(u"一石二鳥", Answer::Wrong);
  EXPECT_FALSE(f.record.Change(nullptr));  // the record takes it, the day log cannot
  std::filesystem::remove(f.DayLogPath());
  f.Judge(u"画竜点睛", Answer::Right);       // waits with it
  ASSERT_TRUE(f.record.Change(nullptr));
  const auto v = f.record.Read();
  EXPECT_EQ(v.Days, (std::vector<DayCount>{{kDay, 1, 1}})) << "each answer once in the day log";
  ASSERT_EQ(v.Entries.size(), 2u);
  EXPECT_EQ(v.Entries[0].Asked, 1);
  EXPECT_EQ(v.Entries[1].Asked, 1);
}

TEST(ProgressRecord, APlayersEditThatKeepsTheSizeAndTheTimeOfChangeIsReadBeforeTheNextReviewPick) {
  RecordFiles f;
  const std::string due = std::string(kHeader) + "一石二鳥\tよみ\t1\t0\t1\t0\t1\t2026-12-17\t2026-12-17\n";
  f.folder.Write("学習記録.tsv", due);
  f.Judge(u"画竜点睛", Answer::Right);
  ASSERT_TRUE(f.record.Change(nullptr));  // the record as this game wrote it is known
  // 画竜点睛 was right on its first asking and has step 0, so 一石二鳥 is the one idiom in review.
  ASSERT_EQ(f.record.InReview()->size(), 1u);
  struct stat before {};
  ASSERT_EQ(stat(f.Path().c_str(), &before), 0);

  // The player moves the review to another day: the same number of bytes, written in
  // place, and the time of change put back as a copy tool would. The edit comes after the
  // file system's clock has ticked, as any edit by hand does.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string edited = f.Bytes();
  // The tabs on both sides pick out the due column: the last day ends in a line break and cannot
  // match. The pattern is 12 bytes, a ten-character date and two tabs, and its replacement has the
  // same length.
  const std::size_t at = edited.find("\t2026-12-17\t");
  ASSERT_NE(at, std::string::npos);
  edited.replace(at, 12, "\t2027-01-09\t");
  ASSERT_EQ(edited.size(), static_cast<std::size_t>(before.st_size));
  {
    // Opened without O_TRUNC and written at offset 0, the file stays the same file on disk with
    // the same size, unlike a save that puts a new file in its place.
    const int fd = open(f.Path().c_str(), O_WRONLY);
    ASSERT_EQ(pwrite(fd, edited.data(), edited.size(), 0), static_cast<ssize_t>(edited.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
  }
  const auto rows = f.record.InReview();
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].Due, Day{year{2027} / 1 / 9}) << "the edit is read though the size and the time of change are the same";
}

// Reading is lenient, writing is not: whatever form a number or date came in, the row goes back
// with plain whole numbers and hyphenated two-digit dates.
TEST(ProgressRecord, ASpreadsheetsFormsAreReadAndTheNextAnswerUpdatesTheirRowInTheGamesForms) {
  // One idiom in review (step 1, overdue since 12/1) and one day, each case in one form
  // a spreadsheet saves; a right answer on 12/17 then moves the idiom on and counts the day.
  struct Case {
    const char* what;
    std::string record;  // its line after the game's line of column names
    std::string days;    // the day log's, likewise
    std::u16string yomi = u"いっせきにちょう";
    // Kept apart from yomi because a reading that holds a tab or a quote has to be written back in
    // quotes with inner quotes doubled; a plain reading loses the quotes it came with.
    std::string yomiWritten = "いっせきにちょう";
  } cases[] = {
      {"dates with slashes, month and day in one digit",
       "一石二鳥\tいっせきにちょう\t3\t1\t2\t0\t1\t2026/12/1\t2026/11/9", "2026/12/17\t3\t2"},
      {"dates with hyphens in one digit", "一石二鳥\tいっせきにちょう\t3\t1\t2\t0\t1\t2026-12-1\t2026-11-9",
       "2026-12-17\t3\t2"},
      {"dates with slashes in two digits", "一石二鳥\tいっせきにちょう\t3\t1\t2\t0\t1\t2026/12/01\t2026/11/09",
       "2026/12/17\t3\t2"},
      {"every field in double quotes",
       "\"一石二鳥\"\t\"いっせきにちょう\"\t\"3\"\t\"1\"\t\"2\"\t\"0\"\t\"1\"\t\"2026-12-01\"\t\"2026-11-09\"",
       "\"2026-12-17\"\t\"3\"\t\"2\""},
      {"numbers with blanks around them", "一石二鳥\tいっせきにちょう\t 3\t1 \t 2 \t0\t  1\t2026-12-01\t2026-11-09",
       "2026-12-17\t 3\t2 "},
      {"whole numbers with .0 and .00", "一石二鳥\tいっせきにちょう\t3.0\t1.00\t2.0\t0.0\t1.0\t2026-12-01\t2026-11-09",
       "2026-12-17\t3.0\t2.00"},
      {"a reading in quotes holding a tab and a quote written twice",
       "一石二鳥\t\"いっせき\"\"に\tちょう\"\t3\t1\t2\t0\t1\t2026-12-01\t2026-11-09", "2026-12-17\t3\t2",
       u"いっせき\"に\tちょう", "\"いっせき\"\"に\tちょう\""},
      {"all of them at once with CRLF",
       "\"一石二鳥\"\tいっせきにちょう\t3.0\t 1\t\"2\"\t0\t1\t\"2026/12/1\"\t 2026/11/9 \r",
       "\"2026/12/17\"\t 3.0\t2\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordFiles f;
    f.folder.Write("学習記録.tsv", std::string(kHeader) + c.record + "\n");
    f.folder.Write("日ごとの記録.tsv", "日付\t正解\tまちがい\n" + c.days + "\n");
    // Apart from the reading, the cases spell the same values: asked 3, right 1, wrong 2, none in
    // a row, step 1, then the due and last days.
    const Progress read{u"一石二鳥", c.yomi, 3, 1, 2, 0, 1, Day{year{2026} / 12 / 1}, Day{year{2026} / 11 / 9}};
    const auto v = f.record.Read();
    EXPECT_EQ(v.Entries, std::vector<Progress>{read});
    EXPECT_EQ(v.Days, (std::vector<DayCount>{{kDay, 3, 2}}));
    EXPECT_TRUE(v.KeptLines.empty() && v.KeptDayLines.empty());
    EXPECT_EQ(f.record.InReview()->size(), 1u) << "the idiom stays in review";

    f.Judge(u"一石二鳥", Answer::Right);
    ASSERT_TRUE(f.record.Change(nullptr));
    // The right answer turns 3 1 2 0 1 into 4 2 2 1 2, due on 12-18. A row that was not recognised
    // would show up here as a second row for the same idiom.
    EXPECT_EQ(f.Bytes(), std::string(kHeader) + "一石二鳥\t" + c.yomiWritten + "\t4\t2\t2\t1\t2\t2026-12-18\t2026-12-17\n")
        << "that row takes the answer, in the game's forms";
    EXPECT_EQ(ui::ReadFileBytes(f.DayLogPath()), "日付\t正解\tまちがい\n2026-12-17\t4\t2\n");
    EXPECT_EQ(f.record.Read().Entries.size(), 1u);
  }
}

// Fields are found by the names in the first line, not by position. The player's メモ column sits
// among the game's, and the second row runs one field past the ten names; both must survive the
// rewrite.
TEST(ProgressRecord, ColumnsInThePlayersOrderAndColumnsOfTheirOwnAreReadAndWrittenBackInPlace) {
  RecordFiles f;
  f.folder.Write("学習記録.tsv",
                 "熟語\tメモ\t次の復習\t段階\t読み\t出題\t正解\tまちがい\t連続正解\t最後\n"
                 "一石二鳥\t先生に聞く\t2026/12/1\t1\tいっせきにちょう\t3\t1\t2\t0\t2026/11/9\n"
                 "画竜点睛\t\"タブ\tつき\"\t\t0\tがりょうてんせい\t1\t1\t0\t1\t2026/12/10\tはみ出し\n");
  f.folder.Write("日ごとの記録.tsv", "まちがい\t日付\t正解\n1\t2026/12/16\t4\n");
  auto v = f.record.Read();
  EXPECT_EQ(v.Entries, (std::vector<Progress>{
                           {u"一石二鳥", u"いっせきにちょう", 3, 1, 2, 0, 1, Day{year{2026} / 12 / 1}, Day{year{2026} / 11 / 9}},
                           {u"画竜点睛", u"がりょうてんせい", 1, 1, 0, 1, 0, std::nullopt, Day{year{2026} / 12 / 10}},
                       }));
  EXPECT_EQ(v.Days, (std::vector<DayCount>{{kDay - days{1}, 4, 1}}));
  EXPECT_TRUE(v.KeptLines.empty() && v.KeptDayLines.empty()) << "the line of names is no line kept";

  f.Judge(u"一石二鳥", Answer::Right);
  f.Judge(u"温故知新", Answer::Wrong, kDay, u"おんこちしん");
  ASSERT_TRUE(f.record.Change(nullptr));
  // Rows nobody answered are also put in the game's forms, so 2026/12/10 becomes 2026-12-10. The
  // new row follows the player's order and leaves its field under メモ empty.
  const std::string written =
      "熟語\tメモ\t次の復習\t段階\t読み\t出題\t正解\tまちがい\t連続正解\t最後\n"
      "一石二鳥\t先生に聞く\t2026-12-18\t2\tいっせきにちょう\t4\t2\t2\t1\t2026-12-17\n"
      "画竜点睛\t\"タブ\tつき\"\t\t0\tがりょうてんせい\t1\t1\t0\t1\t2026-12-10\tはみ出し\n"
      "温故知新\t\t2026-12-17\t1\tおんこちしん\t1\t0\t1\t0\t2026-12-17\n";
  EXPECT_EQ(f.Bytes(), written);
  // With the wrong count first, the added line reads one wrong, the day, one right.
  EXPECT_EQ(ui::ReadFileBytes(f.DayLogPath()), "まちがい\t日付\t正解\n1\t2026-12-16\t4\n1\t2026-12-17\t1\n");
  EXPECT_EQ(study::ProgressTable::Parse(written).Text(), written) << "what is written reads back as written";
  EXPECT_EQ(f.record.Read().Entries.size(), 3u);
}

// The idiom can still be recognised in each of these lines though the rest cannot be read. A new
// row for it would be a duplicate beside the player's own line once that is mended, so the answer
// waits instead.
TEST(ProgressRecord, AnAnswerForAnIdiomWhoseLineCannotBeReadWaitsHeldAndNeverStartsASecondRow) {
  struct Case {
    const char* what;
    std::string line;
  } cases[] = {
      {"a fraction", "一石二鳥\tよみ\t3.5\t1\t2\t0\t1\t2026-12-01\t2026-11-09"},
      {"a date that does not exist", "一石二鳥\tよみ\t3\t1\t2\t0\t1\t2026/2/30\t2026-11-09"},
      {"a date of two separators", "一石二鳥\tよみ\t3\t1\t2\t0\t1\t2026/12-1\t2026-11-09"},
      {"a date with the year last", "一石二鳥\tよみ\t3\t1\t2\t0\t1\t12/1/2026\t2026-11-09"},
      {"a quote left open: a field going on into the next line", "一石二鳥\t\"よみ\t3\t1\t2\t0\t1\t2026-12-01\t2026-11-09"},
      {"text after a closing quote", "一石二鳥\t\"よ\"み\t3\t1\t2\t0\t1\t2026-12-01\t2026-11-09"},
      {"the idiom's own quote left open", "\"一石二鳥\tよみ\t3\t1\t2\t0\t1\t2026-12-01\t2026-11-09"},
      {"too few columns", "一石二鳥\tよみ\t3\t1\t2"},
  };
  const std::string mended = "一石二鳥\tよみ\t3\t1\t2\t0\t1\t2026-12-01\t2026-11-09\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordFiles f;
    const std::string other = "画竜点睛\tよみ\t1\t1\t0\t1\t0\t\t2026-12-10\n";
    f.folder.Write("学習記録.tsv", std::string(kHeader) + c.line + "\n" + other);
    testing::internal::CaptureStderr();
    f.Judge(u"一石二鳥", Answer::Right);
    f.Judge(u"画竜点睛", Answer::Wrong);
    EXPECT_FALSE(f.record.Change(nullptr)) << "something still waits";
    // One waiting answer does not hold up the others: 画竜点睛 goes from step 0 to step 1, due the
    // same day.
    EXPECT_EQ(f.Bytes(), std::string(kHeader) + c.line + "\n" + "画竜点睛\tよみ\t2\t1\t1\t0\t1\t2026-12-17\t2026-12-17\n")
        << "the line kept as it stands, the other idiom's answer written";
    EXPECT_EQ(f.record.HeldCount(), 1u);
    EXPECT_NE(f.record.RecordFailure().find("「一石二鳥」"), std::string::npos) << f.record.RecordFailure();
    EXPECT_EQ(f.record.Read().KeptLines, std::vector<int>{2});
    // The day log takes the held answer now, though the record has not. From here on that answer
    // is owed to the record alone.
    EXPECT_EQ(ui::ReadFileBytes(f.DayLogPath()), "日付\t正解\tまちがい\n2026-12-17\t1\t1\n") << "both answers counted";

    // A change while the line stays as it is, its day log failing: the answer held for the
    // record and the one held for the day log are two.
    std::filesystem::remove(f.DayLogPath());
    std::filesystem::create_directories(f.DayLogPath());
    f.Judge(u"画竜点睛", Answer::Right);
    EXPECT_FALSE(f.record.Change(nullptr));
    // One is 一石二鳥, waiting for its line in the record; the other is 画竜点睛, already in the record
    // and waiting for the day log.
    EXPECT_EQ(f.record.HeldCount(), 2u);
    std::filesystem::remove(f.DayLogPath());
    // Puts back the log as it stood before the failure, so the counts below can be traced from one
    // right and one wrong.
    f.folder.Write("日ごとの記録.tsv", "日付\t正解\tまちがい\n2026-12-17\t1\t1\n");

    // The player mends the line: the held answer goes into it, and no day counts it twice.
    f.folder.Write("学習記録.tsv", std::string(kHeader) + mended + other);
    EXPECT_TRUE(f.record.Change(nullptr));
    EXPECT_EQ(f.record.HeldCount(), 0u);
    EXPECT_EQ(f.Bytes(), std::string(kHeader) + "一石二鳥\tよみ\t4\t2\t2\t1\t2\t2026-12-18\t2026-12-17\n" + other);
    // Right goes from 1 to 2 through the answer for 画竜点睛 that the log had missed. The one for 一石二鳥
    // was counted earlier and adds nothing.
    EXPECT_EQ(ui::ReadFileBytes(f.DayLogPath()), "日付\t正解\tまちがい\n2026-12-17\t2\t1\n");
    testing::internal::GetCapturedStderr();
  }
}

TEST(ProgressWindow, NamesEachFileWithLinesItCannotReadAndTheirNumbers) {
  const std::string good = "一石二鳥\tよみ\t1\t0\t1\t0\t1\t2026-12-17\t2026-12-17\n";
  const std::string bad = "これは行ではない\n";
  std::string many(kHeader);
  for (int k = 0; k < 12; ++k) many += bad;
  struct Case {
    const char* what;
    std::string record;
    std::string days;
    std::u16string unread;
    bool empty;
  } cases[] = {
      {"every line read", std::string(kHeader) + good, "日付\t正解\tまちがい\n2026-12-17\t0\t1\n", u"", false},
      {"lines of both files", std::string(kHeader) + good + bad + "\n" + bad, "日付\t正解\tまちがい\n" + bad,
       u"「学習記録.tsv」の3、5行目は読み込めないため、そのまま残しています。\r"
       u"「日ごとの記録.tsv」の2行目は読み込めないため、そのまま残しています。",
       false},
      {"a line of names without 段階, and rows without it",
       "熟語\t読み\t出題\t正解\tまちがい\t連続正解\t次の復習\t最後\n一石二鳥\tよみ\t1\t0\t1\t0\t2026-12-17\t2026-12-17\n", "",
       u"「学習記録.tsv」の1、2行目は読み込めないため、そのまま残しています。", true},
      {"more lines than are named", many, "",
       u"「学習記録.tsv」の2、3、4、5、6、7、8、9、10、11行目ほか2行は読み込めないため、そのまま残しています。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::ProgramFolder folder;
    folder.Write("学習記録.tsv", c.record);
    // An empty text means the day log is not created at all; a missing file must add no sentence
    // to the message.
    if (!c.days.empty()) folder.Write("日ごとの記録.tsv", c.days);
    study::Study s;
    s.SetPaths({(folder.Path() / "まちがえた熟語.txt").string(), (folder.Path() / "学習記録.tsv").string(),
                (folder.Path() / "日ごとの記録.tsv").string(), {}, {}});
    testing::internal::CaptureStderr();
    const study::ProgressWindow w(s, kDay);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(w.UnreadLines(), c.unread);
    EXPECT_EQ(w.Empty(), c.empty);
    if (c.empty) {
      // A record whose rows are all unreadable has nothing to list, but the player must be told
      // that rows exist, or they could take their progress for lost.
      EXPECT_NE(w.EmptyLine().find(u"読み込める行がない"), std::u16string_view::npos) << "not a record never begun";
    }
  }
}

}  // namespace

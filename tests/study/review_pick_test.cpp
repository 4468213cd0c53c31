// The review question comes from the progress record as it stands: after the game's own
// change, after the file was changed by someone else, and with verdicts that still wait to
// be written. (The record's rows in review are kept between questions; these are the ways
// the kept rows could fall behind the file.)
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "study/study.h"
#include "support/child_process.h"
#include "support/program_folder.h"
#include "ui/file_io.h"

namespace {

const study::Day kToday = std::chrono::year{2026} / 12 / 17;

struct Review {
  testing_support::ProgramFolder folder;
  study::Study study;
  std::string record = (folder.Path() / "data" / "学習記録.tsv").string();

  Review() {
    const std::string data = (folder.Path() / "data").string();
    study.SetPaths({data + "/まちがえた熟語.txt", record, data + "/日ごとの記録.tsv", data + "/.lock", {}});
  }
  // A record of missed idioms, each at the first step: (idiom, days overdue).
  static std::string RecordText(const std::vector<std::pair<std::u16string, int>>& rows) {
    study::ProgressTable table;
    for (const auto& [jukugo, overdue] : rows) {
      study::Progress p;
      p.Jukugo = jukugo;
      p.Yomi = u"よみ";
      p.Asked = p.Wrong = 1;
      p.Step = study::kFirstStep;
      p.Due = p.Last = kToday - std::chrono::days{overdue};
      table.Add(p);
    }
    return table.Text();
  }
  void Replace(const std::vector<std::pair<std::u16string, int>>& rows) {
    ASSERT_TRUE(ui::WriteFileAtomically(record, RecordText(rows), nullptr));
  }
  std::optional<std::u16string> Pick() {
    const auto q = study.PickReview(
        kToday, [](std::u16string_view j) { return study::ReviewQuestion{std::u16string(j), u"意味", u"よみ"}; },
        [](int) { return 0; });
    if (!q) return std::nullopt;
    return q->Question.Jukugo;
  }
  void Judged(const std::u16string& jukugo, study::Answer a) { study.Judged({jukugo, u"意味", u"よみ", a}, kToday); }
};

TEST(ReviewPick, TheNextQuestionFollowsTheVerdictJustGiven) {
  Review r;
  r.Replace({{u"一石二鳥", 2}, {u"画竜点睛", 1}});
  EXPECT_EQ(r.Pick(), u"一石二鳥") << "the most overdue";
  r.Judged(u"一石二鳥", study::Answer::Right);  // due tomorrow now
  EXPECT_EQ(r.Pick(), u"画竜点睛");
  r.Judged(u"画竜点睛", study::Answer::Right);
  EXPECT_EQ(r.Pick(), std::nullopt) << "nothing is due today";
  r.Judged(u"一心不乱", study::Answer::Wrong);  // first judged now: due at once
  EXPECT_EQ(r.Pick(), u"一心不乱");
}

TEST(ReviewPick, ARecordChangedBesideTheGameIsReadAgain) {
  Review r;
  r.Replace({{u"一石二鳥", 2}, {u"画竜点睛", 1}});
  EXPECT_EQ(r.Pick(), u"一石二鳥");
  r.Judged(u"画竜点睛", study::Answer::Wrong);
  EXPECT_EQ(r.Pick(), u"一石二鳥");

  // The player's editor writes the file in place, a line longer.
  std::ofstream(r.record, std::ios::binary | std::ios::trunc)
      << Review::RecordText({{u"一心不乱", 3}, {u"画竜点睛", 1}, {u"一石二鳥", 0}});
  EXPECT_EQ(r.Pick(), u"一心不乱");
  // Another game replaces it with a file of the same size.
  const std::vector<std::pair<std::u16string, int>> swapped = {{u"一心不乱", 0}, {u"画竜点睛", 1}, {u"一石二鳥", 3}};
  ASSERT_EQ(Review::RecordText(swapped).size(), ui::ReadFileBytes(r.record)->size());
  r.Replace(swapped);
  EXPECT_EQ(r.Pick(), u"一石二鳥");
  // And the record goes.
  std::filesystem::remove(r.record);
  EXPECT_EQ(r.Pick(), std::nullopt);
}

TEST(ReviewPick, AVerdictThatCouldNotBeWrittenCountsAllTheSame) {
  testing_support::InChild([] {
    Review r;
    r.Replace({{u"一石二鳥", 2}, {u"画竜点睛", 1}});
    EXPECT_EQ(r.Pick(), u"一石二鳥");
    const auto before = ui::ReadFileBytes(r.record);

    signal(SIGXFSZ, SIG_IGN);
    rlimit full{10, RLIM_INFINITY};  // no file may grow past 10 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    r.Judged(u"一石二鳥", study::Answer::Right);
    r.study.Settle();
    ASSERT_EQ(ui::ReadFileBytes(r.record), before) << "the verdict waits, unwritten";
    EXPECT_EQ(r.Pick(), u"画竜点睛");

    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &room), 0);
    ASSERT_TRUE(r.study.WriteWaiting());
    EXPECT_EQ(r.Pick(), u"画竜点睛");
  });
}

}  // namespace

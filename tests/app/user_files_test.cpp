// Where the game keeps what it writes: an installed game always in the player's data
// folder; a build or unpacked folder beside the program, or in the data folder when the
// program's folder is read-only and the data folder can really be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "save/save_record.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "ui/utf8.h"
#include "ui/file_io.h"

namespace {

using testing_support::Scenario;
using ui::ModalResult;

// A scenario whose player's data folder lies beside its program folder, outside it.
struct Player {
  Scenario s;
  std::filesystem::path home = s.folder.Path().parent_path() / ("share-" + s.folder.Path().filename().string());
  std::string own = home.string() + "/org.example.jukugorakka/";

  Player() { s.fake.DataHome = home.string(); }
  ~Player() {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  void Install() const { s.folder.Write("installed", ""); }
  // Plays into the first question and answers Yes to the Save command.
  void PlayAndSave() {
    s.ScriptQuestion(1, 0);
    s.Press(ui::MouseButton::Left);
    s.fake.Answers = {ModalResult::Yes};
    s.F().Save1Click();
  }
  // Every file under the program folder, to show that nothing was added there.
  std::vector<std::filesystem::path> ProgramFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(s.folder.Path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
};

// Read-only bind mounts live in the child's own mount namespace; undoing them lets the
// folders be cleaned up from inside it.
void Unmount(const std::filesystem::path& folder) { umount2(folder.c_str(), MNT_DETACH); }

TEST(UserFiles, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
  Player p;
  p.s.folder.Write("追加問題.txt.Ab12Cd", "the player's, whatever its name");
  TForm1& f = p.s.Start();
  EXPECT_EQ(f.UserPath, f.AppPath);
  EXPECT_TRUE(std::filesystem::exists(p.s.folder.Path() / "追加問題.txt.Ab12Cd"))
      << "beside the program the added-questions file is the player's, and so are its look-alikes";
  p.PlayAndSave();
  EXPECT_TRUE(ui::FileExists(p.s.RecordPath()));
  EXPECT_FALSE(std::filesystem::exists(p.home)) << "nothing is written elsewhere";
  f.A1Click();
  EXPECT_EQ(p.s.fake.Opened.back(), f.AppPath + "追加問題.txt");
}

TEST(UserFiles, AnInstalledGameKeepsThePlayersFilesInTheirDataFolderThoughItsOwnIsWritable) {
  Player p;
  p.Install();
  p.s.folder.Write("追加問題.txt", "shipped\r\n");
  const auto before = p.ProgramFiles();
  TForm1& f = p.s.Start();
  EXPECT_EQ(f.UserPath, p.own);
  p.PlayAndSave();
  EXPECT_TRUE(ui::FileExists(p.own + "data/record1.dat"));
  f.A1Click();
  EXPECT_EQ(p.s.fake.Opened.back(), p.own + "追加問題.txt");
  EXPECT_EQ(p.ProgramFiles(), before) << "nothing is written under the program folder";
}

TEST(UserFiles, AnInstalledGameWhoseDataFolderCannotBeWrittenFailsToSaveAndNamesTheFile) {
  testing_support::InChild([] {
    Player p;
    p.Install();
    std::filesystem::create_directories(p.own + "data");
    testing_support::MakeReadOnly(p.home.string());
    const auto before = p.ProgramFiles();
    TForm1& f = p.s.Start();
    EXPECT_EQ(f.UserPath, p.own);
    p.PlayAndSave();
    ASSERT_FALSE(p.s.fake.Boxes.empty());
    EXPECT_NE(p.s.fake.Boxes.back().Text.find(ui::Utf8ToUtf16Lossy(p.own + "data/record1.dat")), std::u16string::npos);
    EXPECT_FALSE(f.JustSaved);
    EXPECT_EQ(p.ProgramFiles(), before) << "the program folder is never the fallback of an installed game";
    Unmount(p.home);
  });
}

TEST(UserFiles, WithoutAnyHomeAnInstalledGameSaysSoOnceAndEverySaveFailsNamingTheFile) {
  testing_support::InChild([] {
    Player p;
    p.Install();
    p.s.folder.Write("追加問題.txt", "shipped\r\n");
    p.s.fake.DataHome = "";  // no XDG_DATA_HOME, no HOME, no entry in the user database
    // A working folder of its own: nothing may land there either.
    const std::filesystem::path cwd = p.home / "cwd";
    std::filesystem::create_directories(cwd);
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    const auto before = p.ProgramFiles();
    testing::internal::CaptureStderr();
    TForm1& f = p.s.Start();
    const std::string told = testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (auto at = told.find("no home folder"); at != std::string::npos; at = told.find("no home folder", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << told;

    p.PlayAndSave();
    const std::u16string named = u"org.example.jukugorakka/data/record1.dat」";
    ASSERT_FALSE(p.s.fake.Boxes.empty());
    EXPECT_NE(p.s.fake.Boxes.back().Text.find(named), std::u16string::npos);
    p.s.fake.Answers = {ModalResult::Yes};
    EXPECT_FALSE(f.QueryClose()) << "a close whose save fails keeps the window open";
    EXPECT_NE(p.s.fake.Boxes.back().Text.find(named), std::u16string::npos);
    for (const auto& box : p.s.fake.Boxes) EXPECT_NE(box.Text, u"保存しました。");

    // A miss goes to no notebook file either, and the player is told when the game waits.
    f.StudyVerdict(false);
    f.TellStudyTroubles();
    EXPECT_NE(p.s.fake.Boxes.back().Text.find(u"org.example.jukugorakka/data/まちがえた熟語.txt」"), std::u16string::npos);

    f.A1Click();
    EXPECT_EQ(p.s.fake.Opened.back(), f.AppPath + "追加問題.txt") << "the shipped file, read-only as it is";
    EXPECT_EQ(p.ProgramFiles(), before);
    EXPECT_TRUE(std::filesystem::is_empty(cwd));
    EXPECT_FALSE(std::filesystem::exists("/org.example.jukugorakka"));
    EXPECT_FALSE(std::filesystem::exists("/.local/share/org.example.jukugorakka"));
  });
}

TEST(UserFiles, AReadOnlyProgramFolderKeepsThePlayersFilesInTheirDataFolder) {
  testing_support::InChild([] {
    Player p;
    std::string header;
    for (int i = 0; i < 15; ++i) header += "h\r\n";
    p.s.folder.Write("追加問題.txt", header);
    testing_support::MakeReadOnly(p.s.folder.Path().string());
    TForm1& f = p.s.Start();
    EXPECT_EQ(f.UserPath, p.own);
    p.PlayAndSave();
    EXPECT_TRUE(ui::FileExists(p.own + "data/record1.dat"));
    // The menu command gives the player a copy of the shipped file to edit.
    f.A1Click();
    EXPECT_EQ(p.s.fake.Opened.back(), p.own + "追加問題.txt");
    EXPECT_EQ(ui::ReadFileBytes(p.own + "追加問題.txt"), header);
    // The next start reads the record and the player's copy from there, and removes
    // what cut-short writes of the game left there, and nothing of the player's.
    const char* stale[] = {".追加問題.txt.jukugo-tmp-Ab12Cd", "data/.record1.dat.jukugo-tmp-Ab12Cd",
                           "data/.TuikaMondai.ini.jukugo-tmp-Ab12Cd"};
    const char* players[] = {"追加問題.txt.backup", "追加問題.txt.Ab12Cd", "data/record1.dat.backup",
                             "data/record1.dat.bak123", "data/TuikaMondai.ini.backup"};
    for (const char* name : stale) std::ofstream(p.own + name) << "half";
    for (const char* name : players) std::ofstream(p.own + name) << "the player's";
    ui::FakePlatform second;
    second.Exe = p.s.folder.Exe();
    second.DataHome = p.home.string();
    second.Answers = {ModalResult::No};
    TForm1 again(second);
    again.FormCreate();
    EXPECT_EQ(again.SaveRec.Stage, 1);
    for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(p.own + name)) << name;
    for (const char* name : players) EXPECT_TRUE(std::filesystem::exists(p.own + name)) << name;
    Unmount(p.s.folder.Path());
  });
}

TEST(UserFiles, AnUnwritableDataFolderLeavesAReadOnlyProgramWithTheSavedGameBesideIt) {
  testing_support::InChild([] {
    Player p;
    p.s.Start();
    p.PlayAndSave();
    ASSERT_TRUE(ui::FileExists(p.s.RecordPath()));
    std::filesystem::create_directories(p.own + "data");  // exists, so creating it "succeeds"
    testing_support::MakeReadOnly(p.home.string());
    testing_support::MakeReadOnly(p.s.folder.Path().string());
    ui::FakePlatform second;
    second.Exe = p.s.folder.Exe();
    second.DataHome = p.home.string();
    second.Answers = {ModalResult::No};
    TForm1 again(second);
    again.FormCreate();
    EXPECT_EQ(again.UserPath, again.AppPath);
    EXPECT_EQ(again.SaveRec.Stage, 1) << "the saved game beside the program is read";
    Unmount(p.s.folder.Path());
    Unmount(p.home);
  });
}

}  // namespace

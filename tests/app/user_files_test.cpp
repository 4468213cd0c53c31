// Where the game keeps what it writes: beside the program when it can write there, in
// the player's data folder when a system-wide installation is read-only.
#include <gtest/gtest.h>

#include <fstream>

#include "save/save_record.h"
#include "support/child_process.h"
#include "support/scenario.h"
#include "ui/file_io.h"

namespace {

using testing_support::Scenario;
using ui::ModalResult;

TEST(UserFiles, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
  Scenario s;
  s.fake.DataHome = (s.folder.Path() / "home-share").string();
  s.folder.Write("追加問題.txt.Ab12Cd", "the player's, whatever its name");
  TForm1& f = s.Start();
  EXPECT_EQ(f.UserPath, f.AppPath);
  EXPECT_TRUE(std::filesystem::exists(s.folder.Path() / "追加問題.txt.Ab12Cd"));
  f.Save1Click();  // refused on the title screen; save from play instead
  s.ScriptQuestion(1, 0);
  s.Press(ui::MouseButton::Left);
  s.fake.Answers = {ModalResult::Yes};
  f.Save1Click();
  EXPECT_TRUE(ui::FileExists(s.RecordPath()));
  EXPECT_FALSE(std::filesystem::exists(s.fake.DataHome)) << "nothing is written elsewhere";
  f.A1Click();
  EXPECT_EQ(s.fake.Opened.back(), f.AppPath + "追加問題.txt");
}

TEST(UserFiles, AReadOnlyProgramFolderKeepsThePlayersFilesInTheirDataFolder) {
  testing_support::InChild([] {
    Scenario s;
    const auto home = s.folder.Path().parent_path() / ("share-" + s.folder.Path().filename().string());
    s.fake.DataHome = home.string();
    std::string header;
    for (int i = 0; i < 15; ++i) header += "h\r\n";
    s.folder.Write("追加問題.txt", header);
    testing_support::MakeReadOnly(s.folder.Path().string());
    TForm1& f = s.Start();
    const std::string own = home.string() + "/org.example.jukugorakka/";
    EXPECT_EQ(f.UserPath, own);
    s.ScriptQuestion(1, 0);
    s.Press(ui::MouseButton::Left);
    s.fake.Answers = {ModalResult::Yes};
    f.Save1Click();
    EXPECT_TRUE(ui::FileExists(own + "data/record1.dat"));
    // The menu command gives the player a copy of the shipped file to edit.
    f.A1Click();
    EXPECT_EQ(s.fake.Opened.back(), own + "追加問題.txt");
    EXPECT_EQ(ui::ReadFileBytes(own + "追加問題.txt"), header);
    // The next start reads the record and the player's copy from there, and removes
    // what cut-short writes of the game left there.
    for (const char* name : {"追加問題.txt.Ab12Cd", "data/record1.dat.Ab12Cd"}) std::ofstream(own + name) << "half";
    ui::FakePlatform second;
    second.Exe = s.folder.Exe();
    second.DataHome = home.string();
    second.Answers = {ModalResult::No};
    TForm1 again(second);
    again.FormCreate();
    EXPECT_EQ(again.SaveRec.Stage, 1);
    EXPECT_FALSE(std::filesystem::exists(own + "追加問題.txt.Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(own + "data/record1.dat.Ab12Cd"));
    std::filesystem::remove_all(home);
    umount2(s.folder.Path().c_str(), MNT_DETACH);  // lets the folder be cleaned up
  });
}

}  // namespace

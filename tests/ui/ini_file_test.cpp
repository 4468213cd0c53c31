#include <gtest/gtest.h>

#include "support/program_folder.h"
#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"

namespace {

TEST(IniText, ReadsKeysOfTheirOwnSectionOnly) {
  const std::string text =
      "; saved question\r\n[Other]\r\nJukugo=wrong\r\n[TuikaMondai]\r\n jukugo = 一石二鳥 \r\nImi=\"quoted\"\r\n";
  EXPECT_EQ(ui::IniReadValue(text, "TuikaMondai", "Jukugo"), "一石二鳥");
  EXPECT_EQ(ui::IniReadValue(text, "tuikamondai", "IMI"), "quoted");
  EXPECT_EQ(ui::IniReadValue(text, "TuikaMondai", "Yomi"), std::nullopt);
  EXPECT_EQ(ui::IniReadValue(text, "Missing", "Jukugo"), std::nullopt);
}

TEST(IniText, LongValuesAreCutAt2047BytesWithoutSplittingACharacter) {
  std::string value = "a" + std::string(3000, '\x82');  // 'a' then double-byte pairs
  for (std::size_t i = 2; i < value.size(); i += 2) value[i] = '\xa0';
  auto read = ui::IniReadValue("[S]\nK=" + value + "\n", "S", "K");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->size(), 2047u);
  EXPECT_EQ(ui::IniReadValue("[S]\nK=" + std::string(5000, 'x'), "S", "K")->size(), 2047u);
}

TEST(IniText, WriteReplacesOneKeyAndKeepsEveryOtherLine) {
  struct Row {
    std::string before;
    std::string after;
  };
  const Row rows[] = {
      {"", "[S]\r\nK=v\r\n"},
      {"[S]\r\nK=old\r\nX=1\r\n", "[S]\r\nK=v\r\nX=1\r\n"},
      {"; mine\n[A]\nK=a\n[S]\nX=1\n\n[B]\nY=2\n", "; mine\n[A]\nK=a\n[S]\nX=1\nK=v\n\n[B]\nY=2\n"},
      {"[S]\nX=1", "[S]\nX=1\nK=v"},
      {"[A]\r\nY=2", "[A]\r\nY=2\r\n[S]\r\nK=v\r\n"},
  };
  for (const Row& r : rows) EXPECT_EQ(ui::IniWriteValue(r.before, "S", "K", "v"), r.after) << r.before;
}

TEST(IniFile, RoundTripsJapaneseThroughCp932OnDisk) {
  testing_support::ProgramFolder folder;
  const std::string path = (folder.Path() / "data" / "TuikaMondai.ini").string();
  folder.Write("data/TuikaMondai.ini", "; kept\r\n");
  ui::IniFile ini(path);
  std::string error;
  ASSERT_TRUE(ini.WriteString("TuikaMondai", "Jukugo", u"一石二鳥", &error)) << error;
  ASSERT_TRUE(ini.WriteString("TuikaMondai", "Imi", u"一つの行為で二つの利益〜", &error)) << error;
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"一石二鳥");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Imi", u""), u"一つの行為で二つの利益\uFF5E");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Yomi", u"じゅくごらっか"), u"じゅくごらっか");
  auto bytes = ui::ReadFileBytes(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->rfind("; kept\r\n[TuikaMondai]\r\nJukugo=\x88\xea\x90\xce\x93\xf1\x92\xb9\r\n", 0), 0u);

  ui::IniFile missing((folder.Path() / "none.ini").string());
  EXPECT_EQ(missing.ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"熟語落下");
}

}  // namespace

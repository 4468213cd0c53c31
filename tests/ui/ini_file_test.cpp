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

TEST(IniText, ValuesWithBlanksOrQuotesAtEitherEndReadBackExactly) {
  struct Row {
    std::string value;
    std::string line;  // as it stands in the file
  };
  const std::string sekini = ui::Utf16ToCp932(u"石二鳥");
  const Row rows[] = {
      {" " + sekini, "K=\" " + sekini + "\""},
      {sekini + "\t", "K=\"" + sekini + "\t\""},
      {"\"quoted\"", "K=\"\"quoted\"\""},
      {"'a", "K=\"'a\""},
      {"a\"", "K=\"a\"\""},
      {"\"", "K=\"\"\""},
      {"   ", "K=\"   \""},
      {"a b", "K=a b"},
      {"", "K="},
  };
  for (const Row& r : rows) {
    const std::string text = ui::IniWriteValue("[S]\r\nK=old\r\n", "S", "K", r.value);
    EXPECT_EQ(text, "[S]\r\n" + r.line + "\r\n");
    EXPECT_EQ(ui::IniReadValue(text, "S", "K"), r.value) << r.line;
  }
}

TEST(IniText, FilesOfEarlierVersionsReadAsBefore) {
  // Earlier versions wrote values raw; what their reader made of them stays.
  const std::string text = "[S]\r\nA= padded \r\nB=\"quoted\"\r\nC='single'\r\nD=\"half\r\nE=\"\r\n";
  EXPECT_EQ(ui::IniReadValue(text, "S", "A"), "padded");
  EXPECT_EQ(ui::IniReadValue(text, "S", "B"), "quoted");
  EXPECT_EQ(ui::IniReadValue(text, "S", "C"), "single");
  EXPECT_EQ(ui::IniReadValue(text, "S", "D"), "\"half");
  EXPECT_EQ(ui::IniReadValue(text, "S", "E"), "\"");
}

TEST(IniText, AFileStaysCp932WhileEverythingFitsAndTurnsWholeIntoMarkedUtf8WhenNot) {
  const std::string mark(ui::kUtf8Mark);
  const std::string kept = ui::Utf16ToCp932(u"; 私のメモ\r\n");
  struct Row {
    const char* what;
    std::string before;
    std::u16string value;
    std::string after;
  };
  const Row rows[] = {
      {"fits CP932: byte for byte as ever", kept, u"一石二鳥",
       kept + "[TuikaMondai]\r\nJukugo=" + ui::Utf16ToCp932(u"一石二鳥") + "\r\n"},
      {"an IBM extension fits", "", u"髙", "[TuikaMondai]\r\nJukugo=" + ui::Utf16ToCp932(u"髙") + "\r\n"},
      {"鷗 turns the whole file", kept, u"鷗鷺忘機",
       mark + ui::Utf16ToUtf8(u"; 私のメモ\r\n[TuikaMondai]\r\nJukugo=鷗鷺忘機\r\n")},
      {"a character beyond 16 bits", "", u"𠮷野家", mark + ui::Utf16ToUtf8(u"[TuikaMondai]\r\nJukugo=𠮷野家\r\n")},
      {"Hangul", "", u"한국어", mark + ui::Utf16ToUtf8(u"[TuikaMondai]\r\nJukugo=한국어\r\n")},
      {"an emoji", "", u"豆腐😀", mark + ui::Utf16ToUtf8(u"[TuikaMondai]\r\nJukugo=豆腐😀\r\n")},
      {"a look-alike would come back as another character", "", u"\u301C",
       mark + ui::Utf16ToUtf8(u"[TuikaMondai]\r\nJukugo=\u301C\r\n")},
      {"a marked file whose new content fits goes back to CP932",
       mark + ui::Utf16ToUtf8(u"; 私のメモ\r\n[TuikaMondai]\r\nJukugo=鷗鷺忘機\r\n"), u"一石二鳥",
       kept + "[TuikaMondai]\r\nJukugo=" + ui::Utf16ToCp932(u"一石二鳥") + "\r\n"},
      {"a marked file keeps its mark while another line needs it",
       mark + ui::Utf16ToUtf8(u"; 鷗\r\n[TuikaMondai]\r\nJukugo=鷗鷺忘機\r\n"), u"一石二鳥",
       mark + ui::Utf16ToUtf8(u"; 鷗\r\n[TuikaMondai]\r\nJukugo=一石二鳥\r\n")},
  };
  for (const Row& r : rows) {
    const std::string written = ui::IniWriteStrings(r.before, "TuikaMondai", {{"Jukugo", r.value}});
    EXPECT_EQ(written, r.after) << r.what;
    EXPECT_EQ(ui::IniReadString(written, "TuikaMondai", "Jukugo"), r.value) << r.what;
  }
}

TEST(IniText, AMarkedFileIsReadAsUtf8AndCutOnlyBetweenCharacters) {
  const std::string mark(ui::kUtf8Mark);
  EXPECT_EQ(ui::IniReadString(mark + "[S]\nK=\" 鷗 \"\n", "S", "K"), u" 鷗 ");
  // 3-byte characters: 682 of them make 2046 bytes, the 683rd would cross 2047.
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "鷗";
  auto cut = ui::IniReadString(mark + "[S]\nK=" + many + "\n", "S", "K");
  ASSERT_TRUE(cut);
  EXPECT_EQ(*cut, std::u16string(682, u'鷗'));
}

TEST(IniFile, WritesAndReadsTheFileOnDisk) {
  testing_support::ProgramFolder folder;
  const std::string path = (folder.Path() / "data" / "TuikaMondai.ini").string();
  folder.Write("data/TuikaMondai.ini", "; kept\r\n");
  ui::IniFile ini(path);
  std::string error;
  ASSERT_TRUE(ini.WriteString("TuikaMondai", "Jukugo", u"一石二鳥", &error)) << error;
  ASSERT_TRUE(ini.WriteStrings("TuikaMondai", {{"Imi", u"\"一つ\" の行為で二つの利益 "}, {"Yomi", u" おう"}}, &error))
      << error;
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"一石二鳥");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Imi", u""), u"\"一つ\" の行為で二つの利益 ");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Yomi", u"じゅくごらっか"), u" おう");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Other", u"既定"), u"既定");
  auto bytes = ui::ReadFileBytes(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->rfind("; kept\r\n[TuikaMondai]\r\nJukugo=\x88\xea\x90\xce\x93\xf1\x92\xb9\r\n", 0), 0u);

  ui::IniFile missing((folder.Path() / "none.ini").string());
  EXPECT_EQ(missing.ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"熟語落下");
}

TEST(IniFile, AFileFarLargerThanASavedQuestionIsNeitherHeldNorRewritten) {
  testing_support::ProgramFolder folder;
  const std::string path = (folder.Path() / "big.ini").string();
  // Line breaks only: every one would become a line to walk and keep.
  const std::string big = "[TuikaMondai]\r\nJukugo=abcd\r\n" + std::string(ui::kIniFileMaxBytes, '\n');
  folder.Write("big.ini", big);
  ui::IniFile ini(path);
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"熟語落下");
  std::string error;
  EXPECT_FALSE(ini.WriteString("TuikaMondai", "Jukugo", u"一石二鳥", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ui::ReadFileBytes(path, 2 * ui::kIniFileMaxBytes), big) << "the file is left as it was";
}

}  // namespace

/*
 * Checks how a key is found and replaced in ini text, how values are quoted so that they read back
 * the same, and which encoding the whole file ends up in. The IniText tests work on bytes in
 * memory, often handing what the writer made straight to the reader so that the two are held to
 * agree. The IniFile tests then take the same rules through a file on disk, including one too
 * large to accept. The encoding is CP932 when the whole text survives it, otherwise UTF-8 behind a
 * mark.
 */
#include <gtest/gtest.h>

#include "support/program_folder.h"
#include "ui/cp932.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"

namespace {

// The key set to a value in a file's bytes, and the new file's bytes.
std::string WriteOne(std::string_view bytes, const char* section, const char* key, std::u16string_view value) {
  return ui::IniWriteStrings(bytes, section, {{key, std::u16string(value)}});
}

TEST(IniText, ReadsKeysOfTheirOwnSectionOnly) {
  // The same key stands first in [Other], so a search that ignored sections would return "wrong".
  const std::string text =
      "; saved question\r\n[Other]\r\nJukugo=wrong\r\n[TuikaMondai]\r\n jukugo = 一石二鳥 \r\nImi=\"quoted\"\r\n";
  EXPECT_EQ(ui::IniReadString(text, "TuikaMondai", "Jukugo"), u"一石二鳥");
  // Section and key names match in either case, and a pair of quotes around the value is dropped.
  EXPECT_EQ(ui::IniReadString(text, "tuikamondai", "IMI"), u"quoted");
  // A missing key is nullopt, which keeps it apart from a key whose value is empty.
  EXPECT_EQ(ui::IniReadString(text, "TuikaMondai", "Yomi"), std::nullopt);
  EXPECT_EQ(ui::IniReadString(text, "Missing", "Jukugo"), std::nullopt);
}

TEST(IniText, LongValuesAreCutAt2047BytesOfTheFileWithoutSplittingACharacter) {
  // The single byte makes the limit fall exactly on a character's end: 1 + 2 * 1023 = 2047. The
  // value is 3001 bytes long in all, so the other 477 characters are dropped.
  std::string value = "a";
  for (int i = 0; i < 1500; ++i) value += "\x82\xa0";  // あ in CP932
  auto read = ui::IniReadString("[S]\nK=" + value + "\n", "S", "K");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, u"a" + std::u16string(1023, u'あ'));
  EXPECT_EQ(ui::IniReadString("[S]\nK=" + std::string(5000, 'x'), "S", "K")->size(), 2047u);
}

TEST(IniText, WriteReplacesOneKeyAndKeepsEveryOtherLine) {
  struct Row {
    std::string before;
    std::string after;
  };
  // New lines take the file's own line break, or CR LF when it is empty. A missing key goes after
  // the last filled line of its section: in the third row K=v lands between X=1 and the blank
  // line, and the K of [A] stays. A file that ends without a line break still does when a key is
  // added (fourth row), while a new section is closed with one (fifth).
  const Row rows[] = {
      {"", "[S]\r\nK=v\r\n"},
      {"[S]\r\nK=old\r\nX=1\r\n", "[S]\r\nK=v\r\nX=1\r\n"},
      {"; mine\n[A]\nK=a\n[S]\nX=1\n\n[B]\nY=2\n", "; mine\n[A]\nK=a\n[S]\nX=1\nK=v\n\n[B]\nY=2\n"},
      {"[S]\nX=1", "[S]\nX=1\nK=v"},
      {"[A]\r\nY=2", "[A]\r\nY=2\r\n[S]\r\nK=v\r\n"},
  };
  for (const Row& r : rows) EXPECT_EQ(WriteOne(r.before, "S", "K", u"v"), r.after) << r.before;
}

TEST(IniText, ASectionIsRemovedWithItsLinesAndNothingElse) {
  ui::IniText ini = ui::IniText::FromBytes("; mine\r\n[A]\r\nK=a\r\n\r\n[S]\r\nX=1\r\n; note\r\n[B]\r\nY=2");
  // The section runs to the next header, so its "; note" line goes too, while the blank line
  // before [S] belongs to [A] and stays. The name matches in either case.
  ini.RemoveSection("s");
  EXPECT_EQ(ini.ToBytes(), "; mine\r\n[A]\r\nK=a\r\n\r\n[B]\r\nY=2");
  ini.RemoveSection("Missing");
  EXPECT_EQ(ini.ToBytes(), "; mine\r\n[A]\r\nK=a\r\n\r\n[B]\r\nY=2");
}

TEST(IniText, ValuesWithBlanksOrQuotesAtEitherEndReadBackExactly) {
  struct Row {
    std::u16string value;
    std::u16string line;  // as it stands in the file
  };
  // A value is quoted only when a blank or a quote stands at either end; a blank inside needs
  // nothing. Inner quotes are not escaped, because the reader takes off just the outermost pair:
  // a" is stored as "a"" and loses its first and last character on reading, which gives a" again.
  const Row rows[] = {
      {u" 石二鳥", u"K=\" 石二鳥\""},
      {u"石二鳥\t", u"K=\"石二鳥\t\""},
      {u"\"quoted\"", u"K=\"\"quoted\"\""},
      {u"'a", u"K=\"'a\""},
      {u"a\"", u"K=\"a\"\""},
      {u"\"", u"K=\"\"\""},
      {u"   ", u"K=\"   \""},
      {u"a b", u"K=a b"},
      {u"", u"K="},
  };
  for (const Row& r : rows) {
    const std::string text = WriteOne("[S]\r\nK=old\r\n", "S", "K", r.value);
    EXPECT_EQ(text, ui::Utf16ToCp932(u"[S]\r\n" + r.line + u"\r\n"));
    EXPECT_EQ(ui::IniReadString(text, "S", "K"), r.value) << ui::Utf16ToUtf8(r.line);
  }
}

TEST(IniText, FilesOfEarlierVersionsReadAsBefore) {
  // Earlier versions wrote values raw; what their reader made of them stays.
  const std::string text = "[S]\r\nA= padded \r\nB=\"quoted\"\r\nC='single'\r\nD=\"half\r\nE=\"\r\n";
  EXPECT_EQ(ui::IniReadString(text, "S", "A"), u"padded");
  EXPECT_EQ(ui::IniReadString(text, "S", "B"), u"quoted");
  EXPECT_EQ(ui::IniReadString(text, "S", "C"), u"single");
  // Quotes come off only as a pair, so a lone one at the start stays. In the next line the single
  // quote is both first and last character, and must not be taken for a pair.
  EXPECT_EQ(ui::IniReadString(text, "S", "D"), u"\"half");
  EXPECT_EQ(ui::IniReadString(text, "S", "E"), u"\"");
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
  // The choice is made for the whole new text and not for the value alone: 一石二鳥 gives a CP932 file
  // in the first row but marked UTF-8 in the last, where a comment line holds 鷗. Being encodable
  // is not enough either, since U+301C would be written as 81 60 and come back as U+FF5E.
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
    // Reading back shows that the reader picks the encoding the writer chose.
    EXPECT_EQ(ui::IniReadString(written, "TuikaMondai", "Jukugo"), r.value) << r.what;
  }
}

TEST(IniText, AMarkedFileIsReadAsUtf8AndCutOnlyBetweenCharacters) {
  const std::string mark(ui::kUtf8Mark);
  EXPECT_EQ(ui::IniReadString(mark + "[S]\nK=\" 鷗 \"\n", "S", "K"), u" 鷗 ");
  // 3-byte characters: 682 of them make 2046 bytes, the 683rd would cross 2047.
  std::string many;
  // The limit counts bytes of the file: these 1000 characters are only 1000 UTF-16 units but 3000
  // bytes, so they are cut.
  for (int i = 0; i < 1000; ++i) many += "鷗";
  auto cut = ui::IniReadString(mark + "[S]\nK=" + many + "\n", "S", "K");
  ASSERT_TRUE(cut);
  EXPECT_EQ(*cut, std::u16string(682, u'鷗'));
}

// UTF-16 bytes of a text, with the mark of its byte order.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : text) {
    // Each 16-bit unit is split by itself, so surrogate pairs keep their order. 鷗 (U+9DD7) becomes
    // 9D D7 big-endian and D7 9D little-endian.
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    // The braces make strings of exactly two bytes, which keeps the zero high byte of ASCII
    // characters.
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

TEST(IniText, AFileSavedByAnEditorReadsAsTheEditorShowedIt) {
  const std::u16string lf = u"; メモ\n[TuikaMondai]\nJukugo=鷗鷺忘機\nImi=かもめと遊ぶ\nYomi=おうろぼうき\n";
  std::u16string crlf;
  for (char16_t c : lf) crlf += c == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, c);
  // 鷗 has no CP932 form, so that row needs its own Jukugo; the Imi line is the same because the
  // loop expects it of every row.
  const std::u16string cp932Text = u"[TuikaMondai]\r\nJukugo=一石二鳥\r\nImi=かもめと遊ぶ\r\n";
  struct Row {
    const char* what;
    std::string file;
    std::u16string jukugo;
  };
  // The rows without a mark can be told apart only by their bytes, so both kinds of line break are
  // tried on UTF-8.
  const Row rows[] = {
      {"UTF-8 without a mark, LF", ui::Utf16ToUtf8(lf), u"鷗鷺忘機"},
      {"UTF-8 without a mark, CR LF", ui::Utf16ToUtf8(crlf), u"鷗鷺忘機"},
      {"UTF-8 with a mark", std::string(ui::kUtf8Mark) + ui::Utf16ToUtf8(lf), u"鷗鷺忘機"},
      {"UTF-16 LE with a mark, CR LF", Utf16(crlf, false), u"鷗鷺忘機"},
      {"UTF-16 BE with a mark", Utf16(lf, true), u"鷗鷺忘機"},
      {"CP932", ui::Utf16ToCp932(cp932Text), u"一石二鳥"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ui::IniReadString(r.file, "TuikaMondai", "Jukugo"), r.jukugo) << r.what;
    EXPECT_EQ(ui::IniReadString(r.file, "TuikaMondai", "Imi"), u"かもめと遊ぶ") << r.what;
  }
}

TEST(IniText, ARewriteIsWholeInOneEncodingNeverAMixture) {
  const std::string mark(ui::kUtf8Mark);
  // Two kanji whose CP932 bytes E8 8A 8A 40 are also the UTF-8 of U+828A and "@".
  const std::u16string lookalike = ui::Cp932ToUtf16("\xE8\x8A\x8A\x40");
  // Makes sure the four bytes really decoded as two pairs; bad bytes would have become a
  // replacement character each and changed the count.
  ASSERT_EQ(lookalike.size(), 2u);
  struct Row {
    const char* what;
    std::string before;
    std::u16string value;
    std::string after;
  };
  // Whatever the file was in before, comments and other lines are converted along with the new
  // value. UTF-16 is never written back, and UTF-8 that had no mark gains one. In the last row the
  // CP932 bytes would pass for unmarked UTF-8, so the writer must avoid them although every
  // character fits.
  const Row rows[] = {
      {"UTF-16 whose new text fits CP932 becomes CP932 whole", Utf16(u"; 私のメモ\r\n[TuikaMondai]\r\nJukugo=鷗\r\n", false),
       u"一石二鳥", ui::Utf16ToCp932(u"; 私のメモ\r\n[TuikaMondai]\r\nJukugo=一石二鳥\r\n")},
      {"UTF-16 with a character CP932 lacks becomes marked UTF-8 whole",
       Utf16(u"; 私のメモ\n[TuikaMondai]\nJukugo=x\n", true), u"鷗鷺忘機",
       mark + ui::Utf16ToUtf8(u"; 私のメモ\n[TuikaMondai]\nJukugo=鷗鷺忘機\n")},
      {"UTF-8 without a mark whose other lines need it becomes marked UTF-8",
       ui::Utf16ToUtf8(u"; 鷗のメモ\n[TuikaMondai]\nJukugo=x\n"), u"一石二鳥",
       mark + ui::Utf16ToUtf8(u"; 鷗のメモ\n[TuikaMondai]\nJukugo=一石二鳥\n")},
      {"CP932 bytes that would read back as UTF-8 are written as marked UTF-8", "", lookalike,
       mark + ui::Utf16ToUtf8(u"[TuikaMondai]\r\nJukugo=" + lookalike + u"\r\n")},
  };
  for (const Row& r : rows) {
    const std::string written = ui::IniWriteStrings(r.before, "TuikaMondai", {{"Jukugo", r.value}});
    EXPECT_EQ(written, r.after) << r.what;
    EXPECT_EQ(ui::IniReadString(written, "TuikaMondai", "Jukugo"), r.value) << r.what;
  }
  // The premise of the last row: those CP932 bytes are well-formed UTF-8.
  EXPECT_TRUE(ui::Utf8ToUtf16(ui::Utf16ToCp932(lookalike)));
}

TEST(IniFile, WritesAndReadsTheFileOnDisk) {
  testing_support::ProgramFolder folder;
  const std::string path = (folder.Path() / "data" / "TuikaMondai.ini").string();
  folder.Write("data/TuikaMondai.ini", "; kept\r\n");
  ui::IniFile ini(path);
  std::string error;
  ASSERT_TRUE(ini.WriteString("TuikaMondai", "Jukugo", u"一石二鳥", &error)) << error;
  // These values begin or end with quotes and blanks, so they come back whole only if the file
  // holds them quoted.
  ASSERT_TRUE(ini.WriteStrings("TuikaMondai", {{"Imi", u"\"一つ\" の行為で二つの利益 "}, {"Yomi", u" おう"}}, &error))
      << error;
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"一石二鳥");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Imi", u""), u"\"一つ\" の行為で二つの利益 ");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Yomi", u"じゅくごらっか"), u" おう");
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Other", u"既定"), u"既定");
  auto bytes = ui::ReadFileBytes(path);
  ASSERT_TRUE(bytes);
  // rfind with position 0 tests the beginning alone, since the Imi and Yomi lines follow.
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
  // Jukugo=abcd stands near the top, yet the default comes back: a file over the limit is refused
  // whole, not read in part.
  EXPECT_EQ(ini.ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"熟語落下");
  std::string error;
  // Refusing matters here: if the unread file were taken for an empty one, the write would replace
  // all of it with a single section.
  EXPECT_FALSE(ini.WriteString("TuikaMondai", "Jukugo", u"一石二鳥", &error));
  EXPECT_FALSE(error.empty());
  // The file is a little over kIniFileMaxBytes, so the check reads it with twice that limit.
  EXPECT_EQ(ui::ReadFileBytes(path, 2 * ui::kIniFileMaxBytes), big) << "the file is left as it was";
}

}  // namespace

/*
 * Puts the file readers, and the ini, picture and cursor loaders built for the game, before paths
 * that would hang them, fill memory or refuse to open, and expects a plain "nothing" or the
 * caller's default each time. Hostile lays out a fresh folder of such files for each test that
 * uses it. The permission test does its reading after giving up privileges, and the last test
 * checks the wording of failure reasons.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "support/child_process.h"
#include "support/program_folder.h"
#include "ui/fake_platform.h"
#include "ui/file_io.h"
#include "ui/ini_file.h"

namespace {

using testing_support::ProgramFolder;

// Files no reader may block on, abort on, or spend the file's size of memory on.
struct Hostile {
  ProgramFolder folder;
  std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

  // Opening a FIFO for reading in blocking mode waits for a writer, and none ever comes here, so a
  // reader that did so would hang the test.
  Hostile() {
    const std::string fifo = Path("fifo");
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink(fifo, Path("link-to-fifo"));
    std::filesystem::create_directory(Path("folder"));
    folder.Write("huge", "");
    // The ull matters: 3 << 30 is 3221225472, more than a 32-bit int holds.
    std::filesystem::resize_file(Path("huge"), 3ull << 30);  // sparse: nothing on the disk
    folder.Write("nul", std::string(300, '\0'));
  }
};

TEST(ReadingFiles, OnlyRegularFilesAreReadAndNeverMoreThanTheReaderKeeps) {
  Hostile h;
  struct Row {
    const char* what;
    std::string path;
    std::optional<std::size_t> whole;  // what ReadFileBytes gives: its size, or nothing
    std::optional<std::size_t> head;   // what ReadFileHead(248) gives
  };
  const Row rows[] = {
      {"a FIFO", h.Path("fifo"), std::nullopt, std::nullopt},
      {"a symbolic link to a FIFO", h.Path("link-to-fifo"), std::nullopt, std::nullopt},
      {"/dev/zero", "/dev/zero", std::nullopt, std::nullopt},
      {"a folder", h.Path("folder"), std::nullopt, std::nullopt},
      {"a missing file", h.Path("missing"), std::nullopt, std::nullopt},
      {"3 GB, far above the whole-file limit", h.Path("huge"), std::nullopt, 248},
      {"NUL bytes only", h.Path("nul"), 300, 248},
  };
  for (const Row& r : rows) {
    auto whole = ui::ReadFileBytes(r.path);
    // Sizes are compared as optionals so that a refusal (nullopt) cannot pass for a successful
    // read of no bytes (0).
    EXPECT_EQ(whole ? std::optional(whole->size()) : std::nullopt, r.whole) << r.what;
    // The head reader is bound by the count asked for and not by the file's size, so the 3 GB file
    // still gives its first 248 bytes.
    auto head = ui::ReadFileHead(r.path, 248);
    EXPECT_EQ(head ? std::optional(head->size()) : std::nullopt, r.head) << r.what;
  }
  EXPECT_FALSE(ui::ReadFileBytes(h.Path("nul"), 299)) << "one byte over the reader's limit";
}

TEST(ReadingFiles, EveryReaderOfTheGameTakesAHostileFileAsUnreadable) {
  Hostile h;
  ui::FakePlatform fake;
  // The bytes of "nul" can be read, but they hold neither a section nor a picture, so it must end
  // in the same default as the files that cannot be read.
  for (const char* name : {"fifo", "link-to-fifo", "folder", "huge", "nul"}) {
    const std::string path = h.Path(name);
    ui::IniFile ini(path);
    EXPECT_EQ(ini.ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"熟語落下") << name;
    EXPECT_FALSE(fake.LoadPicture(path)) << name;
    EXPECT_FALSE(fake.LoadCursorFile(path)) << name;
  }
  // This device never reaches an end of file, so a loader that read on until the end would not
  // return.
  EXPECT_FALSE(fake.LoadPicture("/dev/zero"));
  EXPECT_FALSE(fake.LoadCursorFile("/dev/zero"));
}

TEST(ReadingFiles, AFileWithoutReadPermissionIsUnreadableToEveryReader) {
  ProgramFolder folder;
  const std::string text = "[TuikaMondai]\r\nJukugo=abcd\r\n";
  folder.Write("secret", text);
  folder.Write("open", text);
  const std::string path = (folder.Path() / "secret").string();
  const std::string open = (folder.Path() / "open").string();
  ::chmod(path.c_str(), 0);
  ::chmod(open.c_str(), 0644);
  // Permission bits do not stop root: the readers run as a user they do stop.
  testing_support::InChild([&] {
    testing_support::BecomeUnprivileged(folder.Path().string());
    // Beside it, the same text with read permission is read: the refusal is the file's.
    ASSERT_EQ(ui::ReadFileBytes(open), text);
    EXPECT_FALSE(ui::ReadFileBytes(path));
    EXPECT_FALSE(ui::ReadFileHead(path, 248));
    EXPECT_EQ(ui::IniFile(path).ReadString("TuikaMondai", "Jukugo", u"熟語落下"), u"熟語落下");
    ui::FakePlatform fake;
    EXPECT_FALSE(fake.LoadPicture(path));
  });
}

TEST(FailureReasons, AreTheGamesOwnJapaneseForTheUsualOnesAndTheSystemsTextOtherwise) {
  struct Row {
    int errnum;
    const char* said;
  };
  const Row rows[] = {
      {ENOSPC, "ディスクの空きが足りません"},
      {EDQUOT, "ディスクの空きが足りません"},
      {EACCES, "書き込む権限がありません"},
      {EPERM, "書き込む権限がありません"},
      {EROFS, "読み取り専用の場所なので書き込めません"},
      {EFBIG, "ファイルが大きすぎます"},
      {EBUSY, "ほかのプログラムが使用中です"},
      {ENOMEM, "メモリが足りません"},
  };
  for (const Row& r : rows) EXPECT_EQ(ui::FailureReason(r.errnum), r.said) << r.errnum;
  // The expected text is asked for at run time because it depends on the locale.
  EXPECT_EQ(ui::FailureReason(EIO), std::strerror(EIO)) << "the system's own text, in its language";
}

}  // namespace

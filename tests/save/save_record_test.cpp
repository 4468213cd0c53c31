/*
 * Checks the layout of the saved record by writing bytes into a blank image and reading it back
 * with UnpackSaveRec. Numbers are tested at their offsets first, then the one-byte flags, then
 * images that are too short or too long. The last test turns random images into records and back,
 * which shows that PackSaveRec loses nothing. Saved games on disk depend on this layout, so an
 * offset changed here and in the code alike would make existing files unreadable.
 */
#include <gtest/gtest.h>

#include <random>

#include "save/save_record.h"

namespace {

using save::TSaveRec;
using Image = std::array<std::uint8_t, save::kSaveRecSize>;

// Writes the lowest byte first whatever the machine's own byte order is, so the expectation
// doesn't lean on the code under test.
void Put32(Image& b, std::size_t o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(SaveRecord, EachFieldIsReadFromItsOffsetLittleEndian) {
  struct Row {
    std::size_t offset;
    std::int64_t (*field)(const TSaveRec&);
  };
  const Row rows[] = {
      {152, [](const TSaveRec& r) -> std::int64_t { return r.QNo; }},
      {156, [](const TSaveRec& r) -> std::int64_t { return r.UsedCount; }},
      {160, [](const TSaveRec& r) -> std::int64_t { return r.SeikaiCount; }},
      {164, [](const TSaveRec& r) -> std::int64_t { return r.StageSeikaiCount; }},
      {168, [](const TSaveRec& r) -> std::int64_t { return r.Points; }},
      {172, [](const TSaveRec& r) -> std::int64_t { return r.Elapsed; }},
      {176, [](const TSaveRec& r) -> std::int64_t { return r.Stage; }},
      {184, [](const TSaveRec& r) -> std::int64_t { return r.StageStartScore; }},
      {192, [](const TSaveRec& r) -> std::int64_t { return r.MovePattern; }},
      {196, [](const TSaveRec& r) -> std::int64_t { return r.HighScore[0]; }},
      {200, [](const TSaveRec& r) -> std::int64_t { return r.HighScore[1]; }},
      {204, [](const TSaveRec& r) -> std::int64_t { return r.Slot[0]; }},
      {216, [](const TSaveRec& r) -> std::int64_t { return r.Slot[3]; }},
      {220, [](const TSaveRec& r) -> std::int64_t { return r.Dx[0]; }},
      {232, [](const TSaveRec& r) -> std::int64_t { return r.Dx[3]; }},
      {236, [](const TSaveRec& r) -> std::int64_t { return r.Interval; }},
      {244, [](const TSaveRec& r) -> std::int64_t { return r.Level; }},
  };
  for (const Row& row : rows) {
    // A blank image for each row, so just the four bytes at this offset can give the field its
    // value.
    Image b{};
    Put32(b, row.offset, 0x01020304);
    // The four bytes differ, so a wrong byte order or an offset off by one gives another number:
    // read backwards it would be 0x04030201.
    EXPECT_EQ(row.field(save::UnpackSaveRec(b)), 0x01020304) << "offset " << row.offset;
  }
  Image b{};
  // A step to the left is negative and must come back with its sign, not as 4294967289.
  Put32(b, 220, static_cast<std::uint32_t>(-7));
  EXPECT_EQ(save::UnpackSaveRec(b).Dx[0], -7);
}

// The flags may hold any byte, and 2, 3 and 0xFF must not be turned into 1, or packing would
// change the file.
TEST(SaveRecord, BooleansStayBytesAtTheirOffsets) {
  Image b{};
  b[0] = 1;
  b[149] = 2;
  b[180] = 1;
  b[181] = 3;
  b[188] = 1;
  b[189] = 0xFF;
  b[240] = 1;
  TSaveRec r = save::UnpackSaveRec(b);
  EXPECT_EQ(r.Used[0], 1);
  EXPECT_EQ(r.Used[149], 2) << "a non-standard true is kept as read";
  EXPECT_EQ(r.StageCleared, 1);
  EXPECT_EQ(r.GameOver, 3);
  EXPECT_EQ(r.HintShown, 1);
  EXPECT_EQ(r.BonusTofu, 0xFF);
  EXPECT_EQ(r.QuestionActive, 1);
}

TEST(SaveRecord, ShortInputFillsOnlyTheStartAndLongInputIsCut) {
  Image full{};
  Put32(full, 176, 2);  // Stage
  Put32(full, 196, 1500);
  Put32(full, 200, 1700);
  Put32(full, 244, 1);
  // 200 bytes end just after the first best score at 196 to 199. The second one, at 200, and the
  // level at 244 are cut off and read as 0.
  std::vector<std::uint8_t> shortFile(full.begin(), full.begin() + 200);
  TSaveRec r = save::UnpackSaveRec(shortFile);
  EXPECT_EQ(r.Stage, 2);
  EXPECT_EQ(r.HighScore[0], 1500);
  EXPECT_EQ(r.HighScore[1], 0);
  EXPECT_EQ(r.Level, 0);

  std::vector<std::uint8_t> longFile(full.begin(), full.end());
  longFile.resize(5000, 0xAB);
  EXPECT_EQ(save::UnpackSaveRec(longFile), save::UnpackSaveRec(full));
  // Empty input is no error and gives a default record.
  EXPECT_EQ(save::UnpackSaveRec({}), TSaveRec{});
}

TEST(SaveRecord, PackIsTheTwinOfUnpackReservedBytesIncluded) {
  // A fixed seed repeats the same 20 images in each run. Random bytes also fill the places between
  // the known fields, so those have to be carried along too.
  std::mt19937 rng(248);
  for (int round = 0; round < 20; ++round) {
    Image b{};
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    EXPECT_EQ(save::PackSaveRec(save::UnpackSaveRec(b)), b);
  }
}

}  // namespace

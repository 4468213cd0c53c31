// The saved-game record: the 248-byte image of data/record1.dat, little-endian, and its
// pure packing to and from bytes. Booleans stay bytes here: a stored 2 is "true" when
// read as byte != 0, but is never squeezed into a bool on the way in.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace save {

inline constexpr std::size_t kSaveRecSize = 248;

struct TSaveRec {
  std::array<std::uint8_t, 150> Used{};       // offset 0: drawn flag of built-in question k
  std::array<std::uint8_t, 2> Reserved150{};  // alignment gap, kept as read
  std::int32_t QNo = 0;                       // 152
  std::int32_t UsedCount = 0;                 // 156
  std::int32_t SeikaiCount = 0;               // 160
  std::int32_t StageSeikaiCount = 0;          // 164
  std::int32_t Points = 0;                    // 168
  std::int32_t Elapsed = 0;                   // 172: seconds into the stage
  std::int32_t Stage = 0;                     // 176: below 1 means no game to resume
  std::uint8_t StageCleared = 0;              // 180
  std::uint8_t GameOver = 0;                  // 181
  std::array<std::uint8_t, 2> Reserved182{};
  std::int32_t StageStartScore = 0;           // 184
  std::uint8_t HintShown = 0;                 // 188
  std::uint8_t BonusTofu = 0;                 // 189
  std::array<std::uint8_t, 2> Reserved190{};
  std::int32_t MovePattern = 0;               // 192
  std::array<std::int32_t, 2> HighScore{};    // 196: easy, hard
  std::array<std::int32_t, 4> Slot{};         // 204
  std::array<std::int32_t, 4> Dx{};           // 220: pixels per frame
  std::uint32_t Interval = 0;                 // 236: frame time in ms
  std::uint8_t QuestionActive = 0;            // 240
  std::array<std::uint8_t, 3> Reserved241{};
  std::int32_t Level = 0;                     // 244

  friend bool operator==(const TSaveRec&, const TSaveRec&) = default;
};

// Reads an image from the start of a file's bytes. A shorter input fills only the start
// of the image and leaves the rest zero; bytes past the 248th are ignored.
TSaveRec UnpackSaveRec(std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, kSaveRecSize> PackSaveRec(const TSaveRec& rec);

// The stamps of a record file's bytes (16 hexadecimal digits each), kept beside what the
// INI file holds for a saved game (its added question, its review mark) so that a resume
// can tell whether that belongs to the record read or to another save. A save writes the
// stamp of the saved game, which leaves the best scores out: a best score merged in later
// (a game clear written late) moves no other game's stamp. Files of earlier versions carry
// the stamp of the whole record, which is still taken.
std::string RecordStamp(std::span<const std::uint8_t> bytes);
std::string WholeRecordStamp(std::span<const std::uint8_t> bytes);
struct RecordStamps {
  std::string Game;   // RecordStamp: what a save writes
  std::string Whole;  // WholeRecordStamp: what earlier versions wrote
  // Whether a stamp found in the INI file is one of this record's.
  bool Names(std::u16string_view stamp) const;
};
RecordStamps StampsOf(std::span<const std::uint8_t> bytes);

// The best scores a save writes: per level the higher of ours and the one in the record
// file as it is on disk now, so that a game never lowers what another one reached. A
// score the file holds only in part, or outside 0..10^9, is not taken.
std::array<std::int32_t, 2> MergeBestScores(const std::array<std::int32_t, 2>& ours,
                                            std::span<const std::uint8_t> onDisk);

}  // namespace save

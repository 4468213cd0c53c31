/*
 * Turns the record's bytes into a TSaveRec and back through one table of offsets, so the file
 * layout does not depend on how the struct lies in memory. The same bytes yield two hash stamps,
 * one of them without the best scores, which RecordStamps compares with a stamp found elsewhere.
 * Merging best scores unpacks the bytes on disk and takes a score from them only after checking
 * their length and its range.
 */
#include "save/save_record.h"

#include <algorithm>
#include <cstring>

#include "save/record_check.h"

namespace save {

namespace {

// Field offsets of the file layout.
enum Offset : std::size_t {
  // The fields fill bytes 0 to 247 with no gap or overlap; changing one offset makes records
  // already written read wrongly.
  kUsed = 0, kReserved150 = 150, kQNo = 152, kUsedCount = 156, kSeikaiCount = 160,
  kStageSeikaiCount = 164, kPoints = 168, kElapsed = 172, kStage = 176, kStageCleared = 180,
  kGameOver = 181, kReserved182 = 182, kStageStartScore = 184, kHintShown = 188,
  kBonusTofu = 189, kReserved190 = 190, kMovePattern = 192, kHighScore = 196, kSlot = 204,
  kDx = 220, kInterval = 236, kQuestionActive = 240, kReserved241 = 241, kLevel = 244,
};

using Image = std::array<std::uint8_t, kSaveRecSize>;

std::uint32_t GetU32(const Image& b, std::size_t o) {
  // The top byte is cast before its shift: promoted to int, a byte of 128 or more shifted by 24
  // would reach the sign bit. Bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
  return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}
std::int32_t GetI32(const Image& b, std::size_t o) { return static_cast<std::int32_t>(GetU32(b, o)); }

void PutU32(Image& b, std::size_t o, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[o + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutI32(Image& b, std::size_t o, std::int32_t v) { PutU32(b, o, static_cast<std::uint32_t>(v)); }

template <std::size_t N>
void GetBytes(const Image& b, std::size_t o, std::array<std::uint8_t, N>& out) {
  std::copy_n(b.begin() + o, N, out.begin());
}
template <std::size_t N>
void PutBytes(Image& b, std::size_t o, const std::array<std::uint8_t, N>& in) {
  std::copy_n(in.begin(), N, b.begin() + o);
}

}  // namespace

TSaveRec UnpackSaveRec(std::span<const std::uint8_t> bytes) {
  Image b{};
  // The zeros of `b` stand for what a short input lacks; an empty one gives Stage 0, which
  // IsResumable refuses.
  std::copy_n(bytes.begin(), std::min(bytes.size(), kSaveRecSize), b.begin());
  TSaveRec r;
  GetBytes(b, kUsed, r.Used);
  GetBytes(b, kReserved150, r.Reserved150);
  r.QNo = GetI32(b, kQNo);
  r.UsedCount = GetI32(b, kUsedCount);
  r.SeikaiCount = GetI32(b, kSeikaiCount);
  r.StageSeikaiCount = GetI32(b, kStageSeikaiCount);
  r.Points = GetI32(b, kPoints);
  r.Elapsed = GetI32(b, kElapsed);
  r.Stage = GetI32(b, kStage);
  r.StageCleared = b[kStageCleared];
  r.GameOver = b[kGameOver];
  GetBytes(b, kReserved182, r.Reserved182);
  r.StageStartScore = GetI32(b, kStageStartScore);
  r.HintShown = b[kHintShown];
  r.BonusTofu = b[kBonusTofu];
  GetBytes(b, kReserved190, r.Reserved190);
  r.MovePattern = GetI32(b, kMovePattern);
  for (std::size_t i = 0; i < 2; ++i) r.HighScore[i] = GetI32(b, kHighScore + 4 * i);
  for (std::size_t i = 0; i < 4; ++i) r.Slot[i] = GetI32(b, kSlot + 4 * i);
  for (std::size_t i = 0; i < 4; ++i) r.Dx[i] = GetI32(b, kDx + 4 * i);
  r.Interval = GetU32(b, kInterval);
  r.QuestionActive = b[kQuestionActive];
  GetBytes(b, kReserved241, r.Reserved241);
  r.Level = GetI32(b, kLevel);
  return r;
}

std::array<std::uint8_t, kSaveRecSize> PackSaveRec(const TSaveRec& r) {
  // Every byte is written from a field, the reserved ones included, so packing an unpacked
  // 248-byte image gives the same bytes and hence the same stamps.
  Image b{};
  PutBytes(b, kUsed, r.Used);
  PutBytes(b, kReserved150, r.Reserved150);
  PutI32(b, kQNo, r.QNo);
  PutI32(b, kUsedCount, r.UsedCount);
  PutI32(b, kSeikaiCount, r.SeikaiCount);
  PutI32(b, kStageSeikaiCount, r.StageSeikaiCount);
  PutI32(b, kPoints, r.Points);
  PutI32(b, kElapsed, r.Elapsed);
  PutI32(b, kStage, r.Stage);
  b[kStageCleared] = r.StageCleared;
  b[kGameOver] = r.GameOver;
  PutBytes(b, kReserved182, r.Reserved182);
  PutI32(b, kStageStartScore, r.StageStartScore);
  b[kHintShown] = r.HintShown;
  b[kBonusTofu] = r.BonusTofu;
  PutBytes(b, kReserved190, r.Reserved190);
  PutI32(b, kMovePattern, r.MovePattern);
  for (std::size_t i = 0; i < 2; ++i) PutI32(b, kHighScore + 4 * i, r.HighScore[i]);
  for (std::size_t i = 0; i < 4; ++i) PutI32(b, kSlot + 4 * i, r.Slot[i]);
  for (std::size_t i = 0; i < 4; ++i) PutI32(b, kDx + 4 * i, r.Dx[i]);
  PutU32(b, kInterval, r.Interval);
  b[kQuestionActive] = r.QuestionActive;
  PutBytes(b, kReserved241, r.Reserved241);
  PutI32(b, kLevel, r.Level);
  return b;
}

namespace {

// FNV-1a, 64 bits, of the bytes outside [skipFrom, skipTo): any change of them changes the
// stamp, by all odds.
std::string Fnv1aStamp(std::span<const std::uint8_t> bytes, std::size_t skipFrom, std::size_t skipTo) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i >= skipFrom && i < skipTo) continue;
    h ^= bytes[i];
    // Unsigned, so the product wraps modulo 2^64, as FNV needs.
    h *= 0x100000001b3ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Filled from the last digit back, so a small hash keeps its leading zeros and the stamp is 16
  // digits long.
  for (int i = 15; i >= 0; --i, h >>= 4) out[static_cast<std::size_t>(i)] = kHex[h & 0xF];
  return out;
}

}  // namespace

// Leaves out bytes 196 to 203, the two best scores.
std::string RecordStamp(std::span<const std::uint8_t> bytes) { return Fnv1aStamp(bytes, kHighScore, kSlot); }

std::string WholeRecordStamp(std::span<const std::uint8_t> bytes) { return Fnv1aStamp(bytes, 0, 0); }

bool RecordStamps::Names(std::u16string_view stamp) const {
  // Both ranges are given with their ends, so a stamp cut short is unequal; the digits are ASCII,
  // so char16_t and char compare by value.
  auto is = [&](const std::string& s) { return std::equal(stamp.begin(), stamp.end(), s.begin(), s.end()); };
  return is(Game) || is(Whole);
}

RecordStamps StampsOf(std::span<const std::uint8_t> bytes) { return {RecordStamp(bytes), WholeRecordStamp(bytes)}; }

std::array<std::int32_t, 2> MergeBestScores(const std::array<std::int32_t, 2>& ours,
                                            std::span<const std::uint8_t> onDisk) {
  std::array<std::int32_t, 2> merged = ours;
  const TSaveRec disk = UnpackSaveRec(onDisk);
  for (std::size_t level = 0; level < 2; ++level) {
    // Unpacking pads with zeros, which could make a cut score look valid, so the length decides:
    // 200 bytes for level 0, 204 for level 1. With ours 1200 and 1500, a full record holding 3000
    // and 900 gives 3000 and 1500.
    const bool whole = onDisk.size() >= kHighScore + 4 * (level + 1);
    const std::int64_t theirs = disk.HighScore[level];
    if (whole && theirs >= 0 && theirs <= kLargestCount && theirs > merged[level]) {
      merged[level] = static_cast<std::int32_t>(theirs);
    }
  }
  return merged;
}

}  // namespace save

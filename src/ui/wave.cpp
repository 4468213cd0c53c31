/*
 * Finds the sample format of a WAV file and where its samples lie, from the first bytes alone.
 * ParseWaveHead walks the chunks, takes the format from "fmt " and returns at the first "data"
 * chunk, which must come after it. The readers Le32, Le16 and Tag check no bounds, so each call
 * relies on a size test made before it.
 */
#include "ui/wave.h"

#include <algorithm>
#include <array>

namespace ui {

namespace {

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  // Widened before shifting: a top byte of 0x80 or more, shifted by 24, would not fit an int.
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char (&tag)[5]) {
  return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The tail that every WAVE_FORMAT_EXTENSIBLE sub-format GUID shares after its tag.
constexpr std::array<std::uint8_t, 14> kGuidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The tag and the sample width decide together; a pair not listed here makes ParseWaveHead refuse
// the file.
std::optional<SampleFormat> FormatOf(std::uint16_t tag, std::uint16_t bits) {
  if (tag == kPcm) {
    switch (bits) {
      case 8: return SampleFormat::U8;
      case 16: return SampleFormat::S16LE;
      case 24: return SampleFormat::S24LE;
      case 32: return SampleFormat::S32LE;
      default: return std::nullopt;
    }
  }
  if (tag == kFloat && bits == 32) return SampleFormat::Float32LE;
  return std::nullopt;
}

}  // namespace

int WaveFormat::FrameBytes() const {
  switch (Format) {
    case SampleFormat::U8: return Channels;
    case SampleFormat::S16LE: return 2 * Channels;
    case SampleFormat::S24LE: return 3 * Channels;
    case SampleFormat::S32LE:
    case SampleFormat::Float32LE: return 4 * Channels;
  }
  return 0;
}

std::optional<WaveFormat> ParseWaveHead(std::span<const std::uint8_t> head, std::uint64_t fileSize) {
  // Bytes beyond the stated file size or the limit are ignored. The file size is capped at
  // SIZE_MAX first, so the cast cannot cut off high bits.
  head = head.first(std::min({head.size(), kWaveHeadLimit,
                              static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, SIZE_MAX))}));
  if (head.size() < 12 || !Tag(head, 0, "RIFF") || !Tag(head, 8, "WAVE")) return std::nullopt;

  std::optional<WaveFormat> wave;
  std::size_t at = 12;
  // Chunks follow one another, each padded to an even length.
  while (at + 8 <= head.size()) {
    const std::uint64_t size = Le32(head, at + 4);
    const std::size_t body = at + 8;
    if (Tag(head, at, "fmt ")) {
      if (size < 16 || body + 16 > head.size()) return std::nullopt;
      std::uint16_t tag = Le16(head, body);
      const std::uint16_t channels = Le16(head, body + 2);
      const std::uint32_t rate = Le32(head, body + 4);
      const std::uint16_t bits = Le16(head, body + 14);
      if (tag == kExtensible) {
        if (size < 40 || body + 40 > head.size()) return std::nullopt;
        // The sub-format GUID fills bytes 24 to 39 of the chunk: two of tag, then this tail. Only
        // with the tail matched does the tag mean what a plain one does.
        if (!std::equal(kGuidTail.begin(), kGuidTail.end(), head.begin() + static_cast<std::ptrdiff_t>(body + 26))) {
          return std::nullopt;
        }
        tag = Le16(head, body + 24);
      }
      const auto format = FormatOf(tag, bits);
      // At least one channel also keeps the frame size, the divisor below, from being zero.
      if (!format || channels < 1 || channels > 8 || rate < 1 || rate > 384000) return std::nullopt;
      wave = WaveFormat{*format, channels, rate, 0, 0};
    } else if (Tag(head, at, "data")) {
      // The samples need not fit in the head: only where they start must.
      if (!wave || body > fileSize) return std::nullopt;
      // A chunk size larger than the file is cut to the bytes that remain; the check above keeps
      // the subtraction from wrapping.
      const std::uint64_t held = std::min<std::uint64_t>(size, fileSize - body);
      const auto frame = static_cast<std::uint64_t>(wave->FrameBytes());
      wave->DataOffset = body;
      // Drops a partial last frame: 10 bytes of 16-bit stereo, at 4 a frame, give 8.
      wave->DataBytes = held / frame * frame;
      return wave;
    }
    // An odd size is followed by one pad byte: a 5-byte chunk at 12 leads to 12 + 8 + 5 + 1 = 26.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

}  // namespace ui

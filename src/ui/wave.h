// The layout of a wave file's sound: what a sound server needs to play its samples
// straight from the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace ui {

enum class SampleFormat { U8, S16LE, S24LE, S32LE, Float32LE };

struct WaveFormat {
  SampleFormat Format = SampleFormat::S16LE;
  int Channels = 1;
  std::uint32_t Rate = 0;       // frames per second
  std::uint64_t DataOffset = 0;  // where the first sample lies in the file
  std::uint64_t DataBytes = 0;   // whole frames only, never past the end of the file

  int FrameBytes() const;
};

// Wave files the game plays: RIFF WAVE with integer samples of 8, 16, 24 or 32 bits or
// 32-bit floats (plain or WAVE_FORMAT_EXTENSIBLE), 1 to 8 channels, 1 Hz to 384 kHz.
inline constexpr std::size_t kWaveHeadLimit = 64u << 10;  // bytes searched for the data chunk

// Reads the layout from the head of a file `fileSize` bytes long: its first bytes, up to
// kWaveHeadLimit. Nothing for anything else, a data chunk beyond the head included. A
// data chunk that claims more than the file holds (a recording cut short, or a writer
// that never filled in the size) is taken as far as the file goes.
std::optional<WaveFormat> ParseWaveHead(std::span<const std::uint8_t> head, std::uint64_t fileSize);

}  // namespace ui

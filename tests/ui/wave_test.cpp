// The wave-file layouts the game's sound player takes, and those it leaves silent.
#include <gtest/gtest.h>

#include <filesystem>

#include "ui/file_io.h"
#include "ui/wave.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low n bytes of v, lowest first, as RIFF numbers are stored: 70000 is 0x11170, so four
// bytes give 70 11 01 00.
void Put(Bytes& b, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Tag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// The defaults make a file the parser takes, so a test names only what it changes. The claimed
// size and the bytes present are separate so that a header can disagree with its file.
struct Layout {
  std::uint16_t tag = 1;  // PCM
  std::uint16_t channels = 1;
  std::uint32_t rate = 44100;
  std::uint16_t bits = 16;
  std::uint16_t subTag = 0;   // with tag 0xFFFE: the sub-format's own tag
  bool guid = true;           // with tag 0xFFFE: the standard GUID tail
  Bytes before;               // chunks between "fmt " and "data"
  std::uint32_t claimed = 8;  // the data chunk's size field
  std::size_t samples = 8;    // bytes of samples really present
};

Bytes Wave(const Layout& l) {
  Bytes b;
  Tag(b, "RIFF");
  Put(b, 0, 4);  // readers ignore the RIFF size; so do we
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  const bool ext = l.tag == 0xFFFE;
  // The long form is the 16 plain bytes, a 2-byte extension size and the 22 bytes it announces: 2
  // for valid bits, 4 for the channel mask and 16 for the GUID.
  Put(b, ext ? 40 : 16, 4);
  Put(b, l.tag, 2);
  Put(b, l.channels, 2);
  Put(b, l.rate, 4);
  // Bytes per second, then bytes per frame: the defaults give 44100 * 1 * 16 / 8 = 88200 and 2.
  Put(b, l.rate * l.channels * l.bits / 8, 4);
  Put(b, l.channels * l.bits / 8, 2);
  Put(b, l.bits, 2);
  if (ext) {
    Put(b, 22, 2);
    Put(b, l.bits, 2);
    Put(b, 0, 4);  // channel mask
    Put(b, l.subTag, 2);
    const Bytes tail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    // The sub-format's tag is the GUID's first two bytes and stays as given, so a foreign GUID
    // differs only in these 14.
    for (std::uint8_t v : tail) b.push_back(l.guid ? v : 0x42);
  }
  // These bytes go in as they are, so the caller supplies each chunk's id, size and padding.
  b.insert(b.end(), l.before.begin(), l.before.end());
  Tag(b, "data");
  Put(b, l.claimed, 4);
  b.insert(b.end(), l.samples, 0x11);
  return b;
}

// The plain layout above, changed as `change` says.
template <typename Change>
Layout With(Change change) {
  Layout l;
  change(l);
  return l;
}

// Hands over the whole file as the head, so any limit on how far the search goes is
// ParseWaveHead's own.
std::optional<ui::WaveFormat> Parse(const Bytes& b) { return ui::ParseWaveHead(b, b.size()); }

TEST(WaveHead, EveryShippedSoundIsMonoSixteenBitAt44100AndItsSamplesRunToTheEndOfTheFile) {
  for (const char* name : {"bonus2.wav", "impact09.wav", "seikai.wav", "buzz02.wav", "fanfare4.wav", "fanfare5.wav",
                           "ending1.wav"}) {
    const auto bytes = ui::ReadFileBytes(std::string(JUKUGO_SOURCE_DIR) + "/data/" + name);
    ASSERT_TRUE(bytes) << name;
    const auto wave = ui::ParseWaveHead({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()},
                                        bytes->size());
    ASSERT_TRUE(wave) << name;
    EXPECT_EQ(wave->Format, ui::SampleFormat::S16LE) << name;
    EXPECT_EQ(wave->Channels, 1) << name;
    EXPECT_EQ(wave->Rate, 44100u) << name;
    // Equality means that no sample was dropped as part of a broken frame and that no chunk
    // follows the samples.
    EXPECT_EQ(wave->DataOffset + wave->DataBytes, bytes->size()) << name;
  }
}

TEST(WaveHead, TakesTheSampleFormatsASoundServerPlaysAsTheyAre) {
  struct Row {
    const char* what;
    Layout layout;
    ui::SampleFormat format;
  };
  // The 24-bit row needs its own size: a frame takes 3 bytes, so the default 8 would be cut to 6
  // and no longer equal the samples written. 32 bits appear under tags 1 and 3 because the tag
  // alone tells integers from floats.
  const Row rows[] = {
      {"8-bit stereo", With([](Layout& l) { l.channels = 2, l.rate = 22050, l.bits = 8; }), ui::SampleFormat::U8},
      {"24-bit", With([](Layout& l) { l.bits = 24, l.claimed = 6, l.samples = 6; }), ui::SampleFormat::S24LE},
      {"32-bit", With([](Layout& l) { l.bits = 32; }), ui::SampleFormat::S32LE},
      {"32-bit float", With([](Layout& l) { l.tag = 3, l.rate = 48000, l.bits = 32; }), ui::SampleFormat::Float32LE},
      {"extensible 16-bit", With([](Layout& l) { l.tag = 0xFFFE, l.channels = 2, l.subTag = 1; }),
       ui::SampleFormat::S16LE},
      {"extensible float", With([](Layout& l) { l.tag = 0xFFFE, l.bits = 32, l.subTag = 3; }),
       ui::SampleFormat::Float32LE},
  };
  for (const Row& r : rows) {
    const auto wave = Parse(Wave(r.layout));
    ASSERT_TRUE(wave) << r.what;
    EXPECT_EQ(wave->Format, r.format) << r.what;
    EXPECT_EQ(wave->Channels, r.layout.channels) << r.what;
    EXPECT_EQ(wave->Rate, r.layout.rate) << r.what;
    EXPECT_EQ(wave->DataBytes, r.layout.samples) << r.what;
  }
}

TEST(WaveHead, FindsTheSamplesPastOtherChunksAndTakesNoMoreThanTheFileHoldsInWholeFrames) {
  Layout listed;
  // The size field says 3, but the chunk takes 12 bytes with its 8-byte header and the padding. A
  // reader that forgot the padding would look for the next id one byte early and miss "data".
  listed.before = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd size, padded
  const Bytes withList = Wave(listed);
  auto wave = Parse(withList);
  ASSERT_TRUE(wave);
  // The samples are the last 8 bytes of the file, so their start is known without adding up the
  // chunks.
  EXPECT_EQ(wave->DataOffset, withList.size() - 8);

  // A writer that never filled in the size, and a recording cut short mid-frame.
  const Layout unsized = With([](Layout& l) { l.channels = 2, l.claimed = 0xFFFFFFFFu, l.samples = 4003; });
  wave = Parse(Wave(unsized));
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->DataBytes, 4000u);
}

TEST(WaveHead, LeavesSilentWhatASoundServerCannotPlayAsItIs) {
  struct Row {
    const char* what;
    Bytes bytes;
  };
  Bytes notRiff = Wave(Layout());
  notRiff[0] = 'X';
  // The samples come with no format known yet, and the bytes end there.
  Bytes dataFirst = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 2, 0, 0, 0, 1, 2};
  Bytes cutFmt = Wave(Layout());
  // The body of "fmt " runs from byte 20 to 35, so 30 bytes leave 10 of its 16.
  cutFmt.resize(30);
  // A well-formed file whose "data" chunk starts only at byte 70044, after 12 bytes of RIFF
  // header, 24 of "fmt " and 70008 of "JUNK". It is refused for that distance alone.
  Layout farData;
  farData.before = {'J', 'U', 'N', 'K'};
  Put(farData.before, 70000, 4);
  farData.before.resize(farData.before.size() + 70000);
  const Row rows[] = {
      {"not RIFF", notRiff},
      {"ADPCM", Wave(With([](Layout& l) { l.tag = 2, l.bits = 4; }))},
      {"12-bit", Wave(With([](Layout& l) { l.bits = 12; }))},
      {"64-bit float", Wave(With([](Layout& l) { l.tag = 3, l.bits = 64; }))},
      {"no channels", Wave(With([](Layout& l) { l.channels = 0; }))},
      {"nine channels", Wave(With([](Layout& l) { l.channels = 9; }))},
      {"rate 0", Wave(With([](Layout& l) { l.rate = 0; }))},
      {"extensible with a foreign GUID", Wave(With([](Layout& l) { l.tag = 0xFFFE, l.subTag = 1, l.guid = false; }))},
      {"data before fmt", dataFirst},
      {"cut inside fmt", cutFmt},
      {"samples past the head searched", Wave(farData)},
      {"nothing at all", {}},
  };
  for (const Row& r : rows) EXPECT_FALSE(Parse(r.bytes)) << r.what;
}

}  // namespace

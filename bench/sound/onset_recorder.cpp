// Records a PulseAudio source (by default the monitor of the null sink "null") and prints,
// for every sound it heard, when its first and last non-silent samples passed the sink,
// on the steady clock that the game's own event log uses. Prints "ready" once recording,
// and the sounds when the time is up.
//
// The source runs at its sample rate, so sample k passed at base + k / rate. `base` is
// the earliest that the samples read so far could have passed: the smallest over all
// reads of (time of the read - samples read / rate), which leaves out how late this
// process was scheduled to read them.
// Usage: onset_recorder SECONDS [SOURCE [RAW_FILE]]   (PULSE_SERVER names the server)
// RAW_FILE, when given, receives every sample recorded: mono, 16-bit little-endian.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr int kFrames = 64;               // samples per read: 1.5 ms
constexpr int kSilentAbove = 2;           // a sample of at most this magnitude is silence
constexpr double kGapMs = 150;            // this much silence ends a sound

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: onset_recorder SECONDS [SOURCE]\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const char* source = argc > 2 ? argv[2] : "null.monitor";
  std::FILE* raw = argc > 3 ? std::fopen(argv[3], "wb") : nullptr;
  const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.fragsize = kFrames * 2;
  int error = 0;
  pa_simple* rec = pa_simple_new(nullptr, "onset_recorder", PA_STREAM_RECORD, source, "record", &spec, nullptr,
                                 &attr, &error);
  if (!rec) {
    std::fprintf(stderr, "onset_recorder: %s\n", pa_strerror(error));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  struct Sound {
    std::int64_t first, last;  // sample numbers
    int peak;
  };
  std::vector<Sound> sounds;
  const auto gap = static_cast<std::int64_t>(kGapMs * kRate / 1000);
  const double end = NowMs() + seconds * 1000;
  std::array<std::int16_t, kFrames> block{};
  std::int64_t read = 0;
  double base = 1e300;
  bool sounding = false;
  while (NowMs() < end) {
    if (pa_simple_read(rec, block.data(), sizeof block, &error) < 0) {
      std::fprintf(stderr, "onset_recorder: %s\n", pa_strerror(error));
      return 1;
    }
    if (raw) std::fwrite(block.data(), sizeof block, 1, raw);
    for (int i = 0; i < kFrames; ++i, ++read) {
      const int magnitude = std::abs(static_cast<int>(block[static_cast<std::size_t>(i)]));
      if (magnitude > kSilentAbove) {
        if (!sounding) sounds.push_back({read, read, 0});
        sounding = true;
        sounds.back().last = read;
        if (magnitude > sounds.back().peak) sounds.back().peak = magnitude;
      } else if (sounding && read - sounds.back().last > gap) {
        sounding = false;
      }
    }
    base = std::min(base, NowMs() - static_cast<double>(read) * 1000.0 / kRate);
  }
  pa_simple_free(rec);
  if (raw) std::fclose(raw);
  const auto at = [&](std::int64_t sample) { return base + static_cast<double>(sample) * 1000.0 / kRate; };
  for (const Sound& s : sounds) std::printf("onset_ms=%.2f end_ms=%.2f peak=%d\n", at(s.first), at(s.last), s.peak);
  return 0;
}

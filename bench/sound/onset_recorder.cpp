// Records a PulseAudio source (by default the monitor of the null sink "null") and prints,
// for every sound it heard, when its first and last non-silent samples passed the sink,
// on the steady clock that the game's own event log uses. Prints "ready" once recording
// has settled, and the sounds when the time is up.
//
// The source runs at its sample rate, so sample k passed at base + k / rate. `base` is
// the earliest that the samples read could have passed: the smallest over the reads of
// (time of the read - samples read / rate), which leaves out how late this process was
// scheduled to read them. The reads of the first second are left out of it: a new
// recording is first handed what the source had already buffered, all at once.
// Usage: onset_recorder SECONDS [SOURCE [RAW_FILE]]   (PULSE_SERVER names the server)
// SECONDS count from "ready"; SIGTERM or SIGINT ends the recording sooner.
// RAW_FILE, when given, receives every sample recorded: mono, 16-bit little-endian.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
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

std::atomic<bool> stopped{false};
void Stop(int) { stopped = true; }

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
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, kRate, 1};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.fragsize = kFrames * 2;
  int error = 0;
  pa_simple* rec = pa_simple_new(nullptr, "onset_recorder", PA_STREAM_RECORD, source, "record", &sampleFormat, nullptr,
                                 &attr, &error);
  if (!rec) {
    std::fprintf(stderr, "onset_recorder: %s\n", pa_strerror(error));
    return 1;
  }
  struct Sound {
    std::int64_t first, last;  // sample numbers
    int peak;
  };
  std::vector<Sound> sounds;
  const auto gap = static_cast<std::int64_t>(kGapMs * kRate / 1000);
  const double settled = NowMs() + 1000;
  const double end = settled + seconds * 1000;
  bool ready = false;
  std::array<std::int16_t, kFrames> block{};
  std::int64_t read = 0;
  double base = 1e300;
  bool sounding = false;
  while (NowMs() < end && !stopped) {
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
    const double now = NowMs();
    if (now < settled) continue;
    if (!ready) {
      std::printf("ready\n");
      std::fflush(stdout);
      ready = true;
    }
    base = std::min(base, now - static_cast<double>(read) * 1000.0 / kRate);
  }
  pa_simple_free(rec);
  if (raw) std::fclose(raw);
  const auto at = [&](std::int64_t sample) { return base + static_cast<double>(sample) * 1000.0 / kRate; };
  for (const Sound& s : sounds) std::printf("onset_ms=%.2f end_ms=%.2f peak=%d\n", at(s.first), at(s.last), s.peak);
  return 0;
}

#include "qt/sound_player.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <vector>

namespace qtfront {

namespace {

// How long a connection may take before the server counts as absent, and how often, on
// the player's clock, a sound asked for without a server tries again (a server started
// after the game).
constexpr int kConnectMs = 3000;
constexpr auto kRetryEvery = std::chrono::seconds(5);

// Up to n bytes of the file from its start; fewer at its end or on an error.
std::vector<std::uint8_t> Head(int fd, std::size_t n) {
  std::vector<std::uint8_t> head(n);
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ::pread(fd, head.data() + got, n - got, static_cast<off_t>(got));
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  head.resize(got);
  return head;
}

}  // namespace

SoundPlayer::~SoundPlayer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void SoundPlayer::Play(std::string path) {
  const SoundTime asked = clock_();
  {
    std::lock_guard lock(mutex_);
    request_ = Request{std::move(path), asked};
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void SoundPlayer::Run() {
  std::string why;
  std::unique_ptr<SoundOutput> output = load_(why);
  if (!output) {
    std::cerr << "jukugo-rakka: the game plays without sound: " << why << '\n';
  } else if (!output->Connect(kConnectMs, why)) {
    std::cerr << "jukugo-rakka: no sound server, the game plays without sound: " << why << '\n';
  }
  SoundTime lastTry = clock_();
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || request_.has_value(); });
      if (stopping_) break;
      request = std::move(*request_);
      request_.reset();
    }
    if (!output) continue;
    if (!output->Connected()) {
      // The server went away, or was never there: a new try now and then, in silence.
      const SoundTime now = clock_();
      if (now - lastTry < kRetryEvery) continue;
      lastTry = now;
      if (!output->Connect(kConnectMs, why)) continue;
    }
    // A sound that waited for the connection, or behind a slow hand-over of the sound
    // before it, belongs to a moment of play that is gone.
    const SoundTime now = clock_();
    if (now > request.asked + kSoundStartLimit) {
      SayDropped(request.asked, now);
      output->Stop();
      continue;
    }
    PlayFile(*output, request);
  }
  if (output) output->Stop();
}

void SoundPlayer::PlayFile(SoundOutput& output, const Request& request) {
  // Never blocks on a FIFO: anything but a regular file is refused once it is open.
  const int fd = ::open(request.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    output.Stop();
    return;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // The data chunk nearly always starts within the first few hundred bytes.
  std::optional<ui::WaveFormat> format = ui::ParseWaveHead(Head(fd, 4096), size);
  if (!format && size > 4096) format = ui::ParseWaveHead(Head(fd, ui::kWaveHeadLimit), size);
  if (!format || format->DataBytes == 0) {
    ::close(fd);
    output.Stop();
    return;
  }
  const SoundTime asked = request.asked;
  output.Play({fd, *format, asked + kSoundStartLimit, clock_,
               [this, asked](SoundTime found) { SayDropped(asked, found); }});
}

void SoundPlayer::SayDropped(SoundTime asked, SoundTime found) {
  if (saidDropped_.exchange(true)) return;
  const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(found - asked);
  std::cerr << "jukugo-rakka: a sound could not start until " << late.count()
            << " ms after the game asked for it and was dropped (a sound starts within " << kSoundStartLimit.count()
            << " ms or not at all); later ones are dropped without a word\n";
}

std::unique_ptr<SoundOutput> LoadSoundModule(const std::string& path, std::string& why) {
  // Never unloaded: the output's code lives in it until the process ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    why = ::dlerror();
    return nullptr;
  }
  auto make = reinterpret_cast<NewSoundOutput>(::dlsym(module, kSoundOutputEntry));
  if (!make) {
    why = path + ": no " + kSoundOutputEntry;
    return nullptr;
  }
  return std::unique_ptr<SoundOutput>(make());
}

}  // namespace qtfront

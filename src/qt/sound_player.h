// Plays the game's sounds on a thread of its own, so that the window never waits for a
// sound: the request is handed over and the call returns at once.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "qt/sound_output.h"

namespace qtfront {

class SoundPlayer {
 public:
  // Makes the output on the player's thread, or gives null with the reason in `why`.
  using Loader = std::function<std::unique_ptr<SoundOutput>(std::string& why)>;

  // Nothing is loaded, connected or started until the first sound. `clock` stamps and
  // judges every sound (see kSoundStartLimit).
  explicit SoundPlayer(Loader load, SoundClock clock = std::chrono::steady_clock::now)
      : load_(std::move(load)), clock_(std::move(clock)) {}
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;
  // Cuts what plays and ends the thread.
  ~SoundPlayer();

  // Plays the wave file at `path` (its bytes, whatever their encoding) from its start,
  // cutting the sound that plays. A missing or unplayable file only cuts it. The first
  // call starts the thread, which makes the output and connects it before it plays that
  // sound. Only the latest request that the thread has not taken yet is kept: it would
  // cut the others at once anyway. A sound that cannot start within kSoundStartLimit of
  // this call, behind a slow connection or a stalled server, is dropped: it too only
  // cuts what plays, and the first such sound is named on standard error.
  void Play(std::string path);

 private:
  struct Request {
    std::string path;
    SoundTime asked;
  };

  void Run();
  // Opens the file and hands it to the output; cuts what plays when it is unplayable.
  void PlayFile(SoundOutput& output, const Request& request);
  // Says once in the player's life that a sound came too late to be played.
  void SayDropped(SoundTime asked, SoundTime found);

  Loader load_;
  SoundClock clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> request_;
  bool stopping_ = false;
  std::atomic<bool> saidDropped_{false};
  std::thread thread_;
};

// The output of the sound module at `path` (its bytes); null with the reason in `why`
// when the module or the libraries it needs cannot be loaded.
std::unique_ptr<SoundOutput> LoadSoundModule(const std::string& path, std::string& why);

}  // namespace qtfront

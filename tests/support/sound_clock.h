// What the sound tests share: a clock for the sound player that only the test moves, and
// the samples of the shipped sounds to compare what was played with.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "qt/sound_output.h"
#include "ui/file_io.h"

namespace testing_support {

// A clock that moves only when the test turns it: whether a sound is late never hangs on
// how busy the machine is. Its copies share one hand, and it may be read from any thread.
class HandClock {
 public:
  void Turn(std::chrono::milliseconds by) { *ms_ += by.count(); }
  qtfront::SoundTime Now() const { return At(*ms_); }
  qtfront::SoundClock Reader() const {
    return [ms = ms_] { return At(*ms); };
  }

 private:
  static qtfront::SoundTime At(const std::atomic<std::int64_t>& ms) {
    return qtfront::SoundTime{} + std::chrono::milliseconds(ms.load());
  }

  std::shared_ptr<std::atomic<std::int64_t>> ms_ = std::make_shared<std::atomic<std::int64_t>>(0);
};

// The samples of a shipped sound, as its data chunk holds them.
inline std::string Samples(const std::string& name) {
  auto bytes = ui::ReadFileBytes(std::string(JUKUGO_SOURCE_DIR) + "/data/" + name);
  EXPECT_TRUE(bytes) << name;
  return bytes ? bytes->substr(44) : std::string();  // the shipped files have the plain 44-byte head
}

}  // namespace testing_support

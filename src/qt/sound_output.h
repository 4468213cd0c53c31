// The seam between the game and its sound module: a shared object in the program folder,
// loaded once the window shows, that plays wave files through the desktop's sound
// server. Plain C++: the module links neither Qt nor the game.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/wave.h"

namespace qtfront {

using SoundTime = std::chrono::steady_clock::time_point;
// The clock that stamps each sound with the moment the game asked for it and judges how
// late it is: the steady clock in the game, one turned by hand in the tests. Read from
// the sound player's thread and the output's own.
using SoundClock = std::function<SoundTime()>;

// How long after the game asked for a sound it may still start: a frame or two of play
// (a frame lasts 27 to 50 ms). A sound that cannot start by then is dropped rather than
// heard over whatever the game shows next; a local server that answers at once starts
// one within some 15 ms, the first of a run included.
inline constexpr std::chrono::milliseconds kSoundStartLimit{100};

// A wave file opened for playing: the descriptor (which the output owns from then on and
// closes) and where in it the samples lie, in what layout.
struct SoundClip {
  int Fd = -1;
  ui::WaveFormat Format;
  // The clip's first samples go to the server no later than `StartBy` on `Clock`. When
  // the server makes the output wait past that, the clip is dropped unheard and
  // `Dropped` is told the time it was found late, on the output's own thread.
  SoundTime StartBy = SoundTime::max();
  SoundClock Clock;
  std::function<void(SoundTime)> Dropped;
};

// One sound at a time through one connection to the sound server. The sound player
// makes every call from its one thread.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Connects anew, waiting at most `timeoutMs`; false with the reason in `why` when no
  // server can be reached.
  virtual bool Connect(int timeoutMs, std::string& why) = 0;
  // Whether the connection stands: false before Connect and once the server went away.
  virtual bool Connected() = 0;
  // Cuts what plays, then plays the clip from its start to its end without waiting; or
  // drops it, when the server would let it start only after its `StartBy`.
  virtual void Play(SoundClip clip) = 0;
  // Cuts what plays.
  virtual void Stop() = 0;
};

// The name of the module's entry point, which has the type below and makes a new output.
inline constexpr char kSoundOutputEntry[] = "jukugo_new_sound_output";
using NewSoundOutput = SoundOutput* (*)();

}  // namespace qtfront

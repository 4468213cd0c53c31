// The seam between the game and its sound module: a shared object in the program folder,
// loaded once the window shows, that plays wave files through the desktop's sound
// server. Plain C++: the module links neither Qt nor the game.
#pragma once

#include <cstdint>
#include <string>

#include "ui/wave.h"

namespace qtfront {

// A wave file opened for playing: the descriptor (which the output owns from then on and
// closes) and where in it the samples lie, in what layout.
struct SoundClip {
  int Fd = -1;
  ui::WaveFormat Format;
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
  // Cuts what plays, then plays the clip from its start to its end without waiting.
  virtual void Play(SoundClip clip) = 0;
  // Cuts what plays.
  virtual void Stop() = 0;
};

// The name of the module's entry point, which has the type below and makes a new output.
inline constexpr char kSoundOutputEntry[] = "jukugo_new_sound_output";
using NewSoundOutput = SoundOutput* (*)();

}  // namespace qtfront

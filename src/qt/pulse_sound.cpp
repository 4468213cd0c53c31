// The game's sound module: plays wave files through the desktop's sound server with the
// PulseAudio client library (PulseAudio itself, or PipeWire's PulseAudio service). It is
// a shared object of its own, loaded with the first sound, so that no part of the sound
// stack lies on the way to the first paint, and it streams each file from its
// descriptor, so that a sound costs a few blocks of memory whatever its length.
#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "qt/sound_output.h"

namespace {

using qtfront::SoundClip;

pa_sample_format_t ToPulse(ui::SampleFormat f) {
  switch (f) {
    case ui::SampleFormat::U8: return PA_SAMPLE_U8;
    case ui::SampleFormat::S16LE: return PA_SAMPLE_S16LE;
    case ui::SampleFormat::S24LE: return PA_SAMPLE_S24LE;
    case ui::SampleFormat::S32LE: return PA_SAMPLE_S32LE;
    case ui::SampleFormat::Float32LE: return PA_SAMPLE_FLOAT32LE;
  }
  return PA_SAMPLE_INVALID;
}

class PulseOutput final : public qtfront::SoundOutput {
 public:
  ~PulseOutput() override { Disconnect(); }

  bool Connect(int timeoutMs, std::string& why) override {
    Disconnect();
    loop_ = pa_threaded_mainloop_new();
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
      why = "cannot start the sound thread";
      Disconnect();
      return false;
    }
    pa_threaded_mainloop_lock(loop_);
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "熟語落下");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "org.example.jukugorakka");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "org.example.jukugorakka");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "熟語落下", props);
    pa_proplist_free(props);
    timedOut_ = false;
    pa_time_event* deadline = nullptr;
    if (context_) {
      pa_context_set_state_callback(context_, &PulseOutput::Signal, this);
      pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
      timeval when {};
      pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(timeoutMs) * 1000);
      deadline = api->time_new(api, &when, &PulseOutput::TimedOut, this);
      if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
        for (;;) {
          const pa_context_state_t state = pa_context_get_state(context_);
          if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state) || timedOut_) break;
          pa_threaded_mainloop_wait(loop_);
        }
      }
    }
    if (deadline) pa_threaded_mainloop_get_api(loop_)->time_free(deadline);
    const bool ready = context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
    if (!ready) {
      why = timedOut_  ? "the sound server did not answer"
            : context_ ? pa_strerror(pa_context_errno(context_))
                       : "out of memory";
    }
    pa_threaded_mainloop_unlock(loop_);
    if (!ready) Disconnect();
    return ready;
  }

  bool Connected() override {
    if (!loop_) return false;
    pa_threaded_mainloop_lock(loop_);
    const bool ready = context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
    pa_threaded_mainloop_unlock(loop_);
    return ready;
  }

  void Play(SoundClip clip) override {
    if (!loop_) {
      ::close(clip.Fd);
      return;
    }
    pa_threaded_mainloop_lock(loop_);
    StopLocked();
    fd_ = clip.Fd;
    next_ = clip.Format.DataOffset;
    end_ = clip.Format.DataOffset + clip.Format.DataBytes;
    startBy_ = clip.StartBy;
    clock_ = std::move(clip.Clock);
    dropped_ = std::move(clip.Dropped);
    started_ = false;
    const pa_sample_spec sampleFormat{ToPulse(clip.Format.Format), clip.Format.Rate,
                              static_cast<std::uint8_t>(clip.Format.Channels)};
    pa_channel_map map;
    pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_WAVEEX);
    stream_ = pa_stream_new(context_, "効果音", &sampleFormat, &map);
    if (stream_) {
      pa_stream_set_write_callback(stream_, &PulseOutput::Write, this);
      // The server's own buffer sizes, as every player of event sounds takes them: a
      // short sound goes over whole at once, and the server starts a new stream at once
      // however far ahead its device was filled, and drops a cut one at once.
      if (pa_stream_connect_playback(stream_, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        StopLocked();
      }
    }
    if (!stream_) CloseFile();
    pa_threaded_mainloop_unlock(loop_);
  }

  void Stop() override {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    StopLocked();
    pa_threaded_mainloop_unlock(loop_);
  }

 private:
  static void Signal(pa_context*, void* self) { pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_, 0); }

  static void TimedOut(pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
    auto* self = static_cast<PulseOutput*>(data);
    self->timedOut_ = true;
    pa_threaded_mainloop_signal(self->loop_, 0);
  }

  // The server wants up to `wanted` more bytes: the next ones from the file, and, after
  // the last, the wish to be told once they have all been played.
  static void Write(pa_stream* stream, std::size_t wanted, void* data) {
    auto* self = static_cast<PulseOutput*>(data);
    if (stream != self->stream_ || self->fd_ < 0) return;
    if (!self->started_) {
      // The server is ready for the sound's first bytes only now; when that is past the
      // sound's time, it is not heard at all.
      const qtfront::SoundTime now = self->clock_ ? self->clock_() : qtfront::SoundTime::min();
      if (now > self->startBy_) {
        const auto dropped = std::move(self->dropped_);
        self->StopLocked();
        if (dropped) dropped(now);
        return;
      }
      self->started_ = true;
    }
    const std::size_t frame = pa_frame_size(pa_stream_get_sample_spec(stream));
    while (wanted >= frame && self->next_ < self->end_) {
      void* buffer = nullptr;
      std::size_t n = std::min<std::uint64_t>(wanted, self->end_ - self->next_);
      if (pa_stream_begin_write(stream, &buffer, &n) < 0 || !buffer) break;
      const ssize_t got = ::pread(self->fd_, buffer, n, static_cast<off_t>(self->next_));
      const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / frame * frame : 0;
      if (whole == 0) {
        pa_stream_cancel_write(stream);
        self->end_ = self->next_;  // the file ended early or cannot be read: what came is all
        break;
      }
      pa_stream_write(stream, buffer, whole, nullptr, 0, PA_SEEK_RELATIVE);
      self->next_ += whole;
      wanted -= whole;
    }
    if (self->next_ >= self->end_) {
      self->CloseFile();
      pa_stream_set_write_callback(stream, nullptr, nullptr);
      // A sound shorter than the buffer starts now rather than never.
      pa_operation_unref_if(pa_stream_trigger(stream, nullptr, nullptr));
      pa_operation_unref_if(pa_stream_drain(stream, &PulseOutput::Drained, self));
    }
  }

  // The sound has been played to its end: its stream goes, so that nothing keeps the
  // sound device awake.
  static void Drained(pa_stream* stream, int, void* data) {
    auto* self = static_cast<PulseOutput*>(data);
    if (stream == self->stream_) self->StopLocked();
  }

  static void pa_operation_unref_if(pa_operation* op) {
    if (op) pa_operation_unref(op);
  }

  void StopLocked() {
    if (stream_) {
      pa_stream_set_write_callback(stream_, nullptr, nullptr);
      pa_stream_disconnect(stream_);
      pa_stream_unref(stream_);
      stream_ = nullptr;
    }
    CloseFile();
  }

  void CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  void Disconnect() {
    if (!loop_) return;
    pa_threaded_mainloop_lock(loop_);
    StopLocked();
    if (context_) {
      pa_context_set_state_callback(context_, nullptr, nullptr);
      pa_context_disconnect(context_);
      pa_context_unref(context_);
      context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
  }

  // Everything below is touched only with the loop's lock held.
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;  // the sound that plays, if any
  int fd_ = -1;                  // its file, until its last bytes went to the server
  std::uint64_t next_ = 0;       // the file offset of the next bytes to send
  std::uint64_t end_ = 0;        // the file offset where its samples end
  bool started_ = false;         // its first bytes have gone to the server
  qtfront::SoundTime startBy_;   // until when, on clock_, its first bytes may go
  qtfront::SoundClock clock_;
  std::function<void(qtfront::SoundTime)> dropped_;  // told when they could not
  bool timedOut_ = false;        // a connection's deadline has passed
};

}  // namespace

// The game takes the new output into its own ownership at once.
extern "C" __attribute__((visibility("default"))) qtfront::SoundOutput* jukugo_new_sound_output() {
  return std::make_unique<PulseOutput>().release();
}

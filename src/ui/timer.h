// The toolkit's timer: a period in milliseconds, an on/off switch and a handler. The front
// end owns the real clock and listens to Changed so that every change reaches it at once.
#pragma once

#include <functional>
#include <string>

namespace ui {

class Timer {
 public:
  explicit Timer(std::string name, unsigned intervalMs = 1000)
      : Name(std::move(name)), interval_(intervalMs) {}
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);

  // Runs the handler, as the front end does when the period has elapsed. A disabled
  // timer never ticks, so the call is ignored then.
  void Tick();

  std::string Name;
  std::function<void()> OnTimer;
  // Told of every change of Enabled or Interval; enabling or a new interval restarts the period.
  std::function<void(Timer&)> Changed;

 private:
  bool enabled_ = false;
  unsigned interval_;
};

}  // namespace ui

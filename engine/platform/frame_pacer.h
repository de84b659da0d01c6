#pragma once
// How long a window frame should last. Active frames run at the display's rate (`activeFps`, a cap
// for displays without vsync); when nothing moves — no input for `idleAfterSeconds` and the game
// has said its screen is static — frames drop to `idleFps` to save power. Any input wakes the full
// rate at once. Pure bookkeeping on the times it is given, so it is tested by stepping time by
// hand; the platform feeds it real time.
namespace engine {

struct FramePacerConfig {
  float activeFps = 60;
  float idleFps = 10;
  float idleAfterSeconds = 2;
};

class FramePacer {
 public:
  explicit FramePacer(FramePacerConfig config = {}) : config_(config) {}

  // `now` is any monotonic clock in seconds.
  void NoteInput(double now) { lastInput_ = now; }
  void SetScreenStatic(bool isStatic) { static_ = isStatic; }
  bool screenStatic() const { return static_; }

  bool Idle(double now) const;
  // Seconds a frame should last at `now`.
  double FrameInterval(double now) const;

 private:
  FramePacerConfig config_;
  double lastInput_ = 0;
  bool static_ = false;
};

}  // namespace engine

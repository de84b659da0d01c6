#pragma once
// How long a window frame should last. Three rates:
//   - active (`activeFps`, a cap for displays without vsync) while a run is in progress;
//   - rest (`restFps`) while the game says no run is in progress (title screen, result views,
//     settings, shop): a menu's animations look the same at 30 frames a second, and a phone's
//     battery lasts longer;
//   - idle (`idleFps`) while the last frames drew the same picture and no input came for
//     `idleAfterSeconds`: the loop then only looks for change at that rate (and draws nothing while
//     there is none); any input wakes the rest or active rate at once.
// Pure bookkeeping on the times it is given, so it is tested by stepping time by hand; the
// platform feeds it real time.
namespace engine {

struct FramePacerConfig {
  float activeFps = 60;
  float restFps = 30;
  float idleFps = 10;
  float idleAfterSeconds = 2;
};

class FramePacer {
 public:
  explicit FramePacer(FramePacerConfig config = {}) : config_(config) {}

  // `now` is any monotonic clock in seconds.
  void NoteInput(double now) { lastInput_ = now; }
  // No run in progress: at most the rest rate.
  void SetAtRest(bool atRest) { atRest_ = atRest; }
  bool atRest() const { return atRest_; }
  // The last frames showed the same picture.
  void SetScreenStatic(bool isStatic) { static_ = isStatic; }
  bool screenStatic() const { return static_; }

  bool Idle(double now) const;
  // Seconds a frame should last at `now`.
  double FrameInterval(double now) const;

 private:
  FramePacerConfig config_;
  double lastInput_ = 0;
  bool atRest_ = false;
  bool static_ = false;
};

}  // namespace engine

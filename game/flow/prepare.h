#pragma once
// The launch step, the one component of the launch scene: stamps the first and the latest launch
// time, starts both analytics services and opens "PlayScene". Before opening it, the configuration
// is checked: a game_data that cannot be played stops the launch with a message naming game_data
// and the field, instead of failing somewhere inside the first level. Where frames are drawn, the
// launch screen stays up while the renderer warms up (engine/render/render.h), so the play
// screen's first frames do not stall on the driver building shaders; at most kMostWarmUpFrames.
#include "engine/core/component.h"

namespace game {

class Prepare : public engine::Component {
 public:
  static void Describe();
  void Start() override;
  void Update() override;

  static constexpr int kWarmUpStepsPerFrame = 8;
  static constexpr int kMostWarmUpFrames = 60;

 private:
  // `finishingWarmUp`: this frame's drawing runs the warm-up's last steps, so they are kept.
  void Open(bool finishingWarmUp = false);
  bool ready_ = false;  // checked, warming up
  int warmUpFrames_ = 0;
  // Written only when absent: the first launch's mark is never replaced.
  void FirstLoginMark();
  void LoginMark();
};

}  // namespace game

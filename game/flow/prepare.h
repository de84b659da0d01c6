#pragma once
// The launch step, the one component of the launch scene: stamps the first and the latest launch
// time, starts both analytics services and opens "PlayScene". Before opening it, the configuration
// is checked: a game_data that cannot be played stops the launch with a message naming game_data
// and the field, instead of failing somewhere inside the first level.
#include "engine/core/component.h"

namespace game {

class Prepare : public engine::Component {
 public:
  static void Describe();
  void Start() override;

 private:
  // Written only when absent: the first launch's mark is never replaced.
  void FirstLoginMark();
  void LoginMark();
};

}  // namespace game

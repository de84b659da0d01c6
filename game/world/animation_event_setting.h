#pragma once
// Spawns authored effects from animation events: CreateEvent(id) copies the effect registered
// under `id` as a child of this object for five seconds. A later entry with the same id wins.
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "game/world/effect_data.h"

namespace game {

class AnimationEventSetting : public engine::Component {
 public:
  static void Describe();
  std::vector<EffectData> effectData;
  std::map<int, EffectData> effectDict;  // filled at start-up

  void Start() override;
  // An id never registered spawns nothing and logs the id.
  void CreateEvent(int id);
};

}  // namespace game

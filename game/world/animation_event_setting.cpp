/*
 * Turns the authored effect list into a lookup by id, then spawns a copy of an entry's effect each
 * time CreateEvent is called with that id. Start has to run first, since CreateEvent searches only
 * the map.
 */
#include "game/world/animation_event_setting.h"

#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"

namespace game {

void AnimationEventSetting::Start() {
  // Entries are copied, so later changes to effectData do not reach CreateEvent.
  for (const EffectData& entry : effectData) effectDict[entry.id] = entry;
}

void AnimationEventSetting::CreateEvent(int id) {
  auto it = effectDict.find(id);
  if (it == effectDict.end()) {
    engine::LogErrorF("AnimationEventSetting on \"{}\": no effect registered under id {}", gameObject().name, id);
    return;
  }
  const EffectData& data = it->second;
  engine::GameObject* copy = engine::Instantiate(data.effect, &transform());
  if (!copy) return;
  // The copy is already a child here, so the entry's values are relative to this object.
  copy->transform().SetLocalPosition(data.pos);
  copy->transform().SetLocalEulerAngles(data.rotation);
  copy->transform().SetLocalScale(data.scale);
  // Each call makes its own copy, so calls less than five seconds apart overlap.
  engine::Destroy(copy, 5.0f);
}

void AnimationEventSetting::Describe() {
  auto& reg = engine::ComponentRegistry::Get();
  reg.RegisterRecord<EffectData>("EffectData")
      .Field("id", &EffectData::id)
      .Field("effect", &EffectData::effect)
      .Field("pos", &EffectData::pos)
      .Field("rotation", &EffectData::rotation)
      .Field("scale", &EffectData::scale);
  reg.Register<AnimationEventSetting>("AnimationEventSetting")
      .Field("effectData", &AnimationEventSetting::effectData)
      .Method("CreateEvent", &AnimationEventSetting::CreateEvent);
}

}  // namespace game

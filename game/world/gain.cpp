/*
 * Turns the object about its local y axis at 100 degrees per second and removes it on request.
 */
#include "game/world/gain.h"

#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace game {

void Gain::Update() {
  angle += engine::Time::DeltaTime() * 100.0f;
  transform().SetLocalEulerAngles(engine::Vec3(0, angle, 0));
}

void Gain::DestroyGain() {
  // Hidden at once, while the object itself lives on for another second.
  gameObject().SetActive(false);
  engine::Destroy(&gameObject(), 1.0f);
}

void Gain::Describe() {
  engine::ComponentRegistry::Get().Register<Gain>("Gain").Field("amount", &Gain::amount).Field("angle", &Gain::angle);
}

}  // namespace game

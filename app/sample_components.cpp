#include "app/sample_components.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace app {

namespace {

using namespace engine;

// Turns its object about Y at a constant rate.
class Spinner : public Component {
 public:
  float degreesPerSecond = 90;
  void Update() override { transform().Rotate(Vec3(0, degreesPerSecond * Time::DeltaTime(), 0)); }
};

// Copies a template every `interval` seconds from a routine; each copy lives `lifetime` seconds.
class Spawner : public Component {
 public:
  TemplatePtr orb;
  float interval = 0.5f;
  float lifetime = 2.0f;
  Ref<GameObject> holder;
  int spawned = 0;

  void Start() override { StartRoutine(Spawn()); }

  Routine Spawn() {
    while (true) {
      Transform* parent = holder ? &holder->transform() : &transform();
      if (GameObject* o = Instantiate(orb, parent)) {
        o->transform().SetLocalPosition(Vec3(static_cast<float>(spawned % 5) - 2.0f, 0, 0));
        Destroy(o, lifetime);
        ++spawned;
      }
      co_await WaitSeconds(interval);
    }
  }
  void OnDestroy() override { LogInfoF("sample spawner made {} orbs", spawned); }
};

}  // namespace

void RegisterSampleTypes() {
  auto& reg = ComponentRegistry::Get();
  reg.Register<Spinner>("Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond);
  reg.Register<Spawner>("Spawner")
      .Field("orb", &Spawner::orb)
      .Field("interval", &Spawner::interval)
      .Field("lifetime", &Spawner::lifetime)
      .Field("holder", &Spawner::holder);
}

}  // namespace app

#include "app/sample_components.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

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

// The target of the sample button's onClick: counts the presses, logs each one and shows the count
// on `label` when one is set.
class PressCounter : public Component {
 public:
  Ref<Text> label;
  std::string format = "Pressed {}";  // the label's text; {} is the count
  int presses = 0;

  void Press() {
    ++presses;
    LogInfoF("sample: button pressed {}", presses);
    if (!label) return;
    std::string text = format;
    if (size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(presses));
    label->SetText(text);
  }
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
  reg.Register<PressCounter>("PressCounter")
      .Field("label", &PressCounter::label)
      .Field("format", &PressCounter::format)
      .Field("presses", &PressCounter::presses)
      .Method("Press", &PressCounter::Press);
}

}  // namespace app

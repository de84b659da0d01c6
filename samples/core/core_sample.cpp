// engine/core in one screen: an app, a scene, a component that lists its fields beside its class
// (Describe), a template copy, a routine, an event with a subscription, a delayed call,
// destruction, preferences and the log.
#include "engine/core/app.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

using namespace engine;

class Blinker : public Component {
 public:
  static void Describe();  // its listing in the component registry, once at start-up
  float period = 0.25f;
  int blinks = 0;
  Event<int> blinked;  // the blink count so far; anyone may listen
  void Start() override {
    StartRoutine(Blink());
    Invoke("Report", 1.0f);
  }
  Routine Blink() {
    while (true) {
      gameObject().layer = (gameObject().layer + 1) % 2;
      ++blinks;
      blinked.Raise(blinks);
      co_await WaitSeconds(period);
    }
  }
  void Report() { LogInfoF("{} blinked {} times in {:.2f} s", gameObject().name, blinks, Time::Now()); }
};

void Blinker::Describe() {
  ComponentRegistry::Get()
      .Register<Blinker>("Blinker")
      .Field("period", &Blinker::period)
      .Method("Report", &Blinker::Report);
}

int main() {
  Blinker::Describe();
  App app(AppConfig{.fixedFrameTime = 1.0f / 60.0f, .seed = 1, .hasSeed = true});
  app.NewScene("Sample");

  GameObject* lamp = CreateObject("Lamp");
  lamp->transform().SetLocalEulerAngles({0, 90, 0});
  Blinker* blinker = lamp->AddComponent<Blinker>();
  blinker->period = 0.1f;
  // Heard while `tenth` lives: it leaves the event when dropped.
  Subscription tenth = blinker->blinked.Subscribe([](int n) {
    if (n == 10) LogInfoF("tenth blink at {:.2f} s", Time::Now());
  });
  GameObject* copy = Instantiate(*lamp);  // "Lamp (Clone)" with period 0.1
  copy->transform().SetPosition({Random::Range(-1.0f, 1.0f), 0, 0});
  Destroy(copy, 0.5f);  // gone at the end of the frame after 0.5 s

  app.Run(90);  // 1.5 s of frames
  app.prefs().SetInt("Level", 2);
  LogInfoF("Level stored: {}, forward of the lamp: ({:.1f}, {:.1f}, {:.1f})", app.prefs().GetInt("Level"),
           lamp->transform().forward().x, lamp->transform().forward().y, lamp->transform().forward().z);
  return 0;
}

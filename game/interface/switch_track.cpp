/*
 * Passes a tap on to the assigned knob button as a click, provided that the button is active and
 * interactable.
 */
#include "game/interface/switch_track.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"

namespace game {

void SwitchTrack::Tap() {
  engine::Button* b = knob.get();
  if (!b) {
    engine::LogErrorF("SwitchTrack on \"{}\": no knob button assigned (field \"knob\")", gameObject().name);
    return;
  }
  // The hierarchy test also covers a knob hidden through one of its parents.
  if (!b->gameObject().activeInHierarchy() || !b->IsInteractable()) return;
  b->Click();
}

void SwitchTrack::Describe() {
  engine::ComponentRegistry::Get()
      .Register<SwitchTrack>("SwitchTrack")
      .Field("knob", &SwitchTrack::knob)
      .Method("Tap", &SwitchTrack::Tap);
}

}  // namespace game

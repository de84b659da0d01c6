/*
 * Passes a button's sound request on to the run's sound player.
 */
#include "game/interface/button_sound.h"

#include "engine/core/registry.h"
#include "game/interface/audio_manager.h"

namespace game {

void ButtonSound::Tap() { TapSound(); }

void ButtonSound::Tab() {
  // Delay 0 selects the overlapping one-shot, played at volume 1.
  if (AudioManager* a = AudioManager::instance()) a->PlaySfx(a->tab, 0, 1);
}

void ButtonSound::Describe() {
  engine::ComponentRegistry::Get()
      .Register<ButtonSound>("ButtonSound")
      .Method("Tap", &ButtonSound::Tap)
      .Method("Tab", &ButtonSound::Tab);
}

}  // namespace game

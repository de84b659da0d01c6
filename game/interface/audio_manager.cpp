#include "game/interface/audio_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "game/flow/constants.h"
#include "game/flow/run_state.h"

namespace game {

namespace {
struct SoundPlayerSlot {
  engine::Ref<AudioManager> instance;
};
SoundPlayerSlot& Slot() { return RunLocal<SoundPlayerSlot>(); }
bool SoundOn() { return engine::Prefs::GetInt(G::AUDIO, 1) != 0; }
}  // namespace

AudioManager* AudioManager::instance() { return Slot().instance.get(); }

void AudioManager::Awake() {
  AudioManager* current = instance();
  if (current && current != this) {
    // A reloaded scene brings its own copy; the survivor keeps playing and the copy goes.
    engine::Destroy(&gameObject());
    return;
  }
  Slot().instance = this;
}

void AudioManager::Start() {
  if (instance() != this) return;
  gameObject().DontDestroyOnLoad();
}

void AudioManager::PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, float delay, float volumn) {
  if (!SoundOn()) return;
  (void)clip;
  (void)delay;
  (void)volumn;
}

void AudioManager::Tap() { PlaySfx(tap, 0, 1); }
void AudioManager::Pick() { PlaySfx(pick, 0, 1); }
void AudioManager::Tick() { PlaySfx(ticking, 0, 1); }

void AudioManager::PlayBgm() {}
void AudioManager::PauseBgm() {}

void TapSound() {
  if (AudioManager* a = AudioManager::instance()) a->Tap();
}

}  // namespace game

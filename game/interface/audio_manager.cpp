#include "game/interface/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/core/run_state.h"
#include "game/common/constants.h"

namespace game {

namespace {
struct SoundPlayerSlot {
  engine::Ref<AudioManager> instance;
};
SoundPlayerSlot& SoundPlayers() { return engine::RunState<SoundPlayerSlot>(); }
// Read at every request, so switching sound off silences the very next effect.
bool SoundOn() { return engine::Prefs::GetInt(G::AUDIO, 1) != 0; }
}  // namespace

AudioManager* AudioManager::instance() { return SoundPlayers().instance.get(); }

void AudioManager::Awake() {
  AudioManager* current = instance();
  if (current && current != this) {
    // A reloaded scene brings its own copy; the survivor keeps playing and the copy goes.
    engine::Destroy(&gameObject());
    return;
  }
  SoundPlayers().instance = this;
}

void AudioManager::Start() {
  if (instance() != this) return;
  std::vector<engine::AudioSource*> sources = gameObject().GetComponents<engine::AudioSource>();
  if (sources.size() < 2)
    engine::LogErrorF("AudioManager on \"{}\": needs two AudioSources (music, then effects), has {}", gameObject().name,
                      sources.size());
  if (!sources.empty()) srcBgm = sources[0];
  if (sources.size() > 1) srcSfx = sources[1];
  gameObject().DontDestroyOnLoad();
}

void AudioManager::PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, float delay, float volumn) {
  if (!SoundOn()) return;
  engine::AudioSource* sfx = srcSfx.get();
  if (!sfx) return;
  sfx->clip = clip;
  sfx->SetVolume(volumn);
  if (delay > 0)
    sfx->PlayDelayed(delay);  // replaces the channel's main clip and any play still pending
  else
    sfx->PlayOneShot(clip);  // overlaps the effects already sounding
}

void AudioManager::Tap() { PlaySfx(tap, 0, 1); }
void AudioManager::Pick() { PlaySfx(pick, 0, 1); }
void AudioManager::Tick() { PlaySfx(ticking, 0, 1); }

void AudioManager::PlayBgm() {
  engine::AudioSource* bgm = srcBgm.get();
  if (!bgm) return;
  if (!SoundOn()) {
    bgm->Pause();
    return;
  }
  if (bgm->isPaused())
    bgm->UnPause();
  else if (!bgm->isPlaying())
    bgm->Play();
}

void AudioManager::PauseBgm() {
  if (engine::AudioSource* bgm = srcBgm.get()) bgm->Pause();
}

void TapSound() {
  if (AudioManager* a = AudioManager::instance()) a->Tap();
}

void AudioManager::Describe() {
  // The sound player: its clips by resource path; its two sources are taken at start-up.
  engine::ComponentRegistry::Get()
      .Register<AudioManager>("AudioManager")
      .Field("tap", &AudioManager::tap)
      .Field("pick", &AudioManager::pick)
      .Field("tab", &AudioManager::tab)
      .Field("ticking", &AudioManager::ticking)
      .Method("Tap", &AudioManager::Tap)
      .Method("Pick", &AudioManager::Pick)
      .Method("Tick", &AudioManager::Tick)
      .Method("PlayBgm", &AudioManager::PlayBgm)
      .Method("PauseBgm", &AudioManager::PauseBgm);
}

}  // namespace game

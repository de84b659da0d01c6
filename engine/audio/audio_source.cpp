/*
 * Plays a source's main clip and its overlapping one-shots, and decides from the clock alone when
 * each has ended. A voice counts as sounding until its clip's length has passed since its start,
 * so the device is given orders but never asked for its state. Update does the per-frame work: it
 * starts a due delayed play, passes on changed volume or mute, and retires finished voices. A
 * delayed play waits on game time, which follows the time scale, while everything else runs on
 * unscaled time.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/app.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace engine {

double AudioSource::Now() const {
  App* app = App::TryCurrent();
  return app ? app->time().unscaledTime : 0.0;
}

// A volume that is not finite gives silence. Only the lower end of `scale` is bounded, so volume
// 0.5 with scale 3 gives 1.5.
float AudioSource::EffectiveVolume(float scale) const {
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  return mute ? 0.0f : v * std::max(0.0f, scale);
}

void AudioSource::Prune() {
  const double now = Now();
  std::erase_if(oneShots_, [now](const Voice& v) {
    if (now - v.startedAt < v.length) return false;
    AudioDevice::Stop(v.id);  // the device has let it go too; frees the id for reuse
    return true;
  });
}

void AudioSource::Play() {
  pendingAt_ = -1;
  AudioDevice::Stop(main_.id);
  mainActive_ = false;
  paused_ = false;
  if (!clip) return;
  main_.id = AudioDevice::Start(*clip, loop, EffectiveVolume());
  main_.startedAt = Now();
  main_.length = clip->length();
  appliedVolume_ = EffectiveVolume();
  mainActive_ = true;
}

// Written as a negated test so that NaN also plays at once instead of becoming a due time that
// never arrives.
void AudioSource::PlayDelayed(float seconds) {
  if (!(seconds > 0)) {
    Play();
    return;
  }
  App* app = App::TryCurrent();
  pendingAt_ = (app ? app->time().time : 0.0) + seconds;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  Prune();
  Voice v;
  v.id = AudioDevice::Start(*oneShot, false, EffectiveVolume(volumeScale));
  v.startedAt = Now();
  v.length = oneShot->length();
  oneShots_.push_back(v);
}

void AudioSource::Stop() {
  pendingAt_ = -1;
  AudioDevice::Stop(main_.id);
  main_ = Voice{};
  mainActive_ = false;
  paused_ = false;
  for (const Voice& v : oneShots_) AudioDevice::Stop(v.id);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  paused_ = true;
  pausedAt_ = Now();
  AudioDevice::Pause(main_.id);
}

// Moving the start forward by the length of the pause keeps the elapsed time. Started at 10,
// paused at 12 and continued at 20, the start becomes 18, so 2 seconds have still been played.
void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // The clip's clock stood still while paused.
  main_.startedAt += Now() - pausedAt_;
  AudioDevice::Resume(main_.id);
}

bool AudioSource::isPlaying() const {
  if (!mainActive_ || paused_) return false;
  return loop || Now() - main_.startedAt < main_.length;
}

// Counts by the clock rather than by list size, since finished entries stay listed until the next
// Prune.
int AudioSource::oneShotsPlaying() const {
  const double now = Now();
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                        [now](const Voice& v) { return now - v.startedAt < v.length; }));
}

// For a 2 second clip 5 seconds after its start, a looping source gives 1 and a non-looping one
// stays at 2.
float AudioSource::time() const {
  if (!mainActive_) return 0;
  const double elapsed = (paused_ ? pausedAt_ : Now()) - main_.startedAt;
  if (main_.length <= 0) return 0;
  return loop ? static_cast<float>(std::fmod(elapsed, static_cast<double>(main_.length)))
              : static_cast<float>(std::min(elapsed, static_cast<double>(main_.length)));
}

void AudioSource::SetVolume(float v) {
  volume = v;
  appliedVolume_ = EffectiveVolume();
  AudioDevice::SetVolume(main_.id, appliedVolume_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  if (pendingAt_ >= 0 && App::TryCurrent() && App::Current().time().time + 1e-9 >= pendingAt_) Play();
  // Volume and mute written as fields (by a tween or a settings toggle) reach the voice here.
  if (mainActive_ && EffectiveVolume() != appliedVolume_) SetVolume(volume);
  // isPlaying is also false while paused, so the pause is tested separately; otherwise a paused
  // clip would be retired here and could not continue.
  if (mainActive_ && !loop && !isPlaying() && !paused_) {
    AudioDevice::Stop(main_.id);
    mainActive_ = false;
  }
  Prune();
}

void AudioSource::Describe() {
  ComponentRegistry::Get()
      .Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

void AudioListener::Describe() { ComponentRegistry::Get().Register<AudioListener>("AudioListener"); }

}  // namespace engine

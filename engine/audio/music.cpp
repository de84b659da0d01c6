#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/core/app.h"
#include "engine/core/run_state.h"

namespace engine {

namespace {
struct MusicState {
  std::shared_ptr<AudioClip> clip;
  int voice = 0;
  bool loop = true;
  bool paused = false;
  double startedAt = 0;
  double pausedAt = 0;
  float volume = 1;
  // The app's end stops its track: the mixer would otherwise go on reading the clip freed with it.
  ~MusicState() { AudioDevice::Stop(voice); }
};
// The running app's (see run_state.h): the track belongs to the run that started it, while the
// device under it is the process's.
MusicState& Tune() { return RunState<MusicState>(); }
double Now() {
  App* app = App::TryCurrent();
  return app ? app->time().unscaledTime : 0.0;
}
}  // namespace

void Music::Play(const std::shared_ptr<AudioClip>& clip, bool loop) {
  Stop();
  MusicState& s = Tune();
  if (!clip) return;
  s.clip = clip;
  s.loop = loop;
  s.voice = AudioDevice::Start(*clip, loop, s.volume);
  s.startedAt = Now();
}

void Music::Stop() {
  MusicState& s = Tune();
  AudioDevice::Stop(s.voice);
  s.voice = 0;
  s.clip.reset();
  s.paused = false;
}

void Music::Pause() {
  MusicState& s = Tune();
  if (!isPlaying()) return;
  s.paused = true;
  s.pausedAt = Now();
  AudioDevice::Pause(s.voice);
}

void Music::Resume() {
  MusicState& s = Tune();
  if (!s.paused) return;
  s.paused = false;
  s.startedAt += Now() - s.pausedAt;
  AudioDevice::Resume(s.voice);
}

void Music::SetVolume(float volume) {
  MusicState& s = Tune();
  s.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  AudioDevice::SetVolume(s.voice, s.volume);
}

float Music::volume() { return Tune().volume; }

bool Music::isPlaying() {
  const MusicState& s = Tune();
  if (!s.clip || s.paused) return false;
  return s.loop || Now() - s.startedAt < s.clip->length();
}

const std::shared_ptr<AudioClip>& Music::clip() { return Tune().clip; }

}  // namespace engine

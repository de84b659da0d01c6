// engine/audio in one screen: the device (silent without one), a clip resource, a source with a
// looping clip, overlapping one-shots, a delayed play, pause and the music channel.
#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/objects.h"

using namespace engine;

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // keep a sample run quiet unless a driver is asked for
  App app(AppConfig{.assetsDir = SC_ASSETS_DIR, .fixedFrameTime = 1.0f / 60.0f});
  InstallAudio(app);
  app.NewScene("Sample");
  LogInfoF("device open: {}", AudioDevice::isOpen());

  AudioClipPtr tap = app.resources().Load<AudioClip>("Sound/tap");
  AudioClipPtr music = app.resources().Load<AudioClip>("Sound/music");
  if (!tap || !music) return 1;
  LogInfoF("tap lasts {:.3f} s, music {:.2f} s", tap->length(), music->length());

  auto* sfx = CreateObject("Sfx")->AddComponent<AudioSource>();
  sfx->clip = tap;
  sfx->PlayOneShot(tap);
  sfx->PlayOneShot(tap, 0.5f);  // overlaps the first
  LogInfoF("one-shots sounding: {}", sfx->oneShotsPlaying());
  sfx->PlayDelayed(0.5f);
  app.Run(20);
  sfx->PlayDelayed(0.5f);  // replaces the pending play
  app.Run(40);
  LogInfoF("delayed play still pending after 1 s: {}", sfx->hasPendingPlay());

  Music::Play(music);
  Music::SetVolume(0.6f);
  AudioDevice::SetMasterVolume(0.8f);
  app.Run(30);
  Music::Pause();
  LogInfoF("music playing while paused: {}", Music::isPlaying());
  Music::Resume();
  Music::Stop();
  return 0;
}

/*
 * Makes sound available to an app: the component types are registered first, then the clip loader
 * on that app's resources, then the process-wide device is opened. The result of opening is
 * ignored, since clips and sources keep their timing without a device.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/registry.h"

namespace engine {

void RegisterAudioTypes() {
  auto& reg = ComponentRegistry::Get();
  reg.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
  reg.Register<AudioListener>("AudioListener");
}

void InstallAudio(App& app) {
  RegisterAudioTypes();
  RegisterAudioLoaders(app.resources());
  AudioDevice::Open();
}

}  // namespace engine

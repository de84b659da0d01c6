/*
 * Sets up sound for an app: registers the audio component types and clip loaders, then tries to
 * open the device, ignoring failure.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"

namespace engine {

void RegisterAudioTypes() {
  AudioSource::Describe();  // each listing sits beside its class
  AudioListener::Describe();
}

void InstallAudio(App& app) {
  RegisterAudioTypes();
  RegisterAudioLoaders(app.resources());
  AudioDevice::Open();
}

}  // namespace engine

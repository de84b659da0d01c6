#include "engine/audio/audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/system.h"

namespace engine {

namespace {
// Away from the app, nothing is heard: the mixer holds every voice, music and effects alike.
class AudioAwaySystem final : public System {
 public:
  void OnAppPause() override { AudioDevice::PauseAll(); }
  void OnAppResume() override { AudioDevice::ResumeAll(); }
  // A later app of the process starts audible even if this one ended while away.
  ~AudioAwaySystem() override { AudioDevice::ResumeAll(); }
};
}  // namespace

void RegisterAudioTypes() {
  AudioSource::Describe();  // each listing sits beside its class
  AudioListener::Describe();
}

void InstallAudio(App& app) {
  RegisterAudioTypes();
  RegisterAudioLoaders(app.resources());
  AudioDevice::Open();
  if (!app.GetSystem<AudioAwaySystem>()) app.AddSystem<AudioAwaySystem>();
}

}  // namespace engine

#pragma once
// The audio module. InstallAudio registers AudioSource and AudioListener, the ".wav"/".ogg"
// AudioClip loader, opens the audio device when it can (silently carrying on without one, see
// audio_device.h) and adds the system that runs delayed plays. Idempotent per app.
namespace engine {

class App;

void InstallAudio(App& app);
void RegisterAudioTypes();

}  // namespace engine

#pragma once
// The audio module. InstallAudio registers AudioSource and AudioListener, the ".wav"/".ogg"
// AudioClip loader and opens the audio device when it can (silently carrying on without one, see
// audio_device.h). Sources run their delayed plays in their own Update. Idempotent.
namespace engine {

class App;

void InstallAudio(App& app);
void RegisterAudioTypes();

}  // namespace engine

#pragma once
// The audio output: one SDL_mixer device for the process, with a master volume and mute over
// everything, and a music channel of its own volume for one looping track.
//
// Open() tries the device (SDL_AUDIODRIVER picks the driver; "dummy" for headless runs and tests).
// When it cannot open, one log line says so and every sound call keeps working silently: sources
// still report the same states and timings, so the game behaves the same with or without sound.
//
// The device, its voices, master volume and mute are process-wide on purpose: there is one SDL
// mixer per process, and sources stop their voices from their destructors while an app is torn
// down, after its systems are gone. What belongs to a run sits on top, in the app's run state: the
// music track (Music), so a later app never finds the previous run's track playing or paused.
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

class AudioDevice {
 public:
  // Opens the device when not open yet; true when it is open.
  static bool Open();
  static void Close();
  static bool isOpen();
  // Changes each time the device opens, so clips know when to convert again.
  static uint64_t generation();

  // Master volume 0 … 1 (clamped) and mute, applied to every channel at once.
  static void SetMasterVolume(float volume);
  static float masterVolume();
  static void SetMute(bool mute);
  static bool muted();
  // Holds and continues every channel at once (the app going away and coming back; InstallAudio
  // ties them to App::OnPause and OnResume). A voice the game paused itself stays paused after
  // ResumeAll; a voice started, paused or resumed while held takes effect at ResumeAll, so nothing
  // is heard while away.
  static void PauseAll();
  static void ResumeAll();
  static bool held();
  // Whether the voice is sounding now: playing, and neither paused nor held.
  static bool Audible(int voice);

  // Low-level voices for AudioSource and the music channel: Start returns a voice id (0: silent,
  // no device or no free channel); the others ignore id 0. `volume` is before the master volume.
  static int Start(AudioClip& clip, bool loop, float volume);
  static void Stop(int voice);
  static void Pause(int voice);
  static void Resume(int voice);
  static void SetVolume(int voice, float volume);
};

// The music channel: one track at a time, replacing what played.
class Music {
 public:
  static void Play(const std::shared_ptr<AudioClip>& clip, bool loop = true);
  static void Stop();
  static void Pause();
  static void Resume();
  static void SetVolume(float volume);
  static float volume();
  static bool isPlaying();
  static const std::shared_ptr<AudioClip>& clip();
};

}  // namespace engine

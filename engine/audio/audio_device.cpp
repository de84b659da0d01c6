/*
 * Runs the process's one mixer device and hands out integer voice ids for the sounds on its 32
 * channels. Start gets the clip's mixer data, takes a free channel and packs a serial number with
 * the channel number. Later calls on a voice go through ChannelOf, which drops ids whose channel
 * has since gone to another sound. Master volume, mute and hold sit in one shared state, so they
 * can be set before Open and survive Close.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kChannels = 32;
// Six bits hold 0 to 63, enough for 32 channels: serial 5 on channel 3 gives 5 * 64 + 3 = 323.
constexpr int kChannelBits = 6;  // voice id = serial << 6 | channel

struct DeviceState {
  bool open = false;
  bool triedAndFailed = false;
  // Goes up with each successful Open; clips remember the value they decoded for, so a reopened
  // device makes them decode again.
  uint64_t generation = 0;
  float master = 1;
  bool muted = false;
  uint32_t nextSerial = 1;
  std::array<uint32_t, kChannels> serial{};    // the voice each channel plays (0: none)
  std::array<float, kChannels> volume{};       // before the master volume
  bool held = false;                           // PauseAll without ResumeAll yet
  std::array<bool, kChannels> pausedByGame{};  // while held: paused before or during the hold
};

DeviceState& RunDevice() {
  static DeviceState s;
  return s;
}

// Gives -1 for a stale id: once channel 3 plays serial 9, id 323 still carries serial 5 and no
// longer matches. A sound that ended by itself keeps its id until its channel is reused.
int ChannelOf(int voice) {
  DeviceState& s = RunDevice();
  if (voice <= 0 || !s.open) return -1;
  const int ch = voice & ((1 << kChannelBits) - 1);
  if (ch >= kChannels || s.serial[static_cast<size_t>(ch)] != static_cast<uint32_t>(voice >> kChannelBits)) return -1;
  return ch;
}

// Muting leaves the stored volumes alone. Only the product is clamped: 0.5 at master 0.5 gives
// 0.25, which is 32 of the mixer's 128.
void ApplyVolume(int ch) {
  const DeviceState& s = RunDevice();
  const float v = s.muted ? 0.0f : std::clamp(s.volume[static_cast<size_t>(ch)] * s.master, 0.0f, 1.0f);
  Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

}  // namespace

bool AudioDevice::Open() {
  DeviceState& s = RunDevice();
  if (s.open) return true;
  if (s.triedAndFailed) return false;  // one attempt and one log line per process
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    LogErrorF(
        "audio: no output device ({}); the game runs silently (headless runs and tests set "
        "SDL_AUDIODRIVER=dummy)",
        SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.triedAndFailed = true;
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  s.open = true;
  ++s.generation;
  s.serial.fill(0);
  return true;
}

void AudioDevice::Close() {
  DeviceState& s = RunDevice();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
  s.triedAndFailed = false;
  s.serial.fill(0);
}

bool AudioDevice::isOpen() { return RunDevice().open; }
uint64_t AudioDevice::generation() { return RunDevice().generation; }

void AudioDevice::SetMasterVolume(float volume) {
  DeviceState& s = RunDevice();
  // NaN or infinity becomes full volume; clamp alone would let NaN through.
  s.master = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (!s.open) return;
  for (int ch = 0; ch < kChannels; ++ch)
    if (s.serial[static_cast<size_t>(ch)]) ApplyVolume(ch);
}
float AudioDevice::masterVolume() { return RunDevice().master; }

void AudioDevice::SetMute(bool mute) {
  RunDevice().muted = mute;
  SetMasterVolume(RunDevice().master);
}
bool AudioDevice::muted() { return RunDevice().muted; }

void AudioDevice::PauseAll() {
  DeviceState& s = RunDevice();
  // A second pass would find the held channels paused and record that as the game's own pause, so
  // ResumeAll would leave them silent.
  if (s.held) return;
  s.held = true;
  if (!s.open) return;
  for (int ch = 0; ch < kChannels; ++ch) s.pausedByGame[static_cast<size_t>(ch)] = Mix_Paused(ch) != 0;
  Mix_Pause(-1);
}

void AudioDevice::ResumeAll() {
  DeviceState& s = RunDevice();
  if (!s.held) return;
  s.held = false;
  if (!s.open) return;
  for (int ch = 0; ch < kChannels; ++ch)
    if (!s.pausedByGame[static_cast<size_t>(ch)]) Mix_Resume(ch);
}

bool AudioDevice::held() { return RunDevice().held; }

bool AudioDevice::Audible(int voice) {
  const int ch = ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0 && Mix_Paused(ch) == 0;
}

int AudioDevice::Start(AudioClip& clip, bool loop, float volume) {
  DeviceState& s = RunDevice();
  Mix_Chunk* chunk = s.open ? clip.chunk() : nullptr;
  // 0 is never a live voice: ChannelOf rejects it, so callers can pass it on and nothing happens.
  if (!chunk) return 0;
  const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return 0;  // every channel busy: this sound is skipped
  const uint32_t serial = s.nextSerial++ & 0x00ffffffu;
  s.serial[static_cast<size_t>(ch)] = serial ? serial : s.nextSerial++;
  s.volume[static_cast<size_t>(ch)] = volume;
  ApplyVolume(ch);
  // The mixer starts a new sound unpaused even during a hold, so it is paused here; the cleared
  // mark lets ResumeAll start it.
  if (s.held) {
    Mix_Pause(ch);
    s.pausedByGame[static_cast<size_t>(ch)] = false;
  }
  return static_cast<int>((s.serial[static_cast<size_t>(ch)] << kChannelBits) | static_cast<uint32_t>(ch));
}

void AudioDevice::Stop(int voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  RunDevice().serial[static_cast<size_t>(ch)] = 0;
}

void AudioDevice::Pause(int voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  Mix_Pause(ch);
  // ResumeAll skips marked channels, so this voice stays paused after the hold ends.
  if (RunDevice().held) RunDevice().pausedByGame[static_cast<size_t>(ch)] = true;
}

void AudioDevice::Resume(int voice) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  // During a hold only the mark changes; the voice sounds again once ResumeAll runs.
  if (RunDevice().held) {
    RunDevice().pausedByGame[static_cast<size_t>(ch)] = false;
    return;
  }
  Mix_Resume(ch);
}

void AudioDevice::SetVolume(int voice, float volume) {
  const int ch = ChannelOf(voice);
  if (ch < 0) return;
  RunDevice().volume[static_cast<size_t>(ch)] = volume;
  ApplyVolume(ch);
}

}  // namespace engine

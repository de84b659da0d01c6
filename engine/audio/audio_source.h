#pragma once
// AudioSource: plays clips from an object.
//
//   Play()           (re)starts `clip` from the beginning; a delayed play still pending is dropped.
//   PlayDelayed(s)   plays `clip` after s seconds of game time; a second delayed play replaces the
//                    pending one (and a Play cancels it). A delay of 0 or less plays at once.
//   PlayOneShot(c,v) plays `c` once at volume × v, overlapping whatever the source plays (the main
//                    clip and earlier one-shots go on).
//   Stop()           stops the main clip, the pending delayed play and every one-shot: silencing a
//                    source silences all of it.
//   Pause / UnPause  hold and continue the main clip where it was.
//   isPlaying        the main clip is sounding: started, not paused and, unless it loops, its
//                    length has not run out. A pending delayed play is not playing yet.
//
// Timing follows the app's unscaled time, not the sound card, so the states are the same with the
// dummy driver, without any device, and in replays. playOnAwake plays `clip` when the object is
// enabled. Deactivating the object stops the source.
//
// In scene files: "AudioSource" {"clip": "Sound/tap", "volume", "loop", "playOnAwake", "mute"};
// "AudioListener" {} (kept for scenes that carry one; the device plays everything).
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AudioClip;  // engine/audio/audio_clip.h
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioSource final : public Component {
 public:
  static void Describe();  // its listing in the component registry
  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;

  void Play();
  void PlayDelayed(float seconds);
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  bool hasPendingPlay() const { return pendingAt_ >= 0; }
  // One-shots still sounding.
  int oneShotsPlaying() const;
  // Seconds into the main clip (0 when stopped).
  float time() const;
  void SetVolume(float v);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  struct Voice {
    int id = 0;
    double startedAt = 0;
    float length = 0;
  };
  double Now() const;
  void Prune();
  float EffectiveVolume(float scale = 1) const;

  Voice main_;
  bool mainActive_ = false;
  bool paused_ = false;
  double pausedAt_ = 0;
  double pendingAt_ = -1;  // game time of a delayed play, or −1
  std::vector<Voice> oneShots_;
  float appliedVolume_ = -1;
};

class AudioListener final : public Component {
 public:
  static void Describe();  // its listing in the component registry
};

}  // namespace engine

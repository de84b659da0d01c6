#pragma once
// The game's one sound player: music on the object's first audio source, effects on its second,
// and the interface sounds tap, pick, tab and ticking. It survives scene loads; a scene loaded
// later with a sound player of its own discards that copy at its creation. Every request reads
// "Audio" afresh (0: effects are skipped and music requests pause the music).
//
// No code asks for music. The play scene authors the requests: an Animator on the sound player's
// object loops a quarter-second clip whose event calls PlayBgm, on real time so a paused game
// keeps its music. Music therefore starts on the scene's first frame, survives reloads with the
// player, and follows the sound switch within a quarter second although the switch itself stops
// nothing.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class AudioManager : public engine::Component {
 public:
  static void Describe();
  // The live sound player of the run, or null (callers then skip their request).
  static AudioManager* instance();

  std::shared_ptr<engine::AudioClip> tap;
  std::shared_ptr<engine::AudioClip> pick;
  std::shared_ptr<engine::AudioClip> tab;  // no request plays it
  std::shared_ptr<engine::AudioClip> ticking;
  engine::Ref<engine::AudioSource> srcBgm;
  engine::Ref<engine::AudioSource> srcSfx;

  // One effect on the effect channel at volume `volumn`: a delay above 0 plays the channel's own
  // clip later (replacing a pending one), otherwise an overlapping one-shot.
  void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, float delay, float volumn);
  void Tap();
  void Pick();
  void Tick();
  void PlayBgm();
  void PauseBgm();

  // A second sound player (the reloaded scene's copy) destroys its object at creation.
  void Awake() override;
  // Takes the object's audio sources (music first, effects second); marks it to survive loads.
  void Start() override;
};

// The tap sound when a sound player exists; nothing otherwise.
void TapSound();

}  // namespace game

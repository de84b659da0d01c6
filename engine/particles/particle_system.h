#pragma once
// ParticleSystem: particles simulated on the CPU from a seed, drawn by a ParticleSystemRenderer
// on the same object.
//
//   {"type": "ParticleSystem", "duration": 1, "looping": false, "startLifetime": [0.4, 0.8],
//    "startSpeed": [3, 6], "startSize": 0.2, "startColor": ["#ff3300", "#ffcc00"],
//    "gravityModifier": 1, "rateOverTime": 0, "bursts": [{"time": 0, "minCount": 20, "maxCount": 30}],
//    "shape": {"type": "Sphere", "radius": 0.1},
//    "colorOverLifetime": {"keys": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}]},
//    "sizeOverLifetime": [[0, 1], [1, 0]]}
//
// Determinism. A particle is fixed at its emission: its start values are drawn from the system's
// own generator (never the shared one) in emission order, and its state at any later moment is a
// closed form of its age (a throw under gravity; colour and size from the lifetime curves). So the
// same seed gives the same particles, and the state at a time does not depend on the steps taken
// to reach it: Simulate(t) equals playing and stepping to t with any frame time.
//
// Time. Playing systems advance once per frame after LateUpdate (before rendering) by the frame
// time (unscaled when useUnscaledTime) × simulationSpeed. Emission runs over cycles of `duration`
// seconds: rateOverTime particles per second, plus the bursts of each cycle. A looping system
// starts a new cycle at the end of each; a system that does not loop stops emitting after one
// and stops playing once its last particle has died.
//
// States. Playing: emitting and advancing. Paused (after Simulate, or Pause): nothing advances
// until Play. Stopped: not emitting; particles left by Stop(…, StopEmitting) live out their lives.
// Play on a stopped system starts from time 0 with a new seed (a new random one when
// useAutoRandomSeed, else randomSeed); randomSeed always holds the seed in use.
//
// Activation: enabling the component (or activating its object) plays it when playOnAwake;
// disabling stops and clears it.
//
// "withChildren" reaches this system and the active systems on every descendant, in hierarchy
// order.
#include <cstdint>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/particles/particle_types.h"

namespace engine {

struct Particle {
  Vec3 position{0};    // current, in the simulation space
  Color color{1};      // current
  float size = 1;      // current, world units across
  float rotation = 0;  // degrees about the view axis
  float age = 0;
  float lifetime = 1;

  // Fixed at emission.
  Vec3 startPosition{0};
  Vec3 startVelocity{0};
  Color startColor{1};
  float startSize = 1;
  double birthTime = 0;  // system time of emission
};

class ParticleSystem : public Component {
 public:
  static void Describe();  // its listing in the component registry
  // However the fields are authored, a system holds at most this many particles and emits at most
  // this many in one step (a burst or rate of millions would otherwise allocate without bound);
  // above it the extra emissions are dropped, with one log line per system.
  static constexpr int kParticleBudget = 100000;

  // Main.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  RangeFloat startLifetime{5};
  RangeFloat startSpeed{5};
  RangeFloat startSize{1};
  RangeFloat startRotation{0};  // degrees
  RangeColor startColor;
  float gravityModifier = 0;  // × 9.81 units/s² downwards (world −Y)
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  bool useAutoRandomSeed = true;
  int randomSeed = 0;  // used as its 32-bit pattern
  // Emission.
  float rateOverTime = 10;
  std::vector<Burst> bursts;
  // Shape, and changes over each particle's life (0 … 1 of it).
  ParticleShape shape;
  Gradient colorOverLifetime;       // no keys: white (the start colour unchanged)
  AnimationCurve sizeOverLifetime;  // × startSize; no keys: 1

  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmittingAndClear);
  void Clear(bool withChildren = true);
  // Advances by `t` seconds (of the system's own time: simulationSpeed is not applied) and leaves
  // the system paused. `restart` (or a stopped system) starts from time 0 with a new seed first.
  // With fixedTimeStep the time is taken in steps of the fixed physics step; the result is the
  // same either way, up to rounding.
  void Simulate(float t, bool withChildren = true, bool restart = true, bool fixedTimeStep = true);
  // Emits `count` particles now (playing or not), subject to maxParticles.
  void Emit(int count);

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsStopped() const { return !playing_ && !paused_; }
  bool IsEmitting() const { return playing_ && emitting_; }
  bool IsAlive() const { return IsPlaying() || !particles_.empty(); }
  // Seconds into the current cycle.
  float time() const;
  // Seconds since the last start from time 0.
  double totalTime() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // One step of the frame's simulation, already scaled; the particles module calls it.
  void Advance(double dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<ParticleSystem*> Family(bool withChildren);
  void Restart();
  void EmitBetween(double to);
  void EmitOne(double birthTime);
  void Refresh(Particle& p) const;

  struct PendingEmission {
    double time;  // within the cycle
    int kind;     // 0: rate; 1 + i: bursts[i]
  };

  void NoteOverBudget(const char* what);

  std::vector<Particle> particles_;
  bool overBudgetLogged_ = false;
  std::vector<PendingEmission> pending_;  // scratch, kept to avoid a per-step allocation
  std::vector<int> burstsFired_;          // repetitions of each burst fired in this cycle
  Rng rng_;
  Vec3 gravity_{0};
  double time_ = 0;
  int64_t cycle_ = 0;
  int64_t rateEmitted_ = 0;  // rate particles emitted in this cycle
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
};

}  // namespace engine

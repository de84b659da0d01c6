/*
 * Emits particles on a per-system clock and works out where each one is from its start values and
 * its age. Play, Simulate and OnEnable can reach Restart, which resets the clock and reseeds the
 * generator; Advance then emits what fell due through EmitBetween and EmitOne, moves time_ on, and
 * drops or refreshes the particles. The order of emission decides which random draws a particle
 * gets. The flags playing_, emitting_ and paused_ steer this: Advance does nothing while paused,
 * but a stopped system still advances while particles remain.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/particles/detail/particle_updater.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;

// Seeds for systems that pick their own: a generator of its own, so that playing effects never
// shifts the game's shared random sequence (replays stay identical).
// The running app's (see run_state.h), so each run draws the same seeds from its start.
struct AutoSeedRng {
  Rng rng{0x5eed5eedULL};
};
Rng& AutoSeeds() { return RunState<AutoSeedRng>().rng; }

// A cycle that short would spin the emission loop; nothing authored is that short.
double CycleLength(float duration) { return std::max(static_cast<double>(duration), 1e-3); }

}  // namespace

// ---- control ----------------------------------------------------------------------------------------

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  std::vector<ParticleSystem*> out{this};
  if (!withChildren) return out;
  for (ParticleSystem* s : gameObject().GetComponentsInChildren<ParticleSystem>())
    if (s != this) out.push_back(s);
  return out;
}

void ParticleSystem::Restart() {
  particles_.clear();
  time_ = 0;
  cycle_ = 0;
  rateEmitted_ = 0;
  burstsFired_.assign(bursts.size(), 0);
  // The seed must be chosen before rng_ is seeded from it. The cast below keeps the bit pattern,
  // so a randomSeed of -1 seeds with 0xFFFFFFFF.
  if (useAutoRandomSeed) randomSeed = static_cast<int>(AutoSeeds().NextU32());
  rng_.Seed(static_cast<uint32_t>(randomSeed));
  playing_ = true;
  paused_ = false;
  emitting_ = true;
}

// A paused system that is playing or still has particles resumes where it was; otherwise one that
// is not playing restarts, and one already running is left alone. A system stopped with
// StopEmitting and then paused only resumes its remaining particles here, and needs another Play
// to emit again.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) {
    if (s->paused_ && (s->playing_ || !s->particles_.empty())) {
      s->paused_ = false;
    } else if (!s->playing_) {
      s->Restart();
    }
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) s->paused_ = true;
}

// The clock is not reset here, only in Restart: with StopEmitting it has to run on, because the
// remaining particles' ages are measured against it.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* s : Family(withChildren)) {
    s->playing_ = false;
    s->emitting_ = false;
    s->paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s->particles_.clear();
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) s->particles_.clear();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart, bool fixedTimeStep) {
  for (ParticleSystem* s : Family(withChildren)) {
    if (restart || s->IsStopped()) s->Restart();
    s->paused_ = false;
    // The floor of 1e-3 keeps the loop below finite if the fixed step is zero. With a fixed step
    // of 0.02, t = 0.05 is taken as 0.02, 0.02 and 0.01; without fixedTimeStep it is one step of
    // t.
    const double step = fixedTimeStep ? std::max(static_cast<double>(Time::FixedDeltaTime()), 1e-3) : t;
    double left = t;
    while (left > 1e-9) {
      double d = std::min(step, left);
      s->Advance(d);
      left -= d;
    }
    s->paused_ = true;
  }
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne(time_);
}

float ParticleSystem::time() const {
  const double d = CycleLength(duration);
  return static_cast<float>(looping ? std::fmod(time_, d) : std::min(time_, d));
}

// ---- simulation -------------------------------------------------------------------------------------

void ParticleSystem::Advance(double dt) {
  if (paused_ || !(dt > 0)) return;
  if (!playing_ && particles_.empty()) return;
  const double to = time_ + dt;
  gravity_ = Vec3(0, -kGravity * gravityModifier, 0);
  // In local space gravity turns with the emitter (taken at this step's rotation).
  if (simulationSpace == ParticleSimulationSpace::Local) gravity_ = transform().InverseTransformDirection(gravity_);
  // Emission runs before time_ moves, then the loop below ages old and new particles alike. In a
  // step from 0 to 0.25 a particle born at 0.1 ends with age 0.15, and is dropped in the same step
  // if its lifetime is shorter.
  if (playing_ && emitting_) EmitBetween(to);
  time_ = to;
  // Order is kept (no swap-remove): draw order and tests see particles in emission order.
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age = static_cast<float>(time_ - p.birthTime);
    if (p.age >= p.lifetime) continue;
    Refresh(p);
    if (kept != i) particles_[kept] = p;
    ++kept;
  }
  particles_.resize(kept);
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Emits everything due before `to` (system time). An emission at cycle time t is due once
// t < (to − cycle start): the same test for rate and bursts, so the set of particles emitted by
// any moment, and their order, do not depend on how time was stepped.
void ParticleSystem::EmitBetween(double to) {
  const double d = CycleLength(duration);
  burstsFired_.resize(bursts.size(), 0);
  while (emitting_) {
    const double base = static_cast<double>(cycle_) * d;
    // A long step is cut at the cycle ends: for a looping system with d = 1, a first step to 2.3
    // passes here with end = 1, 1 and 0.3.
    const double end = std::min(to - base, d);
    pending_.clear();
    if (rateOverTime > 0) {
      const double rate = rateOverTime;
      int64_t k = rateEmitted_;
      // k carries on from the last step: at rate 10, end = 0.25 gives k = 0, 1, 2, and a later end
      // = 0.5 gives k = 3, 4, as the one at 0.5 is not yet due.
      for (; static_cast<double>(k) / rate < end; ++k) {
        if (pending_.size() >= static_cast<size_t>(kParticleBudget)) {
          NoteOverBudget("rateOverTime");
          // The rounded-up product is the first k not yet due, for example 3 for 2.5, so the next
          // step does not try to catch up.
          k = static_cast<int64_t>(std::ceil(end * rate));  // the rest of this step's emissions are dropped
          break;
        }
        pending_.push_back({static_cast<double>(k) / rate, 0});
      }
      rateEmitted_ = k;
    }
    for (size_t b = 0; b < bursts.size(); ++b) {
      const Burst& burst = bursts[b];
      const int cycles = std::max(1, burst.cycles);
      for (int r = burstsFired_[b]; r < cycles; ++r) {
        double bt = burst.time + static_cast<double>(r) * std::max(0.0f, burst.interval);
        // A repetition at or past the cycle's end is lost, since the counters return to zero for
        // the next cycle; one that is merely not due yet waits for a later step.
        if (bt >= d || !(bt < end)) break;
        pending_.push_back({bt, 1 + static_cast<int>(b)});
        burstsFired_[b] = r + 1;
      }
    }
    // At equal times rate particles come first, then bursts in list order. This order fixes which
    // random draws each particle gets.
    std::stable_sort(pending_.begin(), pending_.end(), [](const PendingEmission& a, const PendingEmission& b) {
      return a.time != b.time ? a.time < b.time : a.kind < b.kind;
    });
    for (const PendingEmission& e : pending_) {
      if (e.kind == 0) {
        EmitOne(base + e.time);
        continue;
      }
      const Burst& burst = bursts[static_cast<size_t>(e.kind - 1)];
      int lo = std::max(0, std::min(burst.minCount, burst.maxCount)),
          hi = std::max(0, std::max(burst.minCount, burst.maxCount));
      if (hi > kParticleBudget) {
        NoteOverBudget("a burst's count");
        hi = kParticleBudget;
        lo = std::min(lo, hi);
      }
      // With lo = 20 and hi = 30, a draw of 0.5 gives 20 + int(5.5) = 25. The min keeps the count
      // at hi even if the product rounds up to 11.
      int count = lo + std::min(static_cast<int>(rng_.Value() * static_cast<float>(hi - lo + 1)), hi - lo);
      for (int i = 0; i < count; ++i) EmitOne(base + e.time);
    }
    if (to - base < d) break;
    // The cycle is complete.
    if (!looping) {
      emitting_ = false;
      break;
    }
    ++cycle_;
    rateEmitted_ = 0;
    std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
  }
}

void ParticleSystem::NoteOverBudget(const char* what) {
  if (overBudgetLogged_) return;
  // One flag serves all three callers and Restart does not clear it, so after the first overrun of
  // one kind the others stay silent too.
  overBudgetLogged_ = true;
  LogErrorF("ParticleSystem on \"{}\": {} asks for more than {} particles; the rest are not emitted", gameObject().name,
            what, kParticleBudget);
}

void ParticleSystem::EmitOne(double birthTime) {
  // Draws come first and always in the same number, so a particle skipped for the cap leaves
  // the sequence of the ones after it unchanged.
  Particle p;
  p.lifetime = std::max(startLifetime.Sample(rng_), 1e-3f);
  const float speed = startSpeed.Sample(rng_);
  p.startSize = startSize.Sample(rng_);
  p.rotation = startRotation.Sample(rng_);
  p.startColor = startColor.Sample(rng_);
  const float u = rng_.Value(), v = rng_.Value(), w = rng_.Value();
  if (static_cast<int>(particles_.size()) >= std::min(maxParticles, kParticleBudget)) {
    if (maxParticles > kParticleBudget) NoteOverBudget("maxParticles");
    return;
  }

  Vec3 pos(0), dir(0, 0, 1);
  const float phi = 2 * kPi * v;
  switch (shape.type) {
    case ParticleShapeType::Sphere: {
      const float z = 2 * u - 1, r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = Vec3(r * std::cos(phi), r * std::sin(phi), z);
      // The cube root fills the ball evenly: w = 0.125 gives half the radius, and a ball of half
      // the radius holds an eighth of the volume.
      pos = dir * (shape.radius * std::cbrt(w));
      break;
    }
    case ParticleShapeType::Cone: {
      const float a = std::clamp(shape.angle, 0.0f, 90.0f) * kDeg2Rad;
      const float rim = std::sqrt(u);  // uniform over the disc
      pos = Vec3(rim * shape.radius * std::cos(phi), rim * shape.radius * std::sin(phi), 0);
      // From a disc the spread grows towards the rim; from a point it fills the cone evenly.
      const float spread = shape.radius > 0 ? a * rim : std::acos(1 - w * (1 - std::cos(a)));
      dir = Vec3(std::sin(spread) * std::cos(phi), std::sin(spread) * std::sin(phi), std::cos(spread));
      break;
    }
    case ParticleShapeType::Box: pos = (Vec3(u, v, w) - Vec3(0.5f)) * shape.boxSize; break;
  }
  // Converted once, at birth, so in World space later moves of the emitter do not carry the
  // particle's start point along.
  if (simulationSpace == ParticleSimulationSpace::World) {
    pos = transform().TransformPoint(pos);
    dir = transform().TransformDirection(dir);
  }
  p.startPosition = pos;
  p.startVelocity = dir * speed;
  p.birthTime = birthTime;
  // During Advance birthTime can lie ahead of time_, which is moved on only afterwards; the clamp
  // keeps the age at 0 until then.
  p.age = static_cast<float>(std::max(0.0, time_ - birthTime));
  Refresh(p);
  particles_.push_back(p);
}

// Works from the start values, not the previous position, so no error builds up over steps and a
// second call changes nothing. Rising at 5 under a gravity of 9.81 for 1 s gives a height of 5 -
// 4.905 = 0.095.
void ParticleSystem::Refresh(Particle& p) const {
  const float age = std::max(0.0f, p.age);
  const float life = std::clamp(age / p.lifetime, 0.0f, 1.0f);
  p.position = p.startPosition + p.startVelocity * age + gravity_ * (0.5f * age * age);
  p.size = p.startSize * (sizeOverLifetime.length() > 0 ? sizeOverLifetime.Evaluate(life) : 1.0f);
  p.color = p.startColor * colorOverLifetime.Evaluate(life);
}

// ---- activation -------------------------------------------------------------------------------------

void ParticleSystem::Awake() {
  if (ParticleUpdater* updater = FindParticleUpdater("ParticleSystem")) updater->Track(*this);
}

void ParticleSystem::OnEnable() {
  // Only this system is played here; a child system decides in its own OnEnable by its own
  // playOnAwake.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Describe() {
  ComponentRegistry::Get()
      .Register<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startRotation", &ParticleSystem::startRotation)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("useAutoRandomSeed", &ParticleSystem::useAutoRandomSeed)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
}

}  // namespace engine

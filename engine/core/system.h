#pragma once
// Engine modules (physics, rendering, UI, audio, tweens, platform) hook into the frame loop as
// systems. Hooks are called in ascending priority within each phase.
namespace engine {

class Scene;

class System {
 public:
  virtual ~System() = default;
  virtual int Priority() const { return 0; }
  virtual void OnFrameStart() {}             // platform events and input, before Start
  virtual void OnFixedStep(float /*dt*/) {}  // after the step's FixedUpdate calls
  virtual void OnAfterUpdate() {}            // tween phase, after Update
  virtual void OnLateUpdateDone() {}         // after LateUpdate (layout, kinematic sync)
  virtual void OnRender() {}
  virtual void OnFrameEnd() {}  // after end-of-frame routines and destruction
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  // The app went away (background, minimised, focus lost, page hidden) and came back; see
  // App::OnPause. Called once per change, never twice in a row with the same meaning.
  virtual void OnAppPause() {}
  virtual void OnAppResume() {}
};

}  // namespace engine

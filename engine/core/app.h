#pragma once
// The running game: scenes, time, input, preferences, resources, routines and the engine systems,
// and the frame loop that drives them. Independent of any window: the platform layer feeds events
// in through input() and calls Step once per frame.
//
// One frame (Step):
//   platform events and input → Start of components not yet started → fixed steps (FixedUpdate,
//   physics, trigger callbacks) → Update → tweens → routines waiting for the next frame or a time →
//   delayed calls → LateUpdate → rendering → routines waiting for the end of the frame → deferred
//   destruction → a requested scene load (created now, started at the beginning of the next frame).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/prefs.h"
#include "engine/core/resources.h"
#include "engine/core/run_state.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace engine {

class Component;
class GameObject;

struct AppConfig {
  std::string assetsDir = "assets";
  std::string dataDir;  // empty: preferences in memory only
  // When > 0 every frame lasts exactly this long (headless runs and tests); otherwise the
  // argument of Step is used.
  float fixedFrameTime = 0;
  uint64_t seed = 0;
  bool hasSeed = false;
};

// What a requested scene load does when the scene cannot be loaded.
enum class SceneLoadFailure { KeepCurrent, Quit };

class App {
 public:
  explicit App(AppConfig config = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The app being run. Exactly one exists at a time.
  static App& Current();
  static App* TryCurrent();

  // One frame. `realDeltaSeconds` is ignored in fixed-frame mode.
  void Step(float realDeltaSeconds = 0);
  // Runs `frames` frames of the fixed frame time (or of `dt` when given).
  void Run(int frames, float dt = 0);

  TimeState& time() { return time_; }
  InputState& input() { return input_; }
  PrefStore& prefs() { return *prefs_; }
  Resources& resources() { return resources_; }
  Scheduler& scheduler() { return scheduler_; }
  const AppConfig& config() const { return config_; }

  // Scenes.
  Scene* ActiveScene() const { return active_.get(); }
  Scene& PersistentScene();  // objects kept through loads
  std::vector<Scene*> LoadedScenes() const;
  // Replaces the active scene at the end of this frame. A scene that fails to load leaves the
  // current one in place and logs why; with SceneLoadFailure::Quit the app also quits with a failure
  // naming the scene's file (a scene the game cannot go on without: staying put would be a run
  // that never ends, or one that ends looking like a success).
  void RequestLoadScene(std::string_view name, SceneLoadFailure onFailure = SceneLoadFailure::KeepCurrent);
  bool HasPendingLoad() const { return !pendingLoad_.empty(); }
  // Loads at once (start-up, tests). Returns false on a load error (logged); the previous scene stays.
  bool LoadSceneNow(std::string_view name);
  // The file a scene is loaded from.
  std::string SceneFile(std::string_view name) const;
  // An empty active scene (tests, samples).
  Scene& NewScene(std::string_view name);

  // Systems.
  template <class S, class... A> S& AddSystem(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    AddSystemErased(std::move(s));
    return ref;
  }
  template <class S> S* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // This app's run state (see engine/core/run_state.h): one T per type, made on first use,
  // destroyed with the app after its scenes and systems.
  template <class T> T& RunState() { return run_state_detail::Made<T>(RunStateSlot(run_state_detail::IndexOf<T>())); }
  std::shared_ptr<void>& RunStateSlot(size_t index);

  // Destruction at the end of this frame (or of the first frame `delay` seconds of game time later).
  void DestroyLater(GameObject& object, float delaySeconds);
  void DestroyLater(Component& component);

  void RequestQuit() { quitRequested_ = true; }
  // Quits because the app cannot do what it was started for; the executable exits with a non-zero
  // status and `why` as its last line. The first failure named is kept.
  void RequestQuitWithFailure(std::string why) {
    quitRequested_ = true;
    if (failure_.empty()) failure_ = std::move(why);
  }
  bool quitRequested() const { return quitRequested_; }
  const std::string& failure() const { return failure_; }
  // Called when the app goes away (background, minimised, focus lost, a hidden page) or quits:
  // flushes the preference store and, the first time since the last OnResume, tells every system
  // (the audio module holds every sound). The caller stops stepping frames until OnResume.
  void OnPause();
  // The app is back: every system is told (the sounds held by OnPause play on). Nothing when the
  // app was not paused.
  void OnResume();
  bool paused() const { return paused_; }

  // Hooks for the frame loop's phases that are not systems (the report's timers).
  std::function<void()> afterSimulation;

 private:
  friend class SceneGraph;
  friend class Component;

  void AddSystemErased(std::unique_ptr<System> s);
  void RunStarts();
  void RunFixedSteps();
  template <class F> void ForEachLive(F&& f);
  void CompactLive();
  void ForgetComponent(Component* c);
  void PerformSceneLoad();

  // First, so it is destroyed last: scenes and systems may still read run state as they go.
  // Indexed by run_state_detail::IndexOf<T>(); a deque, so slots stay put while it grows.
  std::deque<std::shared_ptr<void>> runState_;
  AppConfig config_;
  TimeState time_;
  InputState input_;
  std::unique_ptr<PrefStore> prefs_;
  Resources resources_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<System>> systems_;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingLoad_;
  SceneLoadFailure pendingLoadFailure_ = SceneLoadFailure::KeepCurrent;
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool paused_ = false;
  std::string failure_;

  // Awoken components in (execution order, creation) order; new ones wait in `pendingLive_` until
  // the start of the next frame so that a walk never sees the list change.
  std::vector<Component*> live_;
  std::vector<Component*> pendingLive_;
  std::vector<Component*> pendingStart_;
  bool liveHoles_ = false;
  uint64_t nextSequence_ = 1;

  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
  };
  std::vector<PendingDestroy> destroyQueue_;
};

}  // namespace engine

/*
 * Runs the game one frame at a time and owns what a frame works on. Step advances the clocks,
 * starts new components, walks the live ones through their update phases with the systems called
 * in between, and leaves destruction and scene loading to the end. Components are walked in one
 * list sorted by execution order, then creation. Removals only blank a slot and additions wait in
 * a second list, until CompactLive brings both together between walks. A global pointer to the
 * current app lets other code reach it, from construction until the end of teardown.
 */
#include "engine/core/app.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/detail/scene_graph.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_loader.h"

namespace engine {

namespace {
App* g_current = nullptr;

std::shared_ptr<TextAsset> LoadText(const std::string& file, const std::string& path) {
  std::string bytes, error;
  if (!ReadResourceFile(file, bytes, error)) {
    LogErrorF("{}: {}", file, error);
    return nullptr;
  }
  auto t = std::make_shared<TextAsset>();
  t->path = path;
  t->file = file;
  t->text = std::move(bytes);
  return t;
}
}  // namespace

Scene::~Scene() {
  // Objects go first (their OnDestroy may still use an extension), extensions after.
  roots_.clear();
  extensions_.clear();
}

// `config_` is declared before `resources_`, so it already holds the moved-in settings when the
// assets directory is read from it.
App::App(AppConfig config) : config_(std::move(config)), resources_(config_.assetsDir) {
  assert(!g_current && "only one App may exist at a time");
  g_current = this;
  prefs_ = config_.dataDir.empty() ? std::make_unique<PrefStore>() : std::make_unique<PrefStore>(config_.dataDir);
  if (config_.hasSeed) Random::Seed(config_.seed);
  resources_.RegisterLoader<TextAsset>({".json", ".txt"}, LoadText);
  Resources* res = &resources_;
  resources_.RegisterLoader<Template>({".json"}, [res](const std::string& file, const std::string& path) {
    return LoadTemplateFile(file, path, *res);
  });
}

// Systems hear of each scene's unloading while its objects still exist. `g_current` is cleared
// last, so OnDestroy calls and system destructors can still reach the app; the run state goes
// after this body, when TryCurrent already gives null.
App::~App() {
  prefs_->Save();
  if (active_) {
    for (auto& s : systems_) s->OnSceneUnloading(*active_);
    SceneGraph::DestroyScene(*active_);
  }
  if (persistent_) {
    for (auto& s : systems_) s->OnSceneUnloading(*persistent_);
    SceneGraph::DestroyScene(*persistent_);
  }
  scheduler_.StopEverything();
  active_.reset();
  persistent_.reset();
  resources_.Clear();
  systems_.clear();
  g_current = nullptr;
}

App& App::Current() {
  assert(g_current && "no App is running: create an engine::App first");
  return *g_current;
}
App* App::TryCurrent() { return g_current; }

std::shared_ptr<void>& App::RunStateSlot(size_t index) {
  if (index >= runState_.size()) runState_.resize(index + 1);
  return runState_[index];
}

// The counter is shared by the whole process, so a type's index means the same slot in each app
// that runs.
size_t run_state_detail::NextIndex() {
  static std::atomic<size_t> next{0};
  return next++;
}

// With no app current, state goes into slots that last as long as the process and are separate
// from those of any app.
std::shared_ptr<void>& run_state_detail::Slot(size_t index) {
  if (g_current) return g_current->RunStateSlot(index);
  static std::deque<std::shared_ptr<void>> detached;
  if (index >= detached.size()) detached.resize(index + 1);
  return detached[index];
}

// Lower priorities run first, and the stable sort keeps systems of equal priority in the order
// they were added.
void App::AddSystemErased(std::unique_ptr<System> s) {
  systems_.push_back(std::move(s));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
}

Scene& App::PersistentScene() {
  if (!persistent_) {
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->loaded_ = true;
  }
  return *persistent_;
}

std::vector<Scene*> App::LoadedScenes() const {
  std::vector<Scene*> out;
  if (active_) out.push_back(active_.get());
  if (persistent_) out.push_back(persistent_.get());
  return out;
}

// A second request before the load is performed replaces the first, along with its choice of what
// to do on failure.
void App::RequestLoadScene(std::string_view name, SceneLoadFailure onFailure) {
  pendingLoad_ = std::string(name);
  pendingLoadFailure_ = onFailure;
}

std::string App::SceneFile(std::string_view name) const {
  return resources_.root() + "/Scenes/" + std::string(name) + ".json";
}

Scene& App::NewScene(std::string_view name) {
  if (active_) {
    for (auto& s : systems_) s->OnSceneUnloading(*active_);
    SceneGraph::DestroyScene(*active_);
    CompactLive();
  }
  active_ = std::make_unique<Scene>(std::string(name));
  active_->loaded_ = true;
  for (auto& s : systems_) s->OnSceneLoaded(*active_);
  return *active_;
}

// The new scene is read in full before the old one is touched, which is what lets a failed load
// leave the current scene running. Call this outside component callbacks: CompactLive would shift
// the list that ForEachLive is walking.
bool App::LoadSceneNow(std::string_view name) {
  std::string file = SceneFile(name);
  auto scene = LoadSceneFile(file, std::string(name), resources_);
  if (!scene) return false;
  if (active_) {
    for (auto& s : systems_) s->OnSceneUnloading(*active_);
    SceneGraph::DestroyScene(*active_);
    CompactLive();
  }
  // Physics and the rest attach before any Awake can reach them.
  active_ = std::move(scene);
  // A scene without a positive step of its own keeps the one already in force, which may come from
  // the scene before it.
  if (active_->fixedDeltaTime > 0) time_.fixedDeltaTime = active_->fixedDeltaTime;
  for (auto& s : systems_) s->OnSceneLoaded(*active_);
  SceneGraph::ActivateScene(*active_);
  return true;
}

// The request is taken out and reset before loading, so a new one made while the scene is being
// activated is kept and performed at the end of a later frame. An empty name means no request.
void App::PerformSceneLoad() {
  if (pendingLoad_.empty()) return;
  std::string name = std::move(pendingLoad_);
  pendingLoad_.clear();
  const SceneLoadFailure onFailure = std::exchange(pendingLoadFailure_, SceneLoadFailure::KeepCurrent);
  if (LoadSceneNow(name)) return;
  if (onFailure == SceneLoadFailure::Quit) {
    LogErrorF("LoadScene(\"{}\") failed; the game cannot go on without it and stops", name);
    RequestQuitWithFailure(
        fmt::format("the scene {} could not be loaded, so the game stopped (see the log above)", SceneFile(name)));
  } else {
    LogErrorF("LoadScene(\"{}\") failed; the current scene stays", name);
  }
}

// The slot is blanked, not erased, because this may happen during a walk, where erasing would
// shift components that are still to be called. The index is trusted only if the slot still holds
// this component.
void App::ForgetComponent(Component* c) {
  if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int>(live_.size()) &&
      live_[static_cast<size_t>(c->liveIndex_)] == c) {
    live_[static_cast<size_t>(c->liveIndex_)] = nullptr;
    liveHoles_ = true;
  }
  c->liveIndex_ = -1;
  pendingLive_.erase(std::remove(pendingLive_.begin(), pendingLive_.end(), c), pendingLive_.end());
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
}

// Must not run during a walk, since it moves entries. Holes go first, so the comparisons and the
// renumbering below never meet a null.
void App::CompactLive() {
  if (liveHoles_) {
    live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
    liveHoles_ = false;
  }
  if (!pendingLive_.empty()) {
    auto byOrder = [](const Component* a, const Component* b) {
      if (a->type().executionOrder != b->type().executionOrder)
        return a->type().executionOrder < b->type().executionOrder;
      return a->sequence_ < b->sequence_;
    };
    std::stable_sort(pendingLive_.begin(), pendingLive_.end(), byOrder);
    size_t mid = live_.size();
    live_.insert(live_.end(), pendingLive_.begin(), pendingLive_.end());
    pendingLive_.clear();
    // Both halves are already sorted by the same rule, as the merge requires. With (order,
    // sequence) pairs, live (0,1) (10,2) and pending (-5,4) (0,3) become (-5,4) (0,1) (0,3)
    // (10,2).
    std::inplace_merge(live_.begin(), live_.begin() + static_cast<long>(mid), live_.end(), byOrder);
  }
  // Positions have changed, and ForgetComponent finds a component's slot through this index.
  for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = static_cast<int>(i);
}

template <class F> void App::ForEachLive(F&& f) {
  // The list is fixed during the walk: additions wait in pendingLive_, removals happen at the end of
  // the frame. A component destroyed earlier in the frame stays callable until then.
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy()) f(*c);
  }
}

// Each round takes the whole queue, and components queued by those Start calls form the next
// round. After 16 rounds the rest wait for the next frame, so a Start that keeps creating
// components cannot hang this one.
void App::RunStarts() {
  // Starting may create components that must start too, before any per-frame call of this frame.
  for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
    CompactLive();
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
      if (a->type().executionOrder != b->type().executionOrder)
        return a->type().executionOrder < b->type().executionOrder;
      return a->sequence_ < b->sequence_;
    });
    // One Start may destroy a component later in the batch, which ForgetComponent cannot remove
    // from this local list. The references give null for it, where plain pointers would dangle.
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& r : refs) {
      Component* c = r.get();
      if (!c || c->started_) continue;
      c->startQueued_ = false;
      if (!c->enabled_ || !c->owner_->activeInHierarchy()) continue;  // queued again on activation
      c->started_ = true;
      c->Start();
    }
  }
  CompactLive();
}

// Game time is saved up and spent in whole steps, with the rest carried over: a 0.05 s frame with
// 0.02 s steps runs two and leaves 0.01 s. A frame may therefore run no step or several.
void App::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // A small tolerance keeps 0.02 s frames from skipping a step through rounding.
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    time_.fixedTime += step;
    ForEachLive([](Component& c) { c.FixedUpdate(); });
    for (auto& s : systems_) s->OnFixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
}

// The frame time is held between 0 and kMaxDeltaTime before either clock moves, so a long stall
// advances both by a limited amount. At time scale 0.5, a 0.02 s frame adds 0.01 to game time and
// 0.02 to unscaled time.
void App::Step(float realDeltaSeconds) {
  float dt = config_.fixedFrameTime > 0 ? config_.fixedFrameTime : realDeltaSeconds;
  if (dt < 0) dt = 0;
  dt = std::min(dt, Time::kMaxDeltaTime);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  ++time_.frameCount;

  input_.BeginFrame();
  for (auto& s : systems_) s->OnFrameStart();
  RunStarts();
  RunFixedSteps();
  ForEachLive([](Component& c) { c.Update(); });
  for (auto& s : systems_) s->OnAfterUpdate();
  scheduler_.RunFrameWaits();
  scheduler_.RunDelayedCalls();
  ForEachLive([](Component& c) { c.LateUpdate(); });
  for (auto& s : systems_) s->OnLateUpdateDone();
  if (afterSimulation) afterSimulation();
  for (auto& s : systems_) s->OnRender();
  scheduler_.RunEndOfFrame();

  // Deferred destruction: due entries, in the order they were asked for.
  std::vector<PendingDestroy> due;
  // Due entries are moved to their own list first, because destroying an object can run code that
  // queues more destruction and would upset this loop. Entries added that way wait for the next
  // frame.
  for (auto it = destroyQueue_.begin(); it != destroyQueue_.end();) {
    if (it->due <= time_.time + 1e-9) {
      due.push_back(*it);
      it = destroyQueue_.erase(it);
    } else {
      ++it;
    }
  }
  // An entry whose target is already gone, for instance one asked for twice, gives null in both
  // tests and is skipped.
  for (auto& d : due) {
    if (GameObject* o = d.object.get())
      SceneGraph::DestroyNow(*o);
    else if (Component* c = d.component.get())
      SceneGraph::DestroyNow(*c);
  }
  CompactLive();
  for (auto& s : systems_) s->OnFrameEnd();
  // Loading comes last, when no walk is under way, because it destroys the active scene and
  // compacts the live list.
  PerformSceneLoad();
}

// A quit request is noticed between frames, so the frame that makes it still runs to its end.
void App::Run(int frames, float dt) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(dt);
}

// Only an undelayed request marks the object as pending at once. A delay counts in game time: 2
// seconds asked for at time 10 falls due at 12, and later in real time if the time scale is below
// 1.
void App::DestroyLater(GameObject& object, float delaySeconds) {
  if (delaySeconds <= 0) object.destroyPending_ = true;
  destroyQueue_.push_back({&object, {}, time_.time + std::max(0.0f, delaySeconds)});
}

void App::DestroyLater(Component& component) { destroyQueue_.push_back({{}, &component, time_.time}); }

// Saving comes before the paused test, so a repeated call still writes the preferences although
// the systems are not told again.
void App::OnPause() {
  prefs_->Save();
  if (paused_) return;
  paused_ = true;
  for (auto& s : systems_) s->OnAppPause();
}

void App::OnResume() {
  if (!paused_) return;
  paused_ = false;
  for (auto& s : systems_) s->OnAppResume();
}

}  // namespace engine

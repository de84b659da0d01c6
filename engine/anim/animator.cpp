/*
 * Plays animation clips as the states of a small state machine and writes the sampled values to
 * transforms and colours. Entering a state resets its clock and binds its curves to target
 * objects; each Advance then moves the clock, fires the events passed, takes at most one
 * transition and writes the pose, in that order. Event handlers may call back into the animator,
 * so a generation counter, raised on each entry, tells the running code that its state has been
 * replaced. The clock is not wrapped or clamped when stored; only sampling maps it into the clip.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

#include "engine/anim/detail/anim_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Summed float frame times fall short of an authored moment by a few ulps (ten frames of 0.02 s
// add up to 0.19999999); without this slack an event or exit at 0.2 s would wait one more frame.
double Slack(double duration) { return 1e-6 * std::max(1.0, duration); }

enum class Group { Position, Scale, Euler, Color };

// Compares against the last member of each group, so the enumerators must stay in the order
// position, scale, Euler angles, colour.
Group GroupOf(AnimatedProperty p) {
  int i = static_cast<int>(p);
  if (i <= static_cast<int>(AnimatedProperty::LocalPositionZ)) return Group::Position;
  if (i <= static_cast<int>(AnimatedProperty::LocalScaleZ)) return Group::Scale;
  if (i <= static_cast<int>(AnimatedProperty::LocalEulerAnglesZ)) return Group::Euler;
  return Group::Color;
}

// Component of the vector (or colour channel) the property names.
int AxisOf(AnimatedProperty p) {
  // The first three groups have three members each, so the remainder is the axis: localScale.y is
  // 4, and 4 % 3 = 1. Colour has four channels and counts from ColorR instead.
  int i = static_cast<int>(p);
  return GroupOf(p) == Group::Color ? i - static_cast<int>(AnimatedProperty::ColorR) : i % 3;
}

// Null when no component shows a colour; WritePose then skips the curve without logging.
AnimatedColor* FindColor(GameObject& o) {
  for (const auto& c : o.components())
    if (auto* a = dynamic_cast<AnimatedColor*>(c.get())) return a;
  return nullptr;
}

}  // namespace

// A positive length wins; otherwise the clip lasts until its latest key or event. With length 0,
// curves ending at 0.5 and an event at 0.8, the result is 0.8. An empty clip gives 0, which
// callers must not divide by.
float AnimationClip::Duration() const {
  if (length > 0) return length;
  float d = 0;
  for (const auto& c : curves) d = std::max(d, c.curve.lastTime());
  for (const auto& e : events) d = std::max(d, e.time);
  return d;
}

// ---- triggers and queries -------------------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
  // Triggers are not declared anywhere: a name counts as known if some transition uses it, which
  // catches misspelt names here.
  bool used = std::any_of(transitions.begin(), transitions.end(), [&](const auto& t) { return t.trigger == name; });
  if (!used) {
    LogErrorF("Animator on \"{}\": no transition uses the trigger \"{}\"; add one to its transitions",
              gameObject().name, name);
    return;
  }
  // Held at most once, so setting a trigger twice before it is consumed still causes one
  // transition.
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// Returns a reference, so the "no state" answer needs a string that outlives the call.
const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[current_].name : kNone;
}

double Animator::Duration() const {
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[current_].clip.Duration() : 0.0;
}

// Counts whole loops too: 3 s into a looping 2 s clip gives 1.5. A clip without duration reports
// 1, as if finished.
float Animator::normalizedTime() const {
  double d = Duration();
  return d > 0 ? static_cast<float>(time_ / d) : 1.0f;
}

int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  int s = FindState(state);
  if (s < 0) {
    LogErrorF("Animator on \"{}\": no state named \"{}\"; nothing played", gameObject().name, state);
    return;
  }
  // Starting at 0.5 in a 2 s clip sets the clock to 1 s. Negative values become 0, while values
  // above 1 are kept and handled when the pose is sampled. The pose is written at once rather than
  // at the next Advance.
  Enter(s, std::max(0.0f, normalizedTime) * states[s].clip.Duration());
  WritePose();
}

// ---- life cycle -----------------------------------------------------------------------------------

void Animator::Awake() {
  if (AnimSystem* system = FindAnimSystem("Animator")) system->Track(*this);
}

// Enabling again restarts from the entry state and drops pending triggers. No pose is written
// until the next Advance.
void Animator::OnEnable() {
  triggers_.clear();
  StartEntry();
}

// An empty entryState means the first state. With no states current_ stays at -1, which makes
// Advance try again later.
void Animator::StartEntry() {
  if (states.empty()) {
    current_ = -1;
    return;
  }
  int entry = entryState.empty() ? 0 : FindState(entryState);
  if (entry < 0) {
    LogErrorF("Animator on \"{}\": entry state \"{}\" is not one of its states; starting the first one",
              gameObject().name, entryState);
    entry = 0;
  }
  Enter(entry, 0);
}

// Raising generation_ even when the same state is entered again lets callers notice a restart.
// freshState_ lets the first Advance include an event lying exactly at the start time. The pose is
// left to the caller.
void Animator::Enter(int state, double time) {
  current_ = state;
  time_ = time;
  freshState_ = true;
  ++generation_;
  Bind();
}

// Resolves paths once per state entry, so objects added or renamed later are not picked up until
// the state is entered again. A binding keeps the curve's index, not a pointer.
void Animator::Bind() {
  bindings_.clear();
  eulers_.clear();
  if (current_ < 0) return;
  // Curves on the same target share one Euler triple, so an x curve and a y curve build on each
  // other's values.
  std::map<GameObject*, int> eulerOf;
  const auto& curves = states[current_].clip.curves;
  for (size_t i = 0; i < curves.size(); ++i) {
    const PropertyCurve& pc = curves[i];
    GameObject* target = &gameObject();
    if (!pc.path.empty()) {
      Transform* t = transform().Find(pc.path);
      if (!t) {
        LogErrorF("Animator on \"{}\", state \"{}\": no descendant \"{}\"; that curve is skipped", gameObject().name,
                  states[current_].name, pc.path);
        continue;
      }
      target = &t->gameObject();
    }
    Binding b{target, static_cast<int>(i), -1};
    if (GroupOf(pc.property) == Group::Euler) {
      // Read once per state: reading Euler angles back every frame could flip between equivalent
      // triples and make the unanimated axes jump.
      auto [it, added] = eulerOf.try_emplace(target, static_cast<int>(eulers_.size()));
      if (added) eulers_.push_back(target->transform().localEulerAngles());
      b.euler = it->second;
    }
    bindings_.push_back(b);
  }
}

// ---- advancing --------------------------------------------------------------------------------------

void Animator::Advance(float dt) {
  // States filled in from code after AddComponent (whose OnEnable saw none), or edited so that
  // the current one is gone: start the entry state now.
  if (current_ < 0 || current_ >= static_cast<int>(states.size())) {
    StartEntry();
    if (current_ < 0) return;
  }
  double prev = time_;
  // Negative speeds count as 0, so time never runs backwards through this product for a
  // non-negative dt.
  time_ += static_cast<double>(dt) * std::max(0.0f, speed) * std::max(0.0f, states[current_].speed);
  // Read and cleared before events fire, because a handler that enters a state sets the flag again
  // for that new state.
  bool includeFrom = freshState_;
  freshState_ = false;
  uint64_t generation = generation_;
  FireEvents(prev, time_, includeFrom);
  if (generation != generation_) return;  // an event handler changed the state and wrote its pose
  // If a transition is taken, the pose written next is the new state's at time 0; time left over
  // from this frame is not carried into it.
  TakeTransition(prev);
  WritePose();
}

void Animator::FireEvents(double from, double to, bool includeFrom) {
  const AnimationClip& clip = states[current_].clip;
  if (clip.events.empty()) return;
  const double d = clip.Duration();
  const double slack = Slack(d);
  // Every (moment, event) passed in this advance, in time order; a looping clip can pass an event
  // more than once in a long frame.
  std::vector<std::pair<double, int>> due;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    double t = clip.events[i].time;
    // The window excludes its start and includes its end, both shifted by the slack. An event at
    // 0.2 fires when the clock reaches 0.19999999, and the next window then starts beyond 0.2, so
    // it does not fire twice.
    auto inside = [&](double m) { return (m > from + slack || (includeFrom && m >= from)) && m <= to + slack; };
    if (!clip.loop || d <= 0) {
      if (inside(t)) due.emplace_back(t, static_cast<int>(i));
      continue;
    }
    // Here k counts loops, starting with the one that contains from. For a 1 s clip with an event
    // at 0.3, going from 0.9 to 2.4 yields 1.3 and 2.3.
    for (double k = std::floor(from / d); k * d + t <= to + slack; k += 1)
      if (inside(k * d + t)) due.emplace_back(k * d + t, static_cast<int>(i));
  }
  // A stable sort keeps events of the same moment in the clip's own order.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const uint64_t generation = generation_;
  for (const auto& [moment, index] : due) {
    Dispatch(clip.events[index]);
    // The remaining events belong to a state that was left or an animator that was disabled, so
    // they are dropped.
    if (generation != generation_ || !isActiveAndEnabled()) return;
  }
}

bool Animator::TakeTransition(double prevTime) {
  const std::string& name = states[current_].name;
  const AnimationClip& clip = states[current_].clip;
  const double d = clip.Duration();
  // List order is priority: the first transition whose conditions hold is taken. An empty from
  // matches whichever state is current.
  for (const AnimatorTransition& tr : transitions) {
    if (!tr.from.empty() && tr.from != name) continue;
    // With neither a trigger nor an exit time there is no condition to wait for, so such an entry
    // is ignored.
    if (tr.trigger.empty() && !tr.hasExitTime) continue;
    if (!tr.trigger.empty() && !IsTriggerSet(tr.trigger)) continue;
    if (tr.hasExitTime) {
      const double slack = Slack(d);
      double now = d > 0 ? (time_ + slack) / d : 1.0, before = d > 0 ? (prevTime + slack) / d : 0.0;
      // A looping clip with an exit time below 1 can leave once per loop, as that point is
      // crossed: for 0.75, moving from 1.7 to 1.8 gives floor(0.95) = 0 and floor(1.05) = 1.
      // Otherwise the exit stays open once reached, and an exit time of 2 on a 1 s clip waits a
      // second past its end.
      bool reached = clip.loop && tr.exitTime < 1 ? std::floor(before - tr.exitTime) < std::floor(now - tr.exitTime)
                                                  : now >= tr.exitTime;
      if (!reached) continue;
    }
    int to = FindState(tr.to);
    if (to < 0) {
      LogErrorF("Animator on \"{}\": transition from \"{}\" goes to the unknown state \"{}\"; it is skipped",
                gameObject().name, name, tr.to);
      continue;
    }
    // Consumed only when the transition is really taken, so a trigger set early stays pending
    // until the exit time.
    if (!tr.trigger.empty()) ResetTrigger(tr.trigger);
    Enter(to, 0);
    return true;
  }
  return false;
}

void Animator::WritePose() {
  if (current_ < 0) return;
  const AnimationClip& clip = states[current_].clip;
  const double d = clip.Duration();
  double t = time_;
  // At 2.5 s a looping 1 s clip is sampled at 0.5, while one that does not loop holds its end
  // pose.
  if (d > 0) t = clip.loop ? std::fmod(time_, d) : std::min(time_, d);
  const float ft = static_cast<float>(t);
  // Colours are gathered per target and written once, so an alpha-only curve keeps the colour.
  std::vector<std::pair<AnimatedColor*, Color>> colors;
  for (const Binding& b : bindings_) {
    GameObject* o = b.target.get();
    if (!o) continue;
    if (b.curve >= static_cast<int>(clip.curves.size())) continue;  // the clip was edited since Bind
    const PropertyCurve& pc = clip.curves[b.curve];
    const float v = pc.curve.Evaluate(ft);
    const int axis = AxisOf(pc.property);
    Transform& tr = o->transform();
    switch (GroupOf(pc.property)) {
      case Group::Position: {
        // Reading the current vector first leaves the axes without a curve as other code set them.
        Vec3 p = tr.localPosition();
        p[axis] = v;
        tr.SetLocalPosition(p);
        break;
      }
      case Group::Scale: {
        Vec3 s = tr.localScale();
        s[axis] = v;
        tr.SetLocalScale(s);
        break;
      }
      case Group::Euler:
        // Updates the triple read in Bind, so unanimated axes keep their value from state entry.
        eulers_[b.euler][axis] = v;
        tr.SetLocalEulerAngles(eulers_[b.euler]);
        break;
      case Group::Color: {
        AnimatedColor* a = FindColor(*o);
        if (!a) break;
        auto it = std::find_if(colors.begin(), colors.end(), [&](const auto& e) { return e.first == a; });
        // The colour is read at the first curve that needs it; later channels change that same
        // copy.
        if (it == colors.end()) it = colors.insert(colors.end(), {a, a->GetAnimatedColor()});
        it->second[axis] = v;
        break;
      }
    }
  }
  for (auto& [a, c] : colors) a->SetAnimatedColor(c);
}

// ---- events ---------------------------------------------------------------------------------------

void Animator::Dispatch(const AnimationEvent& event) {
  int reached = 0;
  // A snapshot: a handler may add components to the object.
  std::vector<Ref<Component>> targets;
  for (const auto& c : gameObject().components()) targets.emplace_back(c.get());
  // Calls the method on every enabled component that lists it, not just the first. Each is checked
  // when its turn comes, since an earlier handler may have disabled it.
  for (const auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (const MethodInfo* m = c->type().FindMethod(event.functionName)) {
      // An empty text is no text: a method with an optional text keeps what it has.
      m->invoke(*c, MethodArgs{event.intParameter, event.floatParameter,
                               event.stringParameter.empty() ? std::nullopt
                                                             : std::optional<std::string>(event.stringParameter)});
      ++reached;
    }
  }
  // Also logged when the only components with this method are disabled.
  if (reached == 0)
    LogErrorF(
        "Animator on \"{}\": animation event \"{}\" reached no component (list the method with the "
        "type's Method())",
        gameObject().name, event.functionName);
}

// ---- registration ---------------------------------------------------------------------------------

// With the records of its state machine and clips, which only it holds.
void Animator::Describe() {
  auto& reg = ComponentRegistry::Get();
  // These names follow the order that GroupOf and AxisOf rely on; change them together with the
  // enum.
  reg.RegisterEnum<AnimatedProperty>("AnimatedProperty",
                                     {"localPosition.x", "localPosition.y", "localPosition.z", "localScale.x",
                                      "localScale.y", "localScale.z", "localEulerAngles.x", "localEulerAngles.y",
                                      "localEulerAngles.z", "color.r", "color.g", "color.b", "color.a"});
  reg.RegisterRecord<PropertyCurve>("PropertyCurve")
      .Field("path", &PropertyCurve::path)
      .Field("property", &PropertyCurve::property)
      .Field("curve", &PropertyCurve::curve);
  reg.RegisterRecord<AnimationEvent>("AnimationEvent")
      .Field("time", &AnimationEvent::time)
      .Field("functionName", &AnimationEvent::functionName)
      .Field("intParameter", &AnimationEvent::intParameter)
      .Field("floatParameter", &AnimationEvent::floatParameter)
      .Field("stringParameter", &AnimationEvent::stringParameter);
  reg.RegisterRecord<AnimationClip>("AnimationClip")
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("curves", &AnimationClip::curves)
      .Field("events", &AnimationClip::events);
  reg.RegisterRecord<AnimatorState>("AnimatorState")
      .Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed);
  reg.RegisterRecord<AnimatorTransition>("AnimatorTransition")
      .Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("trigger", &AnimatorTransition::trigger)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime);
  // Only authored settings are listed. The current state, clock and pending triggers are left out,
  // and OnEnable sets them up anew.
  reg.Register<Animator>("Animator")
      .Field("entryState", &Animator::entryState)
      .Field("states", &Animator::states)
      .Field("transitions", &Animator::transitions)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime);
}

}  // namespace engine

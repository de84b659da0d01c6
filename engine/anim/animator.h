#pragma once
// Animator: a small state machine of clips. Each state plays one clip of property curves (local
// position, scale and Euler angles by axis, and the colour of a component that implements
// AnimatedColor) on the animator's object or on its descendants by path; triggers move it from
// state to state; clips can call component methods by name at set times (animation events).
//
// Authored in JSON:
//   {"type": "Animator", "entryState": "Run",
//    "states": [{"name": "Run", "clip": {"loop": true, "length": 0.6,
//                 "curves": [{"path": "Model", "property": "localPosition.y",
//                             "curve": [[0, 0], [0.3, 0.2], [0.6, 0]]}],
//                 "events": [{"time": 0.3, "functionName": "CreateEvent", "intParameter": 2}]}},
//               {"name": "Cut", "clip": {…}}],
//    "transitions": [{"from": "Run", "trigger": "Cut", "to": "Cut"},
//                    {"from": "Cut", "to": "Run", "hasExitTime": true, "exitTime": 1}]}
//
// Guarantees:
//   - Animators advance once per frame in the tween phase (after every Update, before LateUpdate),
//     from the frame their Start has run in, while active and enabled. A disabled animator does not
//     advance and keeps the pose it last wrote.
//   - Enabling (and every activation) restarts the entry state at time 0 with every trigger cleared.
//   - A frame advances the current state's clock, calls the events it passed (an event at time 0
//     on the first frame of a state), then takes at most one transition, then writes the pose of
//     the state it ends in (a new state's pose at its time 0).
//   - Only animated axes are written; the others keep their values.
//   - A trigger stays set until a transition consumes it or ResetTrigger clears it.
//   - Events go to every component on the animator's object whose type lists the method with
//     Method() (no argument, or one int, bool, float or text: the event's parameter of that kind).
//     An event that reaches no component is logged.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/anim/animated_color.h"
#include "engine/anim/curve.h"
#include "engine/core/component.h"

namespace engine {

// JSON names: "localPosition.x" … "localScale.z", "localEulerAngles.x" … (degrees) and "color.r" …
// "color.a" (the alpha). A curve naming an axis writes that axis only.
enum class AnimatedProperty {
  LocalPositionX,
  LocalPositionY,
  LocalPositionZ,
  LocalScaleX,
  LocalScaleY,
  LocalScaleZ,
  LocalEulerAnglesX,
  LocalEulerAnglesY,
  LocalEulerAnglesZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
};

struct PropertyCurve {
  std::string path;  // descendant of the animator's object ("Model/Arm"); empty: the object itself
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;  // seconds into the clip
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

struct AnimationClip {
  float length = 0;  // seconds; 0: the latest key or event time
  bool loop = false;
  std::vector<PropertyCurve> curves;
  std::vector<AnimationEvent> events;

  float Duration() const;  // `length`, or the computed one
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1;  // ≥ 0
};

// Fires when its trigger is set (if it names one) and its exit time is reached (if it has one).
// A transition needs at least one of the two. Transitions are checked in list order.
struct AnimatorTransition {
  std::string from;  // empty: from any state (a state can then re-enter itself)
  std::string to;
  std::string trigger;
  bool hasExitTime = false;
  // Normalized time of `from` (1 = the end of its clip). Below 1 on a looping clip: the moment
  // that fraction comes round in each loop.
  float exitTime = 1;
};

class Animator : public Component {
 public:
  static void Describe();  // its listing in the component registry
  std::string entryState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  float speed = 1;            // ≥ 0, multiplies every state's speed
  bool unscaledTime = false;  // advance on real time (interface that plays while the game is paused)

  void SetTrigger(std::string_view name);  // a name no transition uses is logged and ignored
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // Jumps to a state now (pose written at once); an unknown name is logged and changes nothing.
  void Play(std::string_view state, float normalizedTime = 0);

  const std::string& currentStateName() const;  // empty when there are no states
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  float stateTime() const { return static_cast<float>(time_); }  // seconds in the current state
  float normalizedTime() const;  // stateTime / clip duration; goes past 1 (counts loops)

  void Awake() override;
  void OnEnable() override;

 private:
  friend class AnimSystem;
  // One curve of the current state, resolved to the object it drives. Rotation axes of one object
  // share an entry of eulers_, so several axis curves compose instead of overwriting each other.
  struct Binding {
    Ref<GameObject> target;
    int curve = 0;   // index into the current clip's curves
    int euler = -1;  // index into eulers_ for rotation curves
  };

  void Advance(float dt);
  void StartEntry();
  int FindState(std::string_view name) const;
  void Enter(int state, double time);
  void Bind();
  void WritePose();
  void FireEvents(double from, double to, bool includeFrom);
  bool TakeTransition(double prevTime);
  void Dispatch(const AnimationEvent& event);
  double Duration() const;

  int current_ = -1;
  double time_ = 0;
  bool freshState_ = false;  // the next advance includes time 0's events
  uint64_t generation_ = 0;  // bumps on every state change, so events can tell they were overtaken
  std::vector<std::string> triggers_;
  std::vector<Binding> bindings_;
  std::vector<Vec3> eulers_;
};

}  // namespace engine

#pragma once
// The routine scheduler and delayed calls. Internal to the engine: components reach it through
// Component::StartRoutine / Invoke; the frame loop calls the Run* phases.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

struct RoutineState {
  coro::coroutine_handle<Routine::promise_type> handle;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;  // identity, valid for comparison even after expiry
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  int64_t suspendFrame = -1;
  std::weak_ptr<RoutineState> waitingFor;
  bool running = false;
  bool cancelled = false;
  bool done = false;
};

class Scheduler {
 public:
  ~Scheduler();
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  void StopEverything();

  void RunFrameWaits();  // NextFrame, seconds, routine waits
  void RunEndOfFrame();

  void Invoke(Component& target, std::string method, float delay, float repeat);
  void CancelInvoke(const Component* target, std::string_view method);  // empty method: all
  bool IsInvoking(const Component* target, std::string_view method) const;
  void RunDelayedCalls();

  size_t RoutineCount() const { return routines_.size(); }

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Finish(RoutineState& s);
  void Collect();

  struct Invocation {
    Ref<Component> target;
    const Component* key = nullptr;
    std::string method;
    double due = 0;
    float repeat = -1;
    bool cancelled = false;
  };

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Invocation> invocations_;
  bool dirty_ = false;
};

}  // namespace engine

#pragma once
// Routines: timed sequences written as C++20 coroutines and owned by a component.
//
//   Routine Blink(Renderer& r) {
//     for (int i = 0; i < 3; ++i) { r.SetVisible(false); co_await WaitSeconds(0.1f); r.SetVisible(true); co_await
//     NextFrame(); }
//   }
//   StartRoutine(Blink(*renderer));   // runs up to the first co_await inside this call
//
// Guarantees:
//   - NextFrame and WaitSeconds resume in the routine phase of a later frame (never the frame the
//     routine suspended in); WaitSeconds resumes on the first frame whose game time has reached
//     the wait's end; WaitRealSeconds does the same on unscaled time.
//   - EndOfFrame resumes after rendering of the current frame.
//   - co_await on a RoutineHandle (or on a Routine, which starts it on the same owner) resumes
//     once that routine has ended.
//   - Deactivating or destroying the owner's object ends every routine it owns: the coroutine
//     frame is destroyed, so its locals' destructors run. Never resumed after that.
#include <memory>

#include "engine/core/coroutine.h"

namespace engine {

class Component;
struct RoutineState;
class Routine;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Routine };

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsRunning() const;
  const std::weak_ptr<RoutineState>& state() const { return state_; }

 private:
  std::weak_ptr<RoutineState> state_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P> void await_suspend(coro::coroutine_handle<P> h) const noexcept { Suspend(h.promise().state); }
  void await_resume() const noexcept {}
  static void Suspend(RoutineState* s);
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  template <class P> void await_suspend(coro::coroutine_handle<P> h) const noexcept { Suspend(h.promise().state); }
  void await_resume() const noexcept {}
  static void Suspend(RoutineState* s);
};

struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P> void await_suspend(coro::coroutine_handle<P> h) const noexcept {
    Suspend(h.promise().state, seconds, false);
  }
  void await_resume() const noexcept {}
  static void Suspend(RoutineState* s, float seconds, bool real);
};

struct WaitRealSeconds {
  float seconds;
  explicit WaitRealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P> void await_suspend(coro::coroutine_handle<P> h) const noexcept {
    WaitSeconds::Suspend(h.promise().state, seconds, true);
  }
  void await_resume() const noexcept {}
};

struct WaitRoutine {
  RoutineHandle handle;
  bool await_ready() const noexcept { return !handle.IsRunning(); }
  template <class P> void await_suspend(coro::coroutine_handle<P> h) const noexcept {
    Suspend(h.promise().state, handle);
  }
  void await_resume() const noexcept {}
  static void Suspend(RoutineState* s, const RoutineHandle& other);
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // set when the routine is started; owned by the scheduler
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
    // `co_await OtherRoutine(...)` starts it on the same owner and waits for its end.
    WaitRoutine await_transform(Routine&& child);
    WaitRoutine await_transform(const RoutineHandle& other) { return WaitRoutine{other}; }
    template <class A>
    requires requires(A a) { a.await_ready(); }
    A&& await_transform(A&& awaitable) noexcept { return static_cast<A&&>(awaitable); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame over (to the scheduler).
  coro::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
  coro::coroutine_handle<promise_type> handle_;
};

}  // namespace engine

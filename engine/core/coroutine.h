#pragma once
// The coroutine library types under one name, engine::coro, whichever form the standard library
// ships: <coroutine> (g++, clang with a current libc++) or the older <experimental/coroutine> (the
// libc++ of the browser toolchain). The language feature is the same; only the namespace differs.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

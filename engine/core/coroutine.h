#pragma once
// The one place that names the coroutine header, so a toolchain that only ships
// <experimental/coroutine> needs a change here alone.
#if __has_include(<coroutine>)
#include <coroutine>
namespace ef::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace ef::coro
#else
#include <experimental/coroutine>
namespace ef::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace ef::coro
#endif

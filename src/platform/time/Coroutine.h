#pragma once

// The C++20 coroutine library. Some standard libraries (emscripten 3.1's libc++, used by the
// browser build) ship it only as the older <experimental/coroutine>, with the same names.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

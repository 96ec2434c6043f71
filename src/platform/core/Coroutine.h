#pragma once

// C++20 coroutines under one name: some standard libraries (the web build's) still ship them only
// as <experimental/coroutine>, which the compiler accepts for the same language feature.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace Engine::co
#else
#include <experimental/coroutine>
namespace Engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace Engine::co
#endif

// Whether this build can start threads. Every desktop build can; a browser build only when it
// is made with thread support. Work moved to another thread only to be faster (reading the
// templates and sheets at start-up, rendering music ahead) runs on the calling thread where a
// build cannot.
#pragma once

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define MOLBANE_NO_THREADS 1
#endif

namespace engine {
#ifdef MOLBANE_NO_THREADS
inline constexpr bool kHaveThreads = false;
#else
inline constexpr bool kHaveThreads = true;
#endif
}  // namespace engine

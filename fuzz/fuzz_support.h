// Shared by the fuzz targets: a silent log (a fuzzer feeds millions of broken inputs, each
// of which is logged) and a check that stops the run with a message, so that a broken
// property counts as a crash the same way a sanitizer report does.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

namespace fuzz {

inline void SilenceLog() {
  engine::Log::SetEnabled(false);
  engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
}

}  // namespace fuzz

#define FUZZ_CHECK(cond)                                                        \
  do {                                                                          \
    if (!(cond)) {                                                              \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                             \
    }                                                                           \
  } while (0)

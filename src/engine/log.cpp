#include "engine/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
bool g_enabled = true;
Log::Sink g_sink;
}  // namespace

void Log::SetEnabled(bool on) { g_enabled = on; }
bool Log::Enabled() { return g_enabled; }
Log::Sink Log::SetSink(Sink sink) {
  std::swap(g_sink, sink);
  return sink;
}

void Log::Write(LogLevel level, const std::string& message) {
  if (!g_enabled && level != LogLevel::Error) return;
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::fprintf(stderr, "[%s] %s\n", tag, message.c_str());
}

LogCapture::LogCapture() : wasEnabled_(Log::Enabled()) {
  Log::SetEnabled(true);
  previous_ = Log::SetSink([this](LogLevel, const std::string& m) { text_ += m + "\n"; });
}

LogCapture::~LogCapture() {
  Log::SetSink(std::move(previous_));
  Log::SetEnabled(wasEnabled_);
}

}  // namespace engine

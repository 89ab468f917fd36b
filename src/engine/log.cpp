#include "engine/log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

namespace engine {
namespace {
// Any thread may write (loading and speech work on their own threads): the switch is atomic,
// and one lock covers the kept lines, the sink and stderr, so lines never interleave.
std::atomic<bool> g_enabled{true};
Log::Sink g_sink;
thread_local std::vector<LogEntry>* t_held = nullptr;  // this thread's held lines (HoldThisThread)

struct RecentLines {
  std::mutex mutex;
  std::deque<LogEntry> lines;
  std::atomic<uint64_t> version{0};
};
RecentLines& Kept() {
  static RecentLines r;
  return r;
}
}  // namespace

std::vector<LogEntry> Log::Recent() {
  RecentLines& r = Kept();
  std::lock_guard<std::mutex> lock(r.mutex);
  return {r.lines.begin(), r.lines.end()};
}

uint64_t Log::RecentVersion() { return Kept().version.load(); }

void Log::ClearRecent() {
  RecentLines& r = Kept();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.lines.clear();
  ++r.version;
}

void Log::SetEnabled(bool on) { g_enabled = on; }
bool Log::Enabled() { return g_enabled; }
Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(Kept().mutex);
  std::swap(g_sink, sink);
  return sink;
}

void Log::HoldThisThread() {
  if (!t_held) t_held = new std::vector<LogEntry>();
}

std::vector<LogEntry> Log::TakeHeld() {
  std::vector<LogEntry> held;
  if (t_held) held.swap(*t_held);
  delete t_held;
  t_held = nullptr;
  return held;
}

void Log::Write(LogLevel level, const std::string& message) {
  if (t_held) {
    t_held->push_back({level, message});
    return;
  }
  if (!g_enabled && level != LogLevel::Error) return;
  RecentLines& r = Kept();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.lines.push_back({level, message});
  if (r.lines.size() > kRecentLines) r.lines.pop_front();
  ++r.version;
  if (g_sink) {
    g_sink(level, message);  // a sink must not write to the log itself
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

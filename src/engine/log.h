// Debug log: one switch for the whole program. When it is off, information and warnings are
// dropped; errors are always written, because some of them are what a person needs to
// recover data (a store that cannot be written, a file moved aside).
// Messages go to a sink (stderr by default); tests install their own to read what was said.
// The most recent lines written are also kept for an on-screen viewer: errors always, the
// others while the log is on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void SetEnabled(bool on);        // the debug-log switch (errors pass it)
  static bool Enabled();
  // Empty sink restores stderr; returns the one replaced. A sink is called under the log's lock
  // (from whichever thread writes) and must not write to the log.
  static Sink SetSink(Sink sink);
  static void Write(LogLevel level, const std::string& message);
  // Lines this thread writes from now on are held back (neither written nor kept) until
  // TakeHeld, which ends the holding and returns them. Work moved to a worker thread only for
  // speed has them written by the thread that waits for it, when they would have been said.
  static void HoldThisThread();
  static std::vector<LogEntry> TakeHeld();

  // The last kRecentLines lines written, oldest first; any thread may write meanwhile.
  static constexpr size_t kRecentLines = 200;
  static std::vector<LogEntry> Recent();
  static uint64_t RecentVersion();         // changes with every line kept and every clear
  static void ClearRecent();

  static void Info(const std::string& m) { Write(LogLevel::Info, m); }
  static void Warning(const std::string& m) { Write(LogLevel::Warning, m); }
  static void Error(const std::string& m) { Write(LogLevel::Error, m); }

  // Builds a message from any streamable pieces: Log::Infof("loaded ", n, " words").
  template <typename... Parts>
  static void Infof(const Parts&... parts) { if (Enabled()) Info(Join(parts...)); }
  template <typename... Parts>
  static void Warningf(const Parts&... parts) { if (Enabled()) Warning(Join(parts...)); }
  template <typename... Parts>
  static void Errorf(const Parts&... parts) { Error(Join(parts...)); }

  template <typename... Parts>
  static std::string Join(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
  }
};

// Collects log lines while alive (tests and the sheet checker use it).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::string& Text() const { return text_; }
  bool Contains(const std::string& piece) const { return text_.find(piece) != std::string::npos; }

 private:
  std::string text_;
  bool wasEnabled_;
  Log::Sink previous_;
};

}  // namespace engine

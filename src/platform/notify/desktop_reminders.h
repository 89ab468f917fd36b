// Reminders on a desktop. Where the user's service manager runs, each reminder is a per-user
// timer unit ("systemd-run --user --on-active=…s --unit=molbane-reminder-… notify-send …"),
// so it appears while the game is closed; cancelling stops every unit with that prefix.
// Elsewhere the reminders are written to a small file and the ones that fell due are shown at
// the next start through the desktop's notification service (notify-send); when there is none,
// they are only logged. Commands run straight from an argument vector (no shell), and only the
// game's own texts go on them.
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "services/reminder_scheduler.h"

namespace platform {

class DesktopReminders : public reminders::ReminderScheduler {
 public:
  // Runs a program with arguments and waits; the exit status, or -1 when it could not start.
  using Runner = std::function<int(const std::vector<std::string>& argv)>;
  static constexpr const char* kUnitPrefix = "molbane-reminder-";

  // `pendingFile` keeps the reminders of the at-next-start path; `useTimers` picks the path.
  DesktopReminders(std::string pendingFile, bool useTimers, Runner run);

  void CancelAll() override;
  void Schedule(const reminders::Reminder& reminder) override;
  std::string Path() const override { return useTimers_ ? "timers" : "at next start"; }

  // The at-next-start path: shows the latest reminder that is due at `now` (older due ones are
  // dropped with it) and keeps the rest. True when one was shown.
  bool ShowDue(std::chrono::system_clock::time_point now);

  // Whether the user's service manager answers here (its private socket exists).
  static bool UserManagerRuns();
  // The real runner: posix_spawnp with the output thrown away.
  static int SpawnAndWait(const std::vector<std::string>& argv);

 private:
  struct Pending {
    int64_t due = 0;  // seconds since 1970
    std::string title, message;
  };
  std::vector<Pending> ReadPending() const;
  void WritePending(const std::vector<Pending>& all) const;

  std::string file_;
  bool useTimers_;
  Runner run_;
  int scheduled_ = 0;  // numbers the units of one chain
};

}  // namespace platform

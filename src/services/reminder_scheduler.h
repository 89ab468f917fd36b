// Where reminders are handed to the system: a scheduler cancels every pending reminder of the
// game and schedules one for a moment from now. The program installs the desktop one
// (platform/notify); tests and runs that must leave the machine alone install the recording
// one. Without any, reminders are only logged.
//
// This header uses only the standard library: backends implement it.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace reminders {

struct Reminder {
  std::chrono::seconds delay{0};  // from the moment it is scheduled
  std::string title, message;     // the game's own texts, never the player's
};

class ReminderScheduler {
 public:
  virtual ~ReminderScheduler() = default;
  virtual void CancelAll() = 0;
  virtual void Schedule(const Reminder& reminder) = 0;
  // Which way the reminders go, for logs and tests ("timers", "at next start", "recorded").
  virtual std::string Path() const = 0;
};

// Keeps what would be scheduled, in order.
class RecordingReminderScheduler : public ReminderScheduler {
 public:
  void CancelAll() override {
    pending.clear();
    ++cancels;
  }
  void Schedule(const Reminder& reminder) override { pending.push_back(reminder); }
  std::string Path() const override { return "recorded"; }

  std::vector<Reminder> pending;
  int cancels = 0;
};

// The scheduler in use; null when none is installed.
void Install(std::unique_ptr<ReminderScheduler> scheduler);
ReminderScheduler* Scheduler();

}  // namespace reminders

/*
 * Delivers reminders by one of two routes, chosen at construction: timer units started through
 * `run_`, or a tab-separated file that ShowDue reads later. On the timer route, one failed start
 * moves that reminder and the later ones to the file for the life of the object. CancelAll empties
 * the file, and stops the timers while that route is in use. Changes to the file rewrite it whole.
 */
#include "platform/notify/desktop_reminders.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/log.h"

extern char** environ;

namespace platform {

namespace {

int64_t UnixSeconds(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// A text safe for one field of the pending file (no tabs or line breaks).
std::string OneField(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}

}  // namespace

DesktopReminders::DesktopReminders(std::string pendingFile, bool useTimers, Runner run)
    : file_(std::move(pendingFile)), useTimers_(useTimers), run_(std::move(run)) {}

bool DesktopReminders::UserManagerRuns() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return ::stat((std::string(runtime) + "/systemd/private").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

int DesktopReminders::SpawnAndWait(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  // These pointers borrow the strings of `argv`, which outlive the wait; the list must end in a
  // null pointer.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  // A program ended by a signal has no exit status and gives -1, like one that could not start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void DesktopReminders::CancelAll() {
  scheduled_ = 0;
  // Done on the timer route too, because an earlier failure may have left reminders in the file.
  WritePending({});
  if (!useTimers_) return;
  // systemctl matches the pattern itself against the loaded units; no shell sees it.
  const int rc = run_({"systemctl", "--user", "stop", std::string(kUnitPrefix) + "*.timer"});
  if (rc != 0) engine::Log::Warningf("Reminders: stopping the pending reminder timers answered ", rc);
}

void DesktopReminders::Schedule(const reminders::Reminder& reminder) {
  if (useTimers_) {
    const int64_t stamp = UnixSeconds(std::chrono::system_clock::now());
    // The stamp keeps names apart between runs, when the counter starts again, and the counter
    // does so within one second: stamp 1000 and the second reminder give molbane-reminder-1000-2.
    const std::string unit = kUnitPrefix + std::to_string(stamp) + "-" + std::to_string(++scheduled_);
    const int rc = run_({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                         "--on-active=" + std::to_string(reminder.delay.count()) + "s",
                         "--timer-property=AccuracySec=1min", "notify-send", "--app-name=Molbane", reminder.title,
                         reminder.message});
    if (rc == 0) return;
    engine::Log::Warningf("Reminders: systemd-run answered ", rc, "; the reminder waits for the next start instead");
    useTimers_ = false;
  }
  std::vector<Pending> all = ReadPending();
  // Stored as an absolute time: at 1000 with a delay of 3600, due is 4600.
  all.push_back({UnixSeconds(std::chrono::system_clock::now()) + reminder.delay.count(), reminder.title, reminder.message});
  WritePending(all);
}

// With `now` at 100 and reminders due at 40, 90 and 150, it shows 90, drops 40 and keeps 150. One
// due exactly now counts, and on a tie the later line wins.
bool DesktopReminders::ShowDue(std::chrono::system_clock::time_point now) {
  std::vector<Pending> all = ReadPending(), later;
  const Pending* latest = nullptr;
  for (const Pending& p : all) {
    if (p.due > UnixSeconds(now)) later.push_back(p);
    else if (!latest || p.due >= latest->due) latest = &p;
  }
  if (!latest) return false;
  const Pending shown = *latest;
  // Written before the notification is sent, so a due reminder is used up even when notify-send
  // fails and only the log shows it.
  WritePending(later);
  const int rc = run_({"notify-send", "--app-name=Molbane", shown.title, shown.message});
  if (rc != 0) engine::Log::Infof("Reminders: no notification service (", rc, "): ", shown.title, " - ", shown.message);
  return rc == 0;
}

std::vector<DesktopReminders::Pending> DesktopReminders::ReadPending() const {
  std::vector<Pending> all;
  std::ifstream in(file_);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string due, title, message;
    if (!std::getline(fields, due, '\t') || !std::getline(fields, title, '\t') || !std::getline(fields, message)) continue;
    char* end = nullptr;
    const long long value = std::strtoll(due.c_str(), &end, 10);
    // Rejects a field with no digits and one with trailing text, such as 12x.
    if (end == due.c_str() || *end) {
      engine::Log::Warningf("Reminders: a damaged line of ", file_, " is left out");
      continue;
    }
    all.push_back({value, title, message});
  }
  return all;
}

void DesktopReminders::WritePending(const std::vector<Pending>& all) const {
  if (file_.empty()) return;
  if (all.empty()) {
    std::remove(file_.c_str());
    return;
  }
  std::ofstream out(file_, std::ios::trunc);
  // ReadPending splits at tabs and line ends, so both texts go through OneField.
  for (const Pending& p : all) out << p.due << '\t' << OneField(p.title) << '\t' << OneField(p.message) << '\n';
  if (!out) engine::Log::Warningf("Reminders: cannot write ", file_);
}

}  // namespace platform

// Reminders: the chain NotifyLocal schedules (through a recording scheduler), the switch in the
// options' store key, and the desktop scheduler's two paths with a recording command runner
// (timer units where the user's service manager runs, else shown at the next start).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/kv_store.h"
#include "platform/notify/desktop_reminders.h"
#include "services/notify_local.h"
#include "services/reminder_scheduler.h"

namespace fs = std::filesystem;
using std::chrono::hours;

namespace {

class Reminders : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::Install(std::make_shared<engine::MemoryStore>());
    auto rec = std::make_unique<reminders::RecordingReminderScheduler>();
    recorded = rec.get();
    reminders::Install(std::move(rec));
  }
  void TearDown() override { reminders::Install(nullptr); }
  reminders::RecordingReminderScheduler* recorded = nullptr;
};

// Commands as they would have run, each an argument vector; answers `status`.
struct Commands {
  std::vector<std::vector<std::string>> ran;
  int status = 0;
  platform::DesktopReminders::Runner Runner() {
    return [this](const std::vector<std::string>& argv) {
      ran.push_back(argv);
      return status;
    };
  }
};

}  // namespace

TEST_F(Reminders, NotifyTwiceLeavesExactlyFiveReminders16To18HoursApartWithinNinetyHours) {
  ASSERT_EQ(NotifyLocal::msg.size(), 26u);
  const std::set<std::string> texts(NotifyLocal::msg.begin(), NotifyLocal::msg.end());
  NotifyLocal::Notify("ignored", "ignored");
  NotifyLocal::Notify("ignored", "ignored");
  EXPECT_EQ(recorded->cancels, 2);
  ASSERT_EQ(recorded->pending.size(), 5u);
  auto before = std::chrono::seconds(0);
  for (const reminders::Reminder& r : recorded->pending) {
    EXPECT_EQ(r.title, "영단어 몰바네");
    EXPECT_TRUE(texts.count(r.message)) << r.message;
    const auto gap = r.delay - before;
    EXPECT_GE(gap, hours(16));
    EXPECT_LE(gap, hours(18));
    before = r.delay;
  }
  EXPECT_GE(recorded->pending.front().delay, hours(16));
  EXPECT_LE(recorded->pending.back().delay, hours(90));
}

TEST_F(Reminders, SwitchedOffInTheOptionsNotifyOnlyCancels) {
  NotifyLocal::Notify("", "");
  NotifyLocal::SetEnabled(false);
  EXPECT_TRUE(recorded->pending.empty());
  EXPECT_EQ(engine::Prefs::GetInt(NotifyLocal::kEnabledKey, 1), 0);
  NotifyLocal::Notify("", "");
  EXPECT_TRUE(recorded->pending.empty());
  NotifyLocal::SetEnabled(true);
  EXPECT_EQ(recorded->pending.size(), 5u);
  reminders::Install(nullptr);
  NotifyLocal::Notify("", "");  // no scheduler at all: nothing fails
}

class DesktopRemindersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = (fs::temp_directory_path() / ("molbane-reminders-" + std::to_string(::getpid()) + ".tsv")).string();
    fs::remove(file);
  }
  void TearDown() override { fs::remove(file); }
  std::string file;
};

TEST_F(DesktopRemindersTest, WithAUserServiceManagerEachReminderIsATimerUnitAndCancellingStopsThemAll) {
  Commands commands;
  platform::DesktopReminders desktop(file, true, commands.Runner());
  EXPECT_EQ(desktop.Path(), "timers");
  desktop.CancelAll();
  desktop.Schedule({hours(17), "영단어 몰바네", "오늘은 어떠셨나요?"});
  ASSERT_EQ(commands.ran.size(), 2u);
  EXPECT_EQ(commands.ran[0], (std::vector<std::string>{"systemctl", "--user", "stop", "molbane-reminder-*.timer"}));
  const std::vector<std::string>& run = commands.ran[1];
  ASSERT_GE(run.size(), 4u);
  EXPECT_EQ(run[0], "systemd-run");
  EXPECT_EQ(run[1], "--user");
  auto has = [&](const std::string& a) { return std::find(run.begin(), run.end(), a) != run.end(); };
  EXPECT_TRUE(has("--on-active=61200s"));
  EXPECT_TRUE(has("notify-send"));
  // Title and message are arguments of their own, as written: no shell ever reads them.
  EXPECT_EQ(run[run.size() - 2], "영단어 몰바네");
  EXPECT_EQ(run.back(), "오늘은 어떠셨나요?");
  EXPECT_TRUE(std::any_of(run.begin(), run.end(), [](const std::string& a) { return a.rfind("--unit=molbane-reminder-", 0) == 0; }));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DesktopRemindersTest, WithoutTimersTheDueReminderIsShownAtTheNextStartAndTheRestWait) {
  Commands commands;
  commands.status = -1;  // systemd-run cannot run here
  {
    platform::DesktopReminders desktop(file, true, commands.Runner());
    desktop.CancelAll();
    for (int i = 1; i <= 5; ++i) desktop.Schedule({hours(17 * i), "영단어 몰바네", NotifyLocal::msg[static_cast<size_t>(i)]});
    EXPECT_EQ(desktop.Path(), "at next start");  // it fell back after the first refusal
  }
  commands.ran.clear();
  commands.status = 0;
  platform::DesktopReminders next(file, false, commands.Runner());
  const auto now = std::chrono::system_clock::now();
  EXPECT_FALSE(next.ShowDue(now));
  EXPECT_TRUE(commands.ran.empty());
  // Forty hours later two have fallen due: the later one is shown, once.
  EXPECT_TRUE(next.ShowDue(now + hours(40)));
  ASSERT_EQ(commands.ran.size(), 1u);
  EXPECT_EQ(commands.ran[0], (std::vector<std::string>{"notify-send", "--app-name=Molbane", "영단어 몰바네", NotifyLocal::msg[2]}));
  EXPECT_FALSE(next.ShowDue(now + hours(40)));
  // No notification service: nothing fails, the reminder is only logged.
  commands.status = -1;
  EXPECT_FALSE(next.ShowDue(now + hours(100)));
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DesktopRemindersTest, ThisMachineTakesThePathItsServiceManagerAllows) {
  const bool timers = platform::DesktopReminders::UserManagerRuns();
  Commands commands;
  platform::DesktopReminders desktop(file, timers, commands.Runner());
  RecordProperty("reminder_path", desktop.Path());
  std::printf("reminders on this machine: %s\n", desktop.Path().c_str());
  EXPECT_EQ(desktop.Path(), timers ? "timers" : "at next start");
  // A line that is not a reminder is left out, not fatal.
  { std::ofstream(file) << "garbage\n12x\tt\tm\n"; }
  EXPECT_FALSE(desktop.ShowDue(std::chrono::system_clock::now()));
}

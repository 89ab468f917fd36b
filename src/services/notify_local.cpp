/*
 * Keeps the installed reminder scheduler and fills it with the game's own texts. Notify clears
 * what is pending, then hands over a new chain; SetEnabled stores the choice and goes through
 * Notify, so both follow the same path. Without a scheduler Notify does nothing, though the choice
 * is still stored.
 */
#include "services/notify_local.h"

#include <utility>

#include "engine/kv_store.h"
#include "engine/random.h"
#include "services/reminder_scheduler.h"

namespace reminders {

namespace {
std::unique_ptr<ReminderScheduler>& Installed() {
  static std::unique_ptr<ReminderScheduler> scheduler;
  return scheduler;
}
}  // namespace

// The previous scheduler is destroyed here, so a pointer from Scheduler() must not be kept across
// this call.
void Install(std::unique_ptr<ReminderScheduler> scheduler) { Installed() = std::move(scheduler); }
ReminderScheduler* Scheduler() { return Installed().get(); }

}  // namespace reminders

const std::array<std::string, 26> NotifyLocal::msg = {
    "매일매일 꾸준히 마지막 단어까지!",
    "오늘은 어떠셨나요?",
    "하루의 마무리는 영단어 몰바네과 함께!",
    "하루의 시작은 영단어 몰바네과 함께!",
    "뜻이 있다면 길이 있겠죠.",
    "시간날때 몰바네 한판 하셔야죠.",
    "단어도 외우고 손맛도 즐기고",
    "그까이꺼 영단어 조끔만 하면 다하죠 뭐",
    "영단어 몰바네이여 영원하라!",
    "이 정도 단어 쯤이야 후후후.",
    "마지막 단어까지 끝까지 가실래요?",
    "영단어 몰바네 포기하셨나요?",
    "영단어 레벨을 높여 보세요.",
    "재미있게 게임만 하세요. 그럼 아시죠?",
    "오늘도 몰바네 한판 어떠신가요?",
    "매일 꾸준히 하면 매일 실력이 오릅니다.",
    "한판 할때마다 영어 실력이 오릅니다.",
    "영단어 레벨업 하셔야죠 ^^*",
    "이대로 포기 하실건가요? 진정?",
    "이대로 포기 하기에는 너무 아깝잖아요.",
    "지금까지 레벨을 올려놓은게 얼마인데.....",
    "마지막 레벨은 보고 게임 접어야죠?",
    "마지막 단어는 보고 게임 접야야죠?",
    "시작 했으면 끝을 봐야죠.",
    "재미있게 게임하고 영어실력도 쑥쑥 올려요.",
    "재미와 실력의 영단어 게임이예요.",
};

void NotifyLocal::Notify(const std::string& /*title*/, const std::string& /*content*/) {
  reminders::ReminderScheduler* scheduler = reminders::Scheduler();
  if (!scheduler) return;  // no reminder service here (the browser)
  scheduler->CancelAll();
  // Checked after CancelAll, so switching off also clears the pending chain.
  if (!Enabled()) return;
  // A generator of its own: reminders must not shift the draws of a replayed run.
  static engine::Rng rng(engine::Random::EntropySeed());
  std::chrono::hours when{0};
  for (int i = 0; i < kChain; ++i) {
    const std::string& message = msg[static_cast<size_t>(rng.Next(0, static_cast<int32_t>(msg.size())))];
    // Delays add up: draws of 17, 16 and 18 give 17, 33 and 51 hours. The upper bound is
    // exclusive, hence the + 1.
    when += std::chrono::hours(rng.Next(kMinHours, kMaxHours + 1));
    scheduler->Schedule({when, kTitle, message});
  }
}

bool NotifyLocal::Enabled() { return engine::Prefs::GetInt(kEnabledKey, 1) != 0; }

void NotifyLocal::SetEnabled(bool on) {
  // Stored first, because Notify reads it back through Enabled().
  engine::Prefs::SetInt(kEnabledKey, on ? 1 : 0);
  Notify("", "");
}

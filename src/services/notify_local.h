// NotifyLocal: reminders that bring the player back while the game is closed. Each call of
// Notify replaces every pending reminder with a fresh chain of five, 16 to 18 hours apart
// (the fifth between 80 and 90 hours after the call), each with a Korean encouragement drawn
// at random. The game calls it at start-up and when it quits. The player can switch reminders
// off in the options; then Notify only cancels.
#pragma once
#include <array>
#include <string>

class NotifyLocal {
 public:
  static constexpr int kChain = 5;                    // reminders per call
  static constexpr int kMinHours = 16, kMaxHours = 18;  // hours between two reminders
  static constexpr const char* kTitle = "영단어 몰바네";
  static constexpr const char* kEnabledKey = "NotifyReminders";  // store key: 1 on, 0 off

  static const std::array<std::string, 26> msg;

  // Both arguments are accepted for the callers' sake and not used: the title and the
  // messages are the game's own.
  static void Notify(const std::string& title, const std::string& content);

  static bool Enabled();  // on unless the player switched them off
  static void SetEnabled(bool on);  // off cancels what is pending; on schedules a chain
};

// The play services the game signs in to: a player profile, leaderboards and saved games. The
// game talks to them only through this interface; the program installs a backend at start-up
// (the embedded one keeps everything in the local store, platform/play). Without a backend the
// services count as unavailable and the game leaves them out.
//
// Every operation answers through its callback, once. A backend may answer at once, inside the
// call, or on a later frame; callers must not rely on either.
//
// This header uses only the standard library: backends implement it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace play {

enum class Status {
  Success,
  NotSignedIn,  // the operation needs a signed-in player
  NotFound,     // no saved game of that name (only reads and the chooser report it)
  Damaged,      // stored data that cannot be read back; logged by the backend
  Failed,       // anything else (a store that cannot be written, a bad argument)
};
inline const char* StatusName(Status status) {
  switch (status) {
    case Status::Success: return "Success";
    case Status::NotSignedIn: return "NotSignedIn";
    case Status::NotFound: return "NotFound";
    case Status::Damaged: return "Damaged";
    case Status::Failed: return "Failed";
  }
  return "Failed";
}

// A saved game as the services describe it.
struct SavedGame {
  std::string name;
  int64_t playedTimeMs = 0;  // the played time of the stored version
  std::string description;
  bool exists = false;       // false for a name that has never been written
};

// One row of a leaderboard, best first.
struct ScoreRow {
  int rank = 0;       // 1-based; equal scores share a rank
  std::string name;   // the profile's name
  int64_t score = 0;
  int level = 0;      // the word level the player had when the score was reported
  bool isPlayer = false;  // the signed-in player's own row
};

inline constexpr int kMaxNameLength = 24;

class PlayServices {
 public:
  virtual ~PlayServices() = default;

  // ---- the player
  virtual void SignIn(std::function<void(bool success)> done) = 0;
  virtual bool IsSignedIn() const = 0;
  virtual std::string PlayerName() const = 0;
  // A new name for the player's profile: trimmed, 1 to kMaxNameLength characters (UTF-8 code points), no control
  // characters. False (nothing changed) otherwise.
  virtual bool RenamePlayer(const std::string& name) = 0;

  // ---- leaderboards (all-time; one best score per profile)
  virtual void ReportScore(const std::string& board, int64_t score, int level, std::function<void(bool success)> done) = 0;
  // The best `count` rows of `board`, and the player's own row after them when it is not among
  // them. Empty for a board without scores; damaged rows are left out (logged).
  virtual std::vector<ScoreRow> LoadScores(const std::string& board, int count) = 0;

  // ---- saved games
  // Opens a saved game by name. A conflict between stored versions is resolved in favour of
  // the one with the longest played time.
  virtual void OpenSavedGame(const std::string& name, std::function<void(Status, SavedGame)> done) = 0;
  virtual void ReadSavedGame(const SavedGame& game, std::function<void(Status, std::string data)> done) = 0;
  // Writes a new version. A version with a shorter played time than the stored one loses the
  // conflict: the stored one stays and is answered back.
  virtual void CommitSavedGame(const SavedGame& game, int64_t playedTimeMs, const std::string& description,
                               const std::string& data, std::function<void(Status, SavedGame)> done) = 0;
  // Lets the player pick one of at most `maxEntries` saved games; `selected` is false when none
  // was picked.
  virtual void ChooseSavedGame(const std::string& title, int maxEntries,
                               std::function<void(bool selected, SavedGame)> done) = 0;
};

// The backend in use; null when none is installed.
void Install(std::unique_ptr<PlayServices> services);
PlayServices* Services();

}  // namespace play

// The embedded play services: everything lives in an SQLite file on this machine (the game's
// own store file, in tables of its own), so they need no server and no account.
//
// - One local profile, named after the desktop user and renamable; it is signed in as soon as
//   sign-in is asked for.
// - Leaderboards: the best score per board and profile, all-time, with the word level at the
//   time of the report. Board ids are stored as bound values, never spliced into SQL.
// - Saved games: named slots with their data, played time and description. A commit with a
//   shorter played time than the stored version loses (the longest played time wins).
//
// Every answer comes at once, inside the call. A file that cannot be opened leaves the
// services working in memory for the run (logged). Damaged rows are logged and left out.
#pragma once
#include <string>

#include "services/play_services.h"

struct sqlite3;

namespace platform {

class SqlitePlayServices : public play::PlayServices {
 public:
  // `file` is the SQLite file (":memory:" keeps everything in memory); `defaultName` names a
  // new profile.
  SqlitePlayServices(const std::string& file, const std::string& defaultName);
  ~SqlitePlayServices() override;
  SqlitePlayServices(const SqlitePlayServices&) = delete;
  SqlitePlayServices& operator=(const SqlitePlayServices&) = delete;

  void SignIn(std::function<void(bool success)> done) override;
  bool IsSignedIn() const override { return signedIn_; }
  std::string PlayerName() const override { return name_; }
  bool RenamePlayer(const std::string& name) override;

  void ReportScore(const std::string& board, int64_t score, int level, std::function<void(bool success)> done) override;
  std::vector<play::ScoreRow> LoadScores(const std::string& board, int count) override;

  void OpenSavedGame(const std::string& name, std::function<void(play::Status, play::SavedGame)> done) override;
  void ReadSavedGame(const play::SavedGame& game, std::function<void(play::Status, std::string data)> done) override;
  void CommitSavedGame(const play::SavedGame& game, int64_t playedTimeMs, const std::string& description,
                       const std::string& data, std::function<void(play::Status, play::SavedGame)> done) override;
  void ChooseSavedGame(const std::string& title, int maxEntries,
                       std::function<void(bool selected, play::SavedGame)> done) override;

  // The raw connection, for tests that damage the tables on purpose.
  sqlite3* Db() const { return db_; }

 private:
  bool Open(const std::string& file);
  bool LoadProfile(const std::string& defaultName);
  play::Status FindSavedGame(const std::string& name, play::SavedGame& out);

  sqlite3* db_ = nullptr;
  int64_t profileId_ = 0;
  std::string name_;
  bool signedIn_ = false;
};

// The rule for profile names: the name without surrounding white space, or "" when it is
// empty, longer than play::kMaxNameLength code points, not UTF-8 or holds control characters.
std::string CleanPlayerName(const std::string& name);
// A name for a new profile: the desktop user's login name, else "Player".
std::string DesktopUserName();

}  // namespace platform

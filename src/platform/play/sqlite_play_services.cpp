/*
 * Stores the profile, the scores and the saved games through one SQLite connection, db_. The
 * constructor opens it and loads or creates the profile, which sets profileId_ and name_; SignIn
 * then turns these into signedIn_. ReportScore and the saved-game calls do their work only once
 * signedIn_ is true, so SignIn has to come first, while LoadScores and RenamePlayer do not test
 * it. Queries run through Statement, which turns a failed prepare into an error at Step, so
 * callers mostly check one result. SQLite columns can hold values of another type than declared,
 * so numbers in scores and saved games are checked by type before use.
 */
#include "platform/play/sqlite_play_services.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/log.h"

namespace platform {

namespace {

// SQLite retries for up to this long on a locked file before it gives up with SQLITE_BUSY, and the
// calling thread waits meanwhile.
constexpr int kBusyTimeoutMs = 5000;  // another connection to the same file may hold a lock

// Runs at each open, so every statement has to leave existing tables alone. The keys (board,
// profile) and name are also what the ON CONFLICT clauses of ReportScore and CommitSavedGame rely
// on: without them those statements would not prepare.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS play_profile (id INTEGER PRIMARY KEY, name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS play_scores (board TEXT NOT NULL, profile INTEGER NOT NULL,"
    " score INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY (board, profile));"
    "CREATE TABLE IF NOT EXISTS play_saves (name TEXT PRIMARY KEY, data BLOB, played_ms INTEGER NOT NULL,"
    " description TEXT NOT NULL);";

// One prepared statement, finalised when it goes out of scope.
class Statement {
 public:
  // A null db or a failed prepare leaves st_ null. The object can still be used: binds then do
  // nothing and Step answers SQLITE_ERROR.
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (db && sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) {
      engine::Log::Errorf("Play services: ", sqlite3_errmsg(db), " (", sql, ")");
      st_ = nullptr;
    }
  }
  // Finalising a null statement is a no-op, so a failed prepare needs no special case.
  ~Statement() { sqlite3_finalize(st_); }
  // A copy would finalise the same st_ a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return st_ != nullptr; }
  // Parameters count from 1, while the columns read below count from 0. Each bind returns the
  // statement, so binds and Step can be chained.
  Statement& Bind(int i, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be passed.
    if (st_) sqlite3_bind_text(st_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& BindBlob(int i, const std::string& bytes) {
    if (st_) sqlite3_bind_blob(st_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t value) {
    if (st_) sqlite3_bind_int64(st_, i, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error (logged).
  int Step() {
    // SQLITE_ERROR stands for a failed prepare, which the constructor has already logged.
    if (!st_) return SQLITE_ERROR;
    const int rc = sqlite3_step(st_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) engine::Log::Errorf("Play services: ", sqlite3_errmsg(db_));
    return rc;
  }
  // The column readers are for use after Step returned SQLITE_ROW. Ask for the type before reading
  // the value, because a read may convert the value and the type is then no longer defined.
  int Type(int column) const { return sqlite3_column_type(st_, column); }
  int64_t Int(int column) const { return sqlite3_column_int64(st_, column); }
  std::string Text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    // The length is asked for after the text, since sqlite3_column_text may convert the value and
    // so change its size. Passing the length also keeps any zero bytes inside the text.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st_, column))) : std::string();
  }
  std::string Blob(int column) const {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, column));
    // SQLite gives a null pointer for a blob of zero length as well as for NULL; both become an
    // empty string here.
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st_, column))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

// The number of code points of valid UTF-8 without control characters, else -1.
int CountCodePoints(const std::string& s) {
  int count = 0;
  for (size_t i = 0; i < s.size(); ++count) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence length. A continuation byte (0x80 to 0xBF) or a
    // byte from 0xF8 up matches no pattern and gives 0, which is refused.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // Has to come before the loop below, which reads len - 1 bytes past i.
    if (len == 0 || i + len > s.size()) return -1;
    // The mask strips the length bits from the lead byte. For C3 A9, len is 2 and the mask 0x1F:
    // C3 leaves 3, and the next byte adds its low six bits, 3 * 64 + 41 = 233, which is U+00E9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (next & 0x3F);
    }
    // The smallest code point that needs each length, indexed by len. C0 AF decodes to 0x2F, below
    // 0x80, so it is refused as a longer spelling of "/".
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;  // overlong, surrogate
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return -1;                              // control characters
    i += len;
  }
  return count;
}

}  // namespace

std::string CleanPlayerName(const std::string& name) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t begin = 0, end = name.size();
  while (begin < end && space(name[begin])) ++begin;
  while (end > begin && space(name[end - 1])) --end;
  // Trimming comes before the check, so a line end around the name is forgiven while one inside it
  // is refused: " Ann\n" gives "Ann", but "Ann\tLee" gives "".
  std::string trimmed = name.substr(begin, end - begin);
  const int length = CountCodePoints(trimmed);
  // The limit is in code points, not bytes, so a name in a non-Latin script may take several times
  // as many bytes.
  return length >= 1 && length <= play::kMaxNameLength ? trimmed : std::string();
}

std::string DesktopUserName() {
  std::string name;
  // getpwuid returns null when the user has no entry, and its result lives in storage that a later
  // call may overwrite, so the name is copied at once.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) name = pw->pw_name;
  // USER is asked only when the user database gave no name. A name that was found but fails
  // CleanPlayerName leads straight to "Player".
  if (name.empty())
    if (const char* user = std::getenv("USER")) name = user;
  name = CleanPlayerName(name);
  return name.empty() ? "Player" : name;
}

SqlitePlayServices::SqlitePlayServices(const std::string& file, const std::string& defaultName) {
  // If the memory database fails to open too, db_ stays null: later statements fail, profileId_
  // stays 0 and SignIn reports false.
  if (!Open(file) && file != ":memory:") {
    engine::Log::Errorf("Play services: ", file, " cannot be used; scores and saved games are kept in memory for this run");
    Open(":memory:");
  }
  // PlayerName() has something to show even when the profile could not be stored. Sign-in depends
  // on db_ and profileId_, not on this name.
  if (!LoadProfile(defaultName)) {
    name_ = CleanPlayerName(defaultName);
    if (name_.empty()) name_ = "Player";
  }
}

SqlitePlayServices::~SqlitePlayServices() { sqlite3_close(db_); }

// Replaces the current connection, so it can be called again after a failure. Whenever it returns
// false, db_ is null.
bool SqlitePlayServices::Open(const std::string& file) {
  sqlite3_close(db_);
  db_ = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite normally hands back a connection even when opening fails. It carries the error text
    // and still has to be closed; only a lack of memory leaves it null.
    engine::Log::Errorf("Play services: cannot open ", file, ": ", db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  char* error = nullptr;
  // SQLite opens files lazily, so a file that is not a database is usually noticed here and not at
  // sqlite3_open_v2.
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
    engine::Log::Errorf("Play services: cannot make the tables in ", file, ": ", error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

bool SqlitePlayServices::LoadProfile(const std::string& defaultName) {
  {
    // The lowest id is the profile in use. The enclosing block finalises this query before the
    // statements below write to the same table.
    Statement find(db_, "SELECT id, name FROM play_profile ORDER BY id LIMIT 1");
    if (find.Step() == SQLITE_ROW) {
      // The id is kept even when the name turns out unusable: scores are stored under it, so
      // renaming the row keeps them with the player.
      profileId_ = find.Int(0);
      name_ = CleanPlayerName(find.Text(1));
      if (!name_.empty()) return true;
      engine::Log::Warningf("Play services: the stored profile name is not usable; it is named again");
    }
  }
  name_ = CleanPlayerName(defaultName);
  if (name_.empty()) name_ = "Player";
  if (profileId_ != 0) return RenamePlayer(name_);
  Statement add(db_, "INSERT INTO play_profile (name) VALUES (?)");
  if (add.Bind(1, name_).Step() != SQLITE_DONE) return false;
  // The id column is an INTEGER PRIMARY KEY, which is SQLite's rowid, so the last inserted rowid
  // is the new profile's id.
  profileId_ = sqlite3_last_insert_rowid(db_);
  return true;
}

void SqlitePlayServices::SignIn(std::function<void(bool success)> done) {
  signedIn_ = db_ != nullptr && profileId_ != 0;
  if (done) done(signedIn_);
}

bool SqlitePlayServices::RenamePlayer(const std::string& name) {
  const std::string clean = CleanPlayerName(name);
  if (clean.empty()) {
    engine::Log::Warningf("Play services: \"", name, "\" is not a usable name (1 to ", play::kMaxNameLength,
                          " characters, no control characters)");
    return false;
  }
  Statement rename(db_, "UPDATE play_profile SET name = ? WHERE id = ?");
  if (rename.Bind(1, clean).Bind(2, profileId_).Step() != SQLITE_DONE) return false;
  // Set only after the UPDATE ran without error, so a failed write leaves the name in memory as it
  // was.
  name_ = clean;
  return true;
}

void SqlitePlayServices::ReportScore(const std::string& board, int64_t score, int level,
                                     std::function<void(bool success)> done) {
  bool ok = false;
  if (signedIn_) {
    // Only a better score replaces the stored one (a damaged stored score is replaced too).
    Statement put(db_,
                  "INSERT INTO play_scores (board, profile, score, level) VALUES (?, ?, ?, ?) "
                  "ON CONFLICT (board, profile) DO UPDATE SET score = excluded.score, level = excluded.level "
                  "WHERE excluded.score > play_scores.score OR typeof(play_scores.score) <> 'integer'");
    // A score that does not beat the stored one also ends in SQLITE_DONE: with 500 stored, a
    // report of 400 changes neither score nor level, yet done gets true. The typeof test is needed
    // because SQLite sorts numbers below text, so no number would ever beat a damaged text score.
    ok = put.Bind(1, board).Bind(2, profileId_).Bind(3, score).Bind(4, static_cast<int64_t>(level)).Step() == SQLITE_DONE;
  }
  if (done) done(ok);
}

// Returns the best `count` rows, plus the player's own row at the end when it ranks below them;
// the result can thus hold count + 1 rows. The LEFT JOIN keeps scores whose profile row is gone,
// and they show as "?".
std::vector<play::ScoreRow> SqlitePlayServices::LoadScores(const std::string& board, int count) {
  std::vector<play::ScoreRow> all;
  Statement rows(db_,
                 "SELECT p.name, s.score, s.level, s.profile FROM play_scores s LEFT JOIN play_profile p ON p.id = s.profile "
                 "WHERE s.board = ? ORDER BY s.score DESC, s.profile");
  if (!rows.ok()) return all;
  rows.Bind(1, board);
  int damaged = 0;
  while (rows.Step() == SQLITE_ROW) {
    if (rows.Type(1) != SQLITE_INTEGER || rows.Type(2) != SQLITE_INTEGER || rows.Type(3) != SQLITE_INTEGER) {
      ++damaged;
      continue;
    }
    play::ScoreRow row;
    row.name = rows.Type(0) == SQLITE_TEXT ? rows.Text(0) : "?";
    row.score = rows.Int(1);
    row.level = static_cast<int>(std::clamp<int64_t>(rows.Int(2), 0, INT32_MAX));
    row.isPlayer = rows.Int(3) == profileId_;
    // Equal scores share a rank; the next score is ranked after all of them.
    row.rank = !all.empty() && all.back().score == row.score ? all.back().rank : static_cast<int>(all.size()) + 1;
    all.push_back(std::move(row));
  }
  if (damaged) engine::Log::Warningf("Play services: ", damaged, " damaged row(s) of leaderboard ", board, " left out");
  // A negative count is taken as 0, which leaves just the player's row if there is one.
  const size_t keep = static_cast<size_t>(std::max(count, 0));
  if (all.size() > keep) {
    auto own = std::find_if(all.begin() + static_cast<std::ptrdiff_t>(keep), all.end(), [](const play::ScoreRow& r) { return r.isPlayer; });
    std::optional<play::ScoreRow> player;
    // Copied out before resize, which destroys the row that own points to. The rank worked out
    // over the full list goes with it.
    if (own != all.end()) player = *own;
    all.resize(keep);
    if (player) all.push_back(*player);
  }
  return all;
}

// A missing slot is a Success with out.exists false. On Failed and Damaged, too, out holds the
// name and empty values.
play::Status SqlitePlayServices::FindSavedGame(const std::string& name, play::SavedGame& out) {
  out = play::SavedGame{name, 0, "", false};
  Statement find(db_, "SELECT played_ms, description FROM play_saves WHERE name = ?");
  if (!find.ok()) return play::Status::Failed;
  const int rc = find.Bind(1, name).Step();
  if (rc == SQLITE_DONE) return play::Status::Success;  // a new saved game
  if (rc != SQLITE_ROW) return play::Status::Failed;
  if (find.Type(0) != SQLITE_INTEGER) {
    engine::Log::Errorf("Play services: the saved game \"", name, "\" has a damaged played time");
    return play::Status::Damaged;
  }
  out.playedTimeMs = find.Int(0);
  out.description = find.Type(1) == SQLITE_TEXT ? find.Text(1) : "";
  out.exists = true;
  return play::Status::Success;
}

void SqlitePlayServices::OpenSavedGame(const std::string& name, std::function<void(play::Status, play::SavedGame)> done) {
  play::SavedGame game{name, 0, "", false};
  const play::Status status = signedIn_ ? FindSavedGame(name, game) : play::Status::NotSignedIn;
  if (done) done(status, game);
}

void SqlitePlayServices::ReadSavedGame(const play::SavedGame& game, std::function<void(play::Status, std::string data)> done) {
  // Captures done by reference, which is fine because it is called only before this method
  // returns.
  const auto answer = [&](play::Status status, std::string data = {}) {
    if (done) done(status, std::move(data));
  };
  if (!signedIn_) return answer(play::Status::NotSignedIn);
  Statement read(db_, "SELECT data FROM play_saves WHERE name = ?");
  const int rc = read.Bind(1, game.name).Step();
  // No row is an error only if the caller's game says the slot exists; a new slot reads as Success
  // with empty data.
  if (rc == SQLITE_DONE) return answer(game.exists ? play::Status::NotFound : play::Status::Success);
  if (rc != SQLITE_ROW) return answer(play::Status::Failed);
  if (read.Type(0) == SQLITE_NULL) return answer(play::Status::Success);
  if (read.Type(0) != SQLITE_BLOB && read.Type(0) != SQLITE_TEXT) {
    engine::Log::Errorf("Play services: the saved game \"", game.name, "\" holds damaged data");
    return answer(play::Status::Damaged);
  }
  // Data stored as text is accepted as well, and its bytes are returned as they are.
  answer(play::Status::Success, read.Type(0) == SQLITE_BLOB ? read.Blob(0) : read.Text(0));
}

void SqlitePlayServices::CommitSavedGame(const play::SavedGame& game, int64_t playedTimeMs, const std::string& description,
                                         const std::string& data, std::function<void(play::Status, play::SavedGame)> done) {
  const auto answer = [&](play::Status status, play::SavedGame meta) {
    if (done) done(status, std::move(meta));
  };
  if (!signedIn_) return answer(play::Status::NotSignedIn, game);
  play::SavedGame stored;
  const play::Status found = FindSavedGame(game.name, stored);
  // Only a strictly longer stored time wins. With 90000 ms stored, a commit of 60000 is dropped
  // and one of 90000 overwrites. The loser still gets Success, but with the stored version's
  // details, by which a caller can tell.
  if (found == play::Status::Success && stored.exists && stored.playedTimeMs > playedTimeMs) {
    engine::Log::Warningf("Play services: the saved game \"", game.name, "\" keeps its version with the longer played time");
    return answer(play::Status::Success, stored);
  }
  // A failed lookup cannot show whether a longer version exists, so nothing is written.
  if (found == play::Status::Failed) return answer(play::Status::Failed, game);
  // A damaged slot is overwritten by a good version.
  Statement put(db_,
                "INSERT INTO play_saves (name, data, played_ms, description) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (name) DO UPDATE SET data = excluded.data, played_ms = excluded.played_ms, "
                "description = excluded.description");
  if (put.Bind(1, game.name).BindBlob(2, data).Bind(3, playedTimeMs).Bind(4, description).Step() != SQLITE_DONE)
    return answer(play::Status::Failed, game);
  answer(play::Status::Success, play::SavedGame{game.name, playedTimeMs, description, true});
}

void SqlitePlayServices::ChooseSavedGame(const std::string& /*title*/, int maxEntries,
                                         std::function<void(bool selected, play::SavedGame)> done) {
  // There is no chooser screen on this machine: the newest of the first `maxEntries` saved
  // games (by played time) is the choice.
  play::SavedGame chosen;
  // Stays false when signed out, when maxEntries is 0 or less, or when no slot has an integer
  // played time.
  bool selected = false;
  if (signedIn_ && maxEntries > 0) {
    Statement newest(db_,
                     "SELECT name, played_ms, description FROM play_saves WHERE typeof(played_ms) = 'integer' "
                     "ORDER BY played_ms DESC LIMIT 1");
    if (newest.Step() == SQLITE_ROW) {
      chosen = play::SavedGame{newest.Text(0), newest.Int(1), newest.Text(2), true};
      selected = true;
    }
  }
  if (done) done(selected, chosen);
}

}  // namespace platform

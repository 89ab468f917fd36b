// The embedded play services on a real SQLite file: the profile, leaderboards with their
// ranks, saved games with the longest-played-time rule, and damaged tables.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/kv_store.h"
#include "platform/play/sqlite_play_services.h"
#include "platform/store/sqlite_store.h"

namespace fs = std::filesystem;
using platform::SqlitePlayServices;

namespace {

// Gives each test a folder of its own with the path of a SQLite file in it, and removes the folder
// afterwards. Tests build SqlitePlayServices on that path, sign in through SignedIn, and use Exec
// to plant rows or damage tables on the services' own connection. Answers arrive through callbacks
// that write into locals, and the tests read those locals right after the call, so each callback
// has to run before the call returns. Closing one object and opening another on the same path
// stands for a new run of the game.
class PlayServicesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run side by side out of
    // each other's folders.
    dir = fs::temp_directory_path() / ("molbane-play-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed before TearDown may have left a folder under the same name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = (dir / "store.sqlite").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  static bool SignedIn(SqlitePlayServices& s) {
    bool answer = false;
    s.SignIn([&](bool ok) { answer = ok; });
    return answer;
  }
  // A failed ASSERT here returns from Exec only; the calling test goes on.
  static void Exec(SqlitePlayServices& s, const char* sql) { ASSERT_EQ(sqlite3_exec(s.Db(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

  fs::path dir;
  std::string file;
};

}  // namespace

TEST(PlayerNameRule, TrimsAndRefusesEmptyLongBrokenOrControlNames) {
  // An empty `out` means the name is refused. The 24 Hangul syllables take 72 bytes in UTF-8 and
  // still pass, while 25 ASCII letters do not, so the limit counts characters and not bytes.
  const struct {
    std::string in, out;
  } cases[] = {
      {"  Minji  ", "Minji"},
      {"민지", "민지"},
      {std::string(24, 'a'), std::string(24, 'a')},
      {std::string(25, 'a'), ""},
      {"가나다라마바사아자차카타파하가나다라마바사아자차", "가나다라마바사아자차카타파하가나다라마바사아자차"},  // 24 syllables
      {"", ""},
      {"   ", ""},
      {"a\x01" "b", ""},
      {"bad\xC3", ""},        // cut off in the middle of a character
      {"\xC0\xAF", ""},       // an overlong slash
      {"tab\tinside", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::CleanPlayerName(c.in), c.out) << c.in;
  EXPECT_FALSE(platform::DesktopUserName().empty());
}

TEST_F(PlayServicesFile, TheProfileIsSignedInOnRequestAndKeepsItsNewNameAcrossRuns) {
  {
    SqlitePlayServices s(file, "kim");
    EXPECT_FALSE(s.IsSignedIn());  // only after sign-in is asked for
    EXPECT_TRUE(SignedIn(s));
    EXPECT_EQ(s.PlayerName(), "kim");
    EXPECT_FALSE(s.RenamePlayer("   "));
    EXPECT_EQ(s.PlayerName(), "kim");
    EXPECT_TRUE(s.RenamePlayer(" 민지 "));
  }
  // The first object is closed by now, so the name must come from the file. The stored name wins
  // over the one given to the constructor.
  SqlitePlayServices again(file, "someone-else");
  EXPECT_EQ(again.PlayerName(), "민지");
}

TEST_F(PlayServicesFile, ALeaderboardKeepsTheBestScorePerProfileWithSharedRanksAndTheOwnRowLast) {
  SqlitePlayServices s(file, "me");
  bool ok = false;
  s.ReportScore("score", 5, 1, [&](bool r) { ok = r; });
  EXPECT_FALSE(ok) << "a report before sign-in";
  ASSERT_TRUE(SignedIn(s));
  s.ReportScore("score", 30, 12, [&](bool r) { ok = r; });
  EXPECT_TRUE(ok);
  s.ReportScore("score", 20, 13, nullptr);  // lower: the best stays, with its level
  s.ReportScore("wordLevel", 13, 13, nullptr);
  // Other profiles on this machine (as another player's rows would be).
  Exec(s, "INSERT INTO play_profile (id, name) VALUES (50, 'a'), (51, 'b'), (52, 'c')");
  // With the player's 30 the scores are 90, 90, 60 and 30. A rank is one more than the number of
  // higher scores, which gives 1, 1, 3 and 4.
  Exec(s, "INSERT INTO play_scores VALUES ('score', 50, 90, 40), ('score', 51, 90, 41), ('score', 52, 60, 20)");

  auto rows = s.LoadScores("score", 10);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].rank, 1);
  EXPECT_EQ(rows[1].rank, 1);  // equal scores share a rank
  EXPECT_EQ(rows[2].rank, 3);
  EXPECT_EQ(rows[3].rank, 4);
  EXPECT_EQ(rows[3].name, "me");
  EXPECT_EQ(rows[3].score, 30);
  EXPECT_EQ(rows[3].level, 12);
  EXPECT_TRUE(rows[3].isPlayer);
  EXPECT_FALSE(rows[0].isPlayer);

  rows = s.LoadScores("score", 2);  // the player is not among the best two: own row after them
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[2].isPlayer);
  // The rank counts the whole board, so the third row returned still says 4.
  EXPECT_EQ(rows[2].rank, 4);

  ASSERT_EQ(s.LoadScores("wordLevel", 10).size(), 1u);
  EXPECT_TRUE(s.LoadScores("no-such-board", 10).empty());
}

TEST_F(PlayServicesFile, DamagedLeaderboardRowsAreLeftOutAndABrokenTableFailsWithoutHarm) {
  SqlitePlayServices s(file, "me");
  ASSERT_TRUE(SignedIn(s));
  s.ReportScore("score", 7, 2, nullptr);
  // SQLite keeps text in a number column when it cannot be converted, so this row does go in.
  Exec(s, "INSERT INTO play_scores VALUES ('score', 77, 'lots', 3)");
  auto rows = s.LoadScores("score", 10);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].score, 7);

  // The table keeps its name but loses its columns, so statements that name the old ones fail.
  Exec(s, "DROP TABLE play_scores; CREATE TABLE play_scores (something TEXT)");
  EXPECT_TRUE(s.LoadScores("score", 10).empty());
  // Starts true, so the false below can only come from the callback.
  bool ok = true;
  s.ReportScore("score", 8, 2, [&](bool r) { ok = r; });
  EXPECT_FALSE(ok);
  // The saved games still work.
  play::Status status = play::Status::Failed;
  s.OpenSavedGame("slot", [&](play::Status st, play::SavedGame) { status = st; });
  EXPECT_EQ(status, play::Status::Success);
}

TEST_F(PlayServicesFile, SavedGamesKeepTheLongestPlayedVersionAndReportDamagedSlots) {
  SqlitePlayServices s(file, "me");
  play::Status status = play::Status::Success;
  s.OpenSavedGame("slot", [&](play::Status st, play::SavedGame) { status = st; });
  EXPECT_EQ(status, play::Status::NotSignedIn);
  ASSERT_TRUE(SignedIn(s));

  play::SavedGame game;
  s.OpenSavedGame("slot", [&](play::Status st, play::SavedGame g) { status = st, game = g; });
  ASSERT_EQ(status, play::Status::Success);
  EXPECT_FALSE(game.exists);
  std::string data = "x";
  // A slot that was never saved reads as empty data with Success, not as an error; `data` starts
  // as "x" to show that the callback replaced it.
  s.ReadSavedGame(game, [&](play::Status st, std::string d) { status = st, data = d; });
  EXPECT_EQ(status, play::Status::Success);
  EXPECT_EQ(data, "");

  play::SavedGame after;
  // The length is given because a plain C string would end at the zero byte: 3 + 1 + 5 = 9 bytes.
  s.CommitSavedGame(game, 2000, "second", std::string("two\0bytes", 9), [&](play::Status st, play::SavedGame g) { status = st, after = g; });
  EXPECT_EQ(status, play::Status::Success);
  EXPECT_EQ(after.playedTimeMs, 2000);
  // A version played for less loses the conflict; the stored one is answered back.
  s.CommitSavedGame(game, 1000, "first", "one", [&](play::Status st, play::SavedGame g) { status = st, after = g; });
  // Losing the conflict is still a Success. `game` was opened before either commit and says
  // nothing exists, so the played time is compared with the stored row and not with the handle.
  EXPECT_EQ(status, play::Status::Success);
  EXPECT_EQ(after.description, "second");
  s.OpenSavedGame("slot", [&](play::Status, play::SavedGame g) { game = g; });
  EXPECT_TRUE(game.exists);
  EXPECT_EQ(game.playedTimeMs, 2000);
  s.ReadSavedGame(game, [&](play::Status st, std::string d) { status = st, data = d; });
  EXPECT_EQ(data, std::string("two\0bytes", 9));

  bool selected = false;
  // The chooser answers at once with the only saved slot.
  s.ChooseSavedGame("Select Save Game ", 5, [&](bool sel, play::SavedGame g) { selected = sel, game = g; });
  EXPECT_TRUE(selected);
  EXPECT_EQ(game.name, "slot");

  Exec(s, "UPDATE play_saves SET data = 42");
  s.ReadSavedGame(game, [&](play::Status st, std::string) { status = st; });
  EXPECT_EQ(status, play::Status::Damaged);
  Exec(s, "UPDATE play_saves SET played_ms = 'soon'");
  s.OpenSavedGame("slot", [&](play::Status st, play::SavedGame) { status = st; });
  EXPECT_EQ(status, play::Status::Damaged);
  // A good version replaces the damaged one.
  s.CommitSavedGame(game, 3000, "third", "three", [&](play::Status st, play::SavedGame) { status = st; });
  EXPECT_EQ(status, play::Status::Success);
}

TEST_F(PlayServicesFile, TheServicesShareTheStoreFileAndAnUnusableFileLeavesThemInMemory) {
  {
    // Two connections are open on one file here, and their writes alternate, so neither may keep
    // the write lock between calls.
    platform::SqliteStore store(file);
    SqlitePlayServices s(file, "me");
    ASSERT_TRUE(SignedIn(s));
    store.SetInt("Apple", 120);
    s.ReportScore("score", 9, 3, nullptr);
    store.SetInt("Apple", 121);
    EXPECT_EQ(store.GetInt("Apple"), 121);
  }
  SqlitePlayServices reopened(file, "me");
  ASSERT_TRUE(SignedIn(reopened));
  EXPECT_EQ(reopened.LoadScores("score", 10).size(), 1u);

  // SQLite creates a missing file but not a missing folder, so this path cannot be opened.
  SqlitePlayServices nowhere((dir / "missing-folder" / "x.sqlite").string(), "me");
  EXPECT_TRUE(SignedIn(nowhere));
  bool ok = false;
  nowhere.ReportScore("score", 1, 1, [&](bool r) { ok = r; });
  EXPECT_TRUE(ok);
}

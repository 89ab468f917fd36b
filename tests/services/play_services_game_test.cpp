// The play services inside the game: sign-in a few frames after start-up, the lobby's rank
// button opening the ranking, the best score of a won round on the leaderboard, and the
// saved-game routines with their centre messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/settings.h"
#include "integration/game_fixture.h"
#include "platform/play/sqlite_play_services.h"
#include "screens/canvas_rank.h"
#include "services/google_play_manager.h"

namespace {

// Services that answer only when told to, counting what was asked.
class HeldPlayServices : public play::PlayServices {
 public:
  // The counters let a test prove that a call was not made, which the visible result alone would
  // not show.
  int signIns = 0, opens = 0, reports = 0;
  bool signedIn = false;
  std::function<void(bool)> pendingSignIn;

  // The callback is stored, not called, so the sign-in stays pending until Answer(). A second call
  // before that replaces the stored callback.
  void SignIn(std::function<void(bool)> done) override {
    ++signIns;
    pendingSignIn = std::move(done);
  }
  // The flag is set before the callback runs, so code inside it already sees the new state. Moving
  // the callback into a local first lets it start another sign-in without overwriting the function
  // being run. With nothing pending, just the flag changes.
  void Answer(bool success) {
    signedIn = success;
    if (auto done = std::move(pendingSignIn)) done(success);
  }
  bool IsSignedIn() const override { return signedIn; }
  std::string PlayerName() const override { return "held"; }
  bool RenamePlayer(const std::string&) override { return false; }
  // The callback is dropped without being called, so the caller never learns whether the report
  // was taken. Opening a saved game below behaves the same way.
  void ReportScore(const std::string&, int64_t, int, std::function<void(bool)>) override { ++reports; }
  std::vector<play::ScoreRow> LoadScores(const std::string&, int) override { return {}; }
  void OpenSavedGame(const std::string&, std::function<void(play::Status, play::SavedGame)>) override { ++opens; }
  void ReadSavedGame(const play::SavedGame&, std::function<void(play::Status, std::string)>) override {}
  void CommitSavedGame(const play::SavedGame&, int64_t, const std::string&, const std::string&,
                       std::function<void(play::Status, play::SavedGame)>) override {}
  void ChooseSavedGame(const std::string&, int, std::function<void(bool, play::SavedGame)>) override {}
};

class PlayServicesGame : public GameFixture {
 protected:
  // The services must be in place before Boot(), because the sign-in starts a few frames after
  // start-up. Messages are recorded after it, since that needs the running game. The in-memory
  // database gives each test an empty leaderboard.
  void SetUp() override {
    engine::Settings::Load();  // the shipped leaderboard ids
    play::Install(std::make_unique<platform::SqlitePlayServices>(":memory:", "tester"));
    Boot();
    RecordMessages();
  }
  // Installing null releases the current services, including a HeldPlayServices put in by a test,
  // before the game itself is torn down.
  void TearDown() override {
    play::Install(nullptr);
    GameFixture::TearDown();
  }
  void RecordMessages() {
    // This takes the place of the game's own handler, so the texts land in the list in the order
    // they were sent. The lambda holds the fixture's pointer and must not be called after the
    // fixture is gone.
    Game().centerMessage = [this](const std::string& m, float) { messages.push_back(m); };
  }
  std::vector<std::string> messages;
};

}  // namespace

TEST_F(PlayServicesGame, SignsInAfterStartUpAndTheRankButtonShowsTheOwnBestScoreAfterAWin) {
  ASSERT_TRUE(RunUntil([] { return GooglePlayManager::IsSignedIn(); }, 1));
  EXPECT_EQ(GooglePlayManager::PlayerName(), "tester");

  // No score yet: the ranking says so.
  ASSERT_TRUE(PressWhenReady("Button_Rank"));
  Canvas_Rank* rank = Canvas_Rank::inst();
  ASSERT_TRUE(rank && rank->IsShow());
  EXPECT_TRUE(rank->ShownRows().empty());
  EXPECT_TRUE(rank->Text_Empty->gameObject()->activeSelf());
  BackKey();
  EXPECT_FALSE(rank->IsShow());

  ASSERT_TRUE(StartRoundFromLobby());
  ASSERT_TRUE(ClearBoardByTouch());
  ASSERT_TRUE(RunUntil([this] { return Canvas_Success::inst()->IsShow(); }));
  // The score depends on how the round was played, so it is read from the player's record and then
  // compared with the leaderboard row.
  const int best = gm->playerInfo.ScoreBest();
  ASSERT_GT(best, 0);
  // The flag marks a best score that still has to be reported. It is checked in memory and in the
  // stored record, because a flag cleared only in memory would be set again after a restart.
  EXPECT_FALSE(gm->playerInfo.scoreLeaderBoardDirty) << "the report was taken";
  EXPECT_FALSE(StoredRecord().value()["scoreLeaderBoardDirty"].get<bool>()) << "and saved";

  rank->Show();
  auto rows = rank->ShownRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]->IsHighlighted());
  EXPECT_EQ(rows[0]->Text_Name->text, "tester");
  EXPECT_EQ(rows[0]->Text_Score->text, std::to_string(best));
  EXPECT_EQ(rows[0]->Text_Level->text, std::to_string(gm->playerInfo._wordLevel));
  // The rank button switches to the word-level board.
  rank->OnRank();
  EXPECT_EQ(rank->Board(), "wordLevel");
  // The rows are fetched again because switching the board replaces what is shown.
  rows = rank->ShownRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Text_Score->text, std::to_string(gm->playerInfo._wordLevel));
}

TEST_F(PlayServicesGame, AnUnknownLeaderboardIdReportsNothing) {
  ASSERT_TRUE(RunUntil([] { return GooglePlayManager::IsSignedIn(); }, 1));
  GooglePlayManager::inst()->LeaderBoardScoreUpdate("not-in-the-settings", 99, nullptr);
  Frame();
  EXPECT_TRUE(play::Services()->LoadScores("not-in-the-settings", 10).empty());
  // The same score under a known id does leave a row, which shows that the unknown id was the
  // reason for the empty list above. The null callback is accepted in both calls.
  GooglePlayManager::inst()->LeaderBoardScoreUpdate(GooglePlayManager::LeaderboardId("score"), 99, nullptr);
  EXPECT_EQ(play::Services()->LoadScores(GooglePlayManager::LeaderboardId("score"), 10).size(), 1u);
}

TEST_F(PlayServicesGame, TwoWritesInARowCommitRisingPlayedTimesAndReadBack) {
  ASSERT_TRUE(RunUntil([] { return GooglePlayManager::IsSignedIn(); }, 1));
  GooglePlayManager& gpgs = *GooglePlayManager::inst();
  const auto first = GooglePlayManager::BuildCloudSave();
  const auto second = GooglePlayManager::BuildCloudSave();
  // The two saves are built back to back, possibly within the same millisecond, yet the second
  // must have the strictly greater played time.
  EXPECT_GT(second.playedTimeMs, first.playedTimeMs);
  EXPECT_EQ(first.data.rfind("DATA : ", 0), 0u);
  EXPECT_EQ(first.description.rfind("Save Game At ", 0), 0u);

  gpgs.ToWriteCloud();
  Frame();
  int64_t firstStored = 0;
  // The stored time has to be read before the second write, which goes to the same file name and
  // replaces it.
  play::Services()->OpenSavedGame(gpgs.toSaveFileName, [&](play::Status, play::SavedGame g) { firstStored = g.playedTimeMs; });
  gpgs.ToWriteCloud();
  Frame();
  int64_t secondStored = 0;
  play::Services()->OpenSavedGame(gpgs.toSaveFileName, [&](play::Status, play::SavedGame g) { secondStored = g.playedTimeMs; });
  EXPECT_GT(secondStored, firstStored);
  gpgs.ToReadCloud();
  // The read and the state call share a frame. Since the expected messages hold no "Is Busy !",
  // the read must have finished before this one starts.
  gpgs.ToStateCloud();
  Frame();
  EXPECT_EQ(messages, (std::vector<std::string>{"Save SUCCESS !", "Save SUCCESS !", "Read File Access Success", "State SUCCESS !"}));
  EXPECT_FALSE(gpgs._isBusy);
}

TEST_F(PlayServicesGame, SignedOutTheRankButtonStartsNoSignInAndAWriteDuringASignInIsBusy) {
  // Install() takes ownership, and the raw pointer is kept for steering the answers. It stays
  // valid until the next Install(), which is the one in TearDown().
  auto* held = new HeldPlayServices;
  play::Install(std::unique_ptr<play::PlayServices>(held));
  Step(0.5f);
  held->Answer(false);  // the start-up sign-in failed silently
  EXPECT_TRUE(messages.empty());
  // Start-up has already asked for a sign-in, so later checks compare with this number and not
  // with zero.
  const int signIns = held->signIns;

  ASSERT_TRUE(PressWhenReady("Button_Rank"));
  EXPECT_TRUE(Canvas_Rank::inst()->IsShow());
  EXPECT_EQ(Canvas_Rank::inst()->Text_Empty->text, gm->GetText("Txid_Ui_RankSignedOut"));
  EXPECT_EQ(held->signIns, signIns);
  BackKey();

  GooglePlayManager& gpgs = *GooglePlayManager::inst();
  // Signed out, a write first asks for a sign-in. As no answer comes yet, the manager stays busy,
  // and the second write below gets a message but starts no further sign-in.
  gpgs.ToWriteCloud();
  EXPECT_TRUE(gpgs._isBusy);
  EXPECT_EQ(held->signIns, signIns + 1);
  gpgs.ToWriteCloud();
  EXPECT_EQ(messages, std::vector<std::string>{"Is Busy !"});
  EXPECT_EQ(held->signIns, signIns + 1);
  // The refused sign-in ends the waiting write before any saved game is opened, and it must clear
  // the busy flag too, or later writes would be turned away.
  held->Answer(false);
  Frame();
  Frame();
  EXPECT_EQ(messages, (std::vector<std::string>{"Is Busy !", "Connection Fail !"}));
  EXPECT_EQ(held->opens, 0);
  EXPECT_FALSE(gpgs._isBusy);
}

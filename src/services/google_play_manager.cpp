/*
 * Connects the game to the play services: sign-in after start-up, leaderboards and saved games.
 * Work that spans frames runs in coroutines, while answers from the services arrive in callbacks.
 * Sign-in and the cloud jobs share _isBusy, which callbacks lower and CloudRoutine waits on. The
 * services pointer is fetched again after waits and inside callbacks, since it may be null by
 * then.
 */
#include "services/google_play_manager.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "core/game_services.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "progress/player_info.h"

namespace {

constexpr int kSignInFrames = 5;     // frames after start-up before the client is set up
constexpr int kActivateFrames = 2;   // frames between setting it up and signing in
constexpr float kMessageSeconds = 3;
constexpr int kChooserEntries = 5;
// Seconds from 1 January of the year 1 to 1 January 1970.
constexpr int64_t kEpochFromYearOneSeconds = 62135596800LL;

void Center(const std::string& msg) {
  // Without a centreMessage hook the text is dropped silently.
  if (Game().centerMessage) Game().centerMessage(msg, kMessageSeconds);
}

bool IsGameTest() { return Game().isGameTest && Game().isGameTest(); }

std::string LocalNowText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // strftime returns 0 when the text does not fit, and the buffer is then unspecified, so an empty
  // string is used instead.
  return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? text : "";
}

}  // namespace

void GooglePlayManager::OnEnable() {
  // OnEnable can run again whenever the component is re-enabled; started_ keeps the sign-in to one
  // run for this object.
  if (!IsFirst || started_) return;
  started_ = true;
  StartCoroutine(StartUpSignIn());
}

engine::Routine GooglePlayManager::StartUpSignIn() {
  for (int i = 0; i < kSignInFrames; ++i) co_await engine::WaitForNextFrame();
  play::PlayServices* services = play::Services();
  // Without play services the routine ends quietly and sign-in is not tried.
  if (!services) co_return;
  engine::Log::Info("GooglePlayManager: the play services are set up");
  for (int i = 0; i < kActivateFrames; ++i) co_await engine::WaitForNextFrame();
  services->SignIn([](bool success) {
    if (IsGameTest()) engine::Log::Info(success ? "GooglePlayManager: signed in" : "GooglePlayManager: sign-in failed");
  });
}

// ---- leaderboards --------------------------------------------------------------------------

std::string GooglePlayManager::LeaderboardId(const std::string& settingName) {
  return engine::Settings::String("leaderboards." + settingName);
}

// Collects the ids that scores may be sent to. Empty and non-string entries are left out, so an
// empty id is never known and ScoreRoutine refuses it.
std::vector<std::string> GooglePlayManager::KnownLeaderboards() {
  std::vector<std::string> ids;
  const engine::Json& all = engine::Settings::All();
  if (all.is_object() && all.contains("leaderboards") && all["leaderboards"].is_object())
    for (const auto& [name, id] : all["leaderboards"].items())
      if (id.is_string() && !id.get<std::string>().empty()) ids.push_back(id.get<std::string>());
  return ids;
}

std::vector<play::ScoreRow> GooglePlayManager::LoadLeaderboard(const std::string& settingName, int count) {
  const std::string id = LeaderboardId(settingName);
  // An empty list can mean no services, no id set under that name, or no scores.
  if (!play::Services() || id.empty()) return {};
  return play::Services()->LoadScores(id, count);
}

void GooglePlayManager::ShowLeaderBoardUi() {
  if (!play::Services()) return;
  if (leaderboardScreen) leaderboardScreen();
}

void GooglePlayManager::LeaderBoardScoreUpdate(const std::string& leaderBoardId, int64_t score, std::function<void()> SucCb) {
  if (!play::Services()) return;
  StartCoroutine(ScoreRoutine(leaderBoardId, score, std::move(SucCb)));
}

// The text and the callback are taken by value: the coroutine may still run after the caller's
// references are gone, and its frame keeps these copies.
engine::Routine GooglePlayManager::ScoreRoutine(std::string leaderBoardId, int64_t score, std::function<void()> SucCb) {
  play::PlayServices* services = play::Services();
  if (!services) co_return;
  bool known = false;
  for (const std::string& id : KnownLeaderboards()) known = known || id == leaderBoardId;
  // Only ids listed in the settings are reported; a wrong one is logged and dropped before it
  // reaches the services.
  if (!known) {
    engine::Log::Errorf("GooglePlayManager: \"", leaderBoardId, "\" is not a leaderboard of the settings; no score reported");
    co_return;
  }
  // The player's word level goes along with the score, or 0 when there is no player.
  const int level = Game().player ? Game().player->_wordLevel : 0;
  services->ReportScore(leaderBoardId, score, level, [SucCb](bool success) {
    if (success && SucCb) SucCb();
    if (!success) engine::Log::Warning("GooglePlayManager: the score report failed");
  });
}

void GooglePlayManager::ReportRoundWon() {
  QOR::PlayerInfo* player = Game().player;
  if (!player || !play::Services()) return;
  // The best score is sent only while it is marked dirty. The mark is cleared and saved in the
  // success callback, so a failed report is tried again at the next round won.
  if (player->scoreLeaderBoardDirty)
    LeaderBoardScoreUpdate(LeaderboardId("score"), player->ScoreBest(), [] {
      // The player is looked up again because the answer may come later, when the earlier pointer
      // no longer holds.
      if (QOR::PlayerInfo* p = Game().player) p->scoreLeaderBoardDirty = false;
      if (Game().save) Game().save();
    });
  // The word level has no dirty mark, so it is sent after every round won.
  LeaderBoardScoreUpdate(LeaderboardId("wordLevel"), player->_wordLevel, nullptr);
}

// ---- saved games -----------------------------------------------------------------------------

GooglePlayManager::CloudSave GooglePlayManager::BuildCloudSave() {
  // Played time counts from the year 1 in milliseconds, so a later save is a longer played one;
  // two saves within the same millisecond still rise.
  static int64_t last = 0;
  using namespace std::chrono;
  // The system clock counts from 1970 here, so the offset is added in milliseconds: the moment
  // 1970 began becomes 62135596800000.
  const int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() +
                      kEpochFromYearOneSeconds * 1000;
  // Values rise strictly while the program runs, even if the clock stands still or is set back: a
  // second save in millisecond t gets t + 1.
  last = now > last ? now : last + 1;
  const std::string when = LocalNowText();
  return CloudSave{"DATA : " + when, "Save Game At " + when, last};
}

void GooglePlayManager::ToReadCloud() { StartCoroutine(CloudRoutine(CloudJob::Read)); }
void GooglePlayManager::ToWriteCloud() { StartCoroutine(CloudRoutine(CloudJob::Write)); }
void GooglePlayManager::ToStateCloud() { StartCoroutine(CloudRoutine(CloudJob::State)); }

engine::Routine GooglePlayManager::CloudRoutine(CloudJob job) {
  // A request made while the flag is up is turned away with a message, not queued.
  if (_isBusy) {
    Center("Is Busy !");
    co_return;
  }
  play::PlayServices* services = play::Services();
  if (services && !services->IsSignedIn()) {
    // Raised before SignIn is called, so a callback that answers at once still finds the flag to
    // lower. The loop below then waits for the answer.
    _isBusy = true;
    services->SignIn([this](bool) { _isBusy = false; });
  }
  while (_isBusy) co_await engine::WaitForNextFrame();
  services = play::Services();
  // The callback ignores its argument; whether sign-in worked is read here from the services
  // themselves.
  if (!services || !services->IsSignedIn()) {
    Center("Connection Fail !");
    _isBusy = false;
    co_return;
  }
  switch (job) {
    case CloudJob::Read: ReadCloud(*services); break;
    case CloudJob::Write: WriteCloud(*services); break;
    case CloudJob::State: StateCloud(*services); break;
  }
  while (_isBusy) co_await engine::WaitForNextFrame();
}

void GooglePlayManager::ReadCloud(play::PlayServices& services) {
  // Reading takes two answers: the file is opened first, and only its handle allows the read. The
  // text read is written to the log and changes nothing in the game.
  services.OpenSavedGame(toSaveFileName, [this](play::Status status, play::SavedGame game) {
    play::PlayServices* now = play::Services();
    if (status != play::Status::Success || !now) {
      Center("Read File Access Fail !");
      _isBusy = false;
      return;
    }
    now->ReadSavedGame(game, [this](play::Status readStatus, std::string data) {
      if (readStatus == play::Status::Success)
        engine::Log::Info("Read String : " + data);
      else
        engine::Log::Info(std::string("Read String ERROR ! : ") + play::StatusName(readStatus));
      _isBusy = false;
    });
    // Tells only that the file was opened; the outcome of the read itself goes to the log.
    Center("Read File Access Success");
  });
}

void GooglePlayManager::WriteCloud(play::PlayServices& services) {
  services.OpenSavedGame(toSaveFileName, [this](play::Status status, play::SavedGame game) {
    play::PlayServices* now = play::Services();
    if (status != play::Status::Success || !now) {
      _isBusy = false;
      Center("Save File Access Error !");
      engine::Log::Info("Save File Access Error !");
      return;
    }
    // Built once the file is open, so its time is that of the commit and not of the request.
    const CloudSave save = BuildCloudSave();
    // The played time is the rising clock value of BuildCloudSave, not time spent in the game.
    now->CommitSavedGame(game, save.playedTimeMs, save.description, save.data, [this](play::Status commit, play::SavedGame) {
      const bool ok = commit == play::Status::Success;
      Center(ok ? "Save SUCCESS !" : "Save ERROR !");
      engine::Log::Info(ok ? "Save Success !" : "Save ERROR !");
      _isBusy = false;
    });
  });
}

void GooglePlayManager::StateCloud(play::PlayServices& services) {
  // The chooser only reports which save was picked; the choice is shown and logged, and nothing is
  // loaded from it.
  services.ChooseSavedGame("Select Save Game ", kChooserEntries, [this](bool selected, play::SavedGame game) {
    if (selected) {
      Center("State SUCCESS !");
      engine::Log::Info(game.name + " was selected !");
    } else {
      Center("State FAIL !");
      engine::Log::Info(game.name + " FAIL !");
    }
    // Reached whether or not a save was selected, so cancelling the chooser lowers the flag too.
    _isBusy = false;
  });
}

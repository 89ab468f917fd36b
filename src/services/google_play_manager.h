// GooglePlayManager: the game's door to the play services (services/play_services.h). It signs
// the player in a few frames after start-up, opens the leaderboard screen, reports scores to
// the leaderboards named in the settings ("leaderboards" object), and offers three saved-game
// routines (read, write, choose) that move a time-stamp text — the save record itself stays in
// the device store. With no backend installed every operation does nothing.
//
// Centre messages go through GameServices::centerMessage (3 s each).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/routine.h"
#include "services/play_services.h"

class GooglePlayManager : public QOR::MonoSingletone<GooglePlayManager> {
 public:
  std::string toSaveFileName = "GlimmerfenCloudSaveFileName";
  bool _isBusy = false;  // a sign-in started by a saved-game routine is pending

  // Where the leaderboard screen comes from: the ranking window sets it when it is made.
  static inline std::function<void()> leaderboardScreen;

  void OnEnable() override;  // the first time: the start-up sign-in routine

  void ShowLeaderBoardUi();
  // Reports `score` to the leaderboard `leaderBoardId` (one of the settings' ids); `SucCb`
  // runs when the services take it. An unknown id is logged and nothing is reported.
  void LeaderBoardScoreUpdate(const std::string& leaderBoardId, int64_t score, std::function<void()> SucCb);
  void ToReadCloud();
  void ToWriteCloud();
  void ToStateCloud();

  // A won round: a best score not yet on the leaderboard is reported ("score" board; the flag
  // `scoreLeaderBoardDirty` is cleared and the record saved once the services take it), and the
  // word level goes to the "wordLevel" board.
  void ReportRoundWon();

  // The leaderboard ids of the settings, by their setting name ("score", "wordLevel"); empty
  // when the settings do not name one.
  static std::string LeaderboardId(const std::string& settingName);
  static std::vector<std::string> KnownLeaderboards();
  static bool IsAvailable() { return play::Services() != nullptr; }
  static bool IsSignedIn() { return play::Services() && play::Services()->IsSignedIn(); }
  static std::string PlayerName() { return play::Services() ? play::Services()->PlayerName() : ""; }
  // Renames the player's profile; false (logged) for a name the services refuse.
  static bool RenamePlayer(const std::string& name) { return play::Services() && play::Services()->RenamePlayer(name); }
  // The best `count` rows of the board named `settingName` and the player's own row.
  static std::vector<play::ScoreRow> LoadLeaderboard(const std::string& settingName, int count);

  // The saved game's contents as the write routine builds them, for a given moment.
  struct CloudSave {
    std::string data, description;
    int64_t playedTimeMs = 0;
  };
  static CloudSave BuildCloudSave();

 private:
  engine::Routine StartUpSignIn();
  engine::Routine ScoreRoutine(std::string leaderBoardId, int64_t score, std::function<void()> SucCb);
  enum class CloudJob { Read, Write, State };
  engine::Routine CloudRoutine(CloudJob job);
  void ReadCloud(play::PlayServices& services);
  void WriteCloud(play::PlayServices& services);
  void StateCloud(play::PlayServices& services);
  bool started_ = false;
};

// One player's side of a one-to-one match over the room service: waiting in the queue, the
// pairing, the ready check, the round (both boards from the same seed and words, each removed
// pair sent), and the result with its rating change. It trusts nothing it receives: every
// message is decoded and validated (match_protocol.h), a sender other than the opponent is
// ignored, a count may only go up by one, and each player changes only their own record.
//
// Driven once a frame with the real time in seconds; the game reads `phase()` and acts on it.
//
//   MatchSession s(RoomService::Get(), "ann", profile, dictionarySize);
//   s.Begin(now);  ...each frame: s.Update(now);  ...s.SendReady(); s.ReportCount(n, now);
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/match_protocol.h"
#include "engine/room_service.h"

namespace QOR {

enum class MatchPhase {
  Idle,         // not begun
  Connecting,   // waiting for the service
  Waiting,      // in the queue, no opponent yet
  ReadyCheck,   // paired: both confirm
  Playing,      // the round runs
  Deciding,     // my board is done (cleared or timed out): the last messages may still come
  Finished,     // a result (see outcome())
  Ended,        // over without a result: refused, unreachable, cancelled, lost before the start
};
const char* MatchPhaseName(MatchPhase phase);

enum class MatchOutcome { None, Win, Lose, Draw };

// Why the match ended.
enum class MatchEndReason { None, Cleared, OtherCleared, TimeUp, OtherLeft, OtherGone, ILeft, ConnectionLost,
                            Refused, OtherRefused, Unreachable, Cancelled };
const char* MatchEndReasonName(MatchEndReason reason);

struct MatchRound {
  int32_t seed = 0;
  std::vector<int32_t> words;
  int32_t allowTime = 0;
  int pairs() const { return static_cast<int>(words.size()); }
};

class MatchSession {
 public:
  // Seconds: the queue announcement repeats and is forgotten after `kAnnounceTimeout`.
  static constexpr double kAnnounceEvery = 0.5, kAnnounceTimeout = 2.5;
  static constexpr double kJoinTimeout = 2.0;       // a host that does not accept is left
  static constexpr double kReadyTimeout = 20.0;     // safety net behind the ready window's countdown
  static constexpr double kDecideGrace = 1.0;       // the other's last messages may still arrive
  static constexpr double kConnectTimeout = 5.0;
  static constexpr int32_t kMatchSeconds = 120;

  MatchSession(engine::IRoomService& service, std::string clientId, MatchProfile me, int dictionarySize);
  ~MatchSession();

  void Begin(double now);
  void Update(double now);
  // The ready check's confirmation: sends "_OtherReadyRpc" once.
  void SendReady();
  void Refuse();   // the ready check was refused (or ran out)
  void Cancel();   // stop waiting (back key in the queue)
  // My removed-pair count, as it rises during the round (ms since the round began).
  void ReportCount(int count, double now);
  void ReportTimeUp(double now);
  void Leave();    // I left the started match: a loss
  void SendChat(int phrase);

  MatchPhase phase() const { return phase_; }
  MatchOutcome outcome() const { return outcome_; }
  MatchEndReason reason() const { return reason_; }
  int32_t eloChange() const { return eloChange_; }
  bool isHost() const { return isHost_; }
  bool otherReady() const { return otherReady_; }
  bool iAmReady() const { return iAmReady_; }
  const MatchRound& round() const { return round_; }
  const MatchProfile& me() const { return me_; }
  const MatchProfile& other() const { return other_; }
  const std::string& otherId() const { return otherId_; }
  int myCount() const { return myCount_; }
  int otherCount() const { return otherCount_; }
  std::string problem() const { return problem_; }

  // Told of a chat phrase from the opponent.
  std::function<void(int phrase)> onChat;
  // Deals the round (the host only): the words for `level` (the lower of both levels).
  std::function<std::vector<int32_t>(int level)> dealWords;
  std::function<int32_t()> newSeed;

  // Applies the result to `record` (once): a win or loss with the rating change, a draw moves
  // only the rating.
  void ApplyResult(PvpInfo& record) const;

 private:
  void Handle(const engine::RoomMessage& message, double now);
  void HandleQueue(const MatchTopic& from, const MatchMessage& m, double now);
  void HandleRoom(const MatchTopic& from, const MatchMessage& m, double now);
  void Announce(double now);
  void TryPair(double now);
  void EnterReadyCheck(const std::string& room, const std::string& otherId, const MatchProfile& other);
  void StartRound(const MatchRound& round, double now);
  void SendRoom(MatchMessage m);
  void Finish(MatchOutcome outcome, MatchEndReason reason);
  void End(MatchEndReason reason, const std::string& why = "");
  void Ignore(const std::string& topic, const std::string& why) const;

  engine::IRoomService& service_;
  std::string id_;
  MatchProfile me_, other_;
  int dictionarySize_;
  MatchPhase phase_ = MatchPhase::Idle;
  MatchOutcome outcome_ = MatchOutcome::None;
  MatchEndReason reason_ = MatchEndReason::None;
  int32_t eloChange_ = 0;
  std::string problem_;

  int64_t since_ = 0;         // my place in the queue (ms)
  std::string myRoom_, room_;  // the room I host while waiting; the room I play in
  std::string otherId_;
  bool isHost_ = false, iAmReady_ = false, otherReady_ = false;
  double phaseSince_ = 0, lastAnnounce_ = -1e9, joinSentAt_ = 0;
  std::string joinedHost_;     // the host I asked to join (empty: none)
  struct Seen {
    int64_t since;
    std::string room;
    double heardAt;
  };
  std::map<std::string, Seen> waiting_;  // other waiting clients, by id
  MatchRound round_;
  double roundStart_ = 0, decideUntil_ = 0;
  int myCount_ = 0, otherCount_ = 0;
  int32_t myClearMs_ = -1, otherClearMs_ = -1;
};

}  // namespace QOR

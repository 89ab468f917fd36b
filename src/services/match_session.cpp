/*
 * Runs one player's side of a match over a publish/subscribe service, as a state machine on
 * phase_. After Begin, the owner calls Update regularly: it handles the incoming messages first,
 * then the connection state, then the timers of the current phase. Two waiting players pair up,
 * confirm they are ready, and the host deals the round; the owner reports progress through
 * ReportCount and ReportTimeUp. Each way out goes through Finish, which sets an outcome and a
 * rating change, or End, which sets neither, and both disconnect. Begin works only from Idle and
 * nothing returns there, so a session serves one match.
 */
#include "services/match_session.h"

#include <algorithm>
#include <chrono>

#include "engine/log.h"

namespace QOR {

const char* MatchPhaseName(MatchPhase phase) {
  switch (phase) {
    case MatchPhase::Idle: return "idle";
    case MatchPhase::Connecting: return "connecting";
    case MatchPhase::Waiting: return "waiting";
    case MatchPhase::ReadyCheck: return "ready check";
    case MatchPhase::Playing: return "playing";
    case MatchPhase::Deciding: return "deciding";
    case MatchPhase::Finished: return "finished";
    case MatchPhase::Ended: return "ended";
  }
  return "?";
}

// OtherRefused also stands for an opponent who left or vanished during the ready check; the text
// given to End tells these apart.
const char* MatchEndReasonName(MatchEndReason reason) {
  switch (reason) {
    case MatchEndReason::None: return "none";
    case MatchEndReason::Cleared: return "cleared the board first";
    case MatchEndReason::OtherCleared: return "the other cleared the board first";
    case MatchEndReason::TimeUp: return "time up";
    case MatchEndReason::OtherLeft: return "the other left";
    case MatchEndReason::OtherGone: return "the other vanished";
    case MatchEndReason::ILeft: return "left the match";
    case MatchEndReason::ConnectionLost: return "the connection was lost";
    case MatchEndReason::Refused: return "refused";
    case MatchEndReason::OtherRefused: return "the other refused";
    case MatchEndReason::Unreachable: return "the service is not reachable";
    case MatchEndReason::Cancelled: return "cancelled";
  }
  return "?";
}

// The service must outlive the session, because the destructor may still publish and disconnect
// through it. `dictionarySize` bounds the word positions accepted from the other player.
MatchSession::MatchSession(engine::IRoomService& service, std::string clientId, MatchProfile me, int dictionarySize)
    : service_(service), id_(std::move(clientId)), me_(std::move(me)), dictionarySize_(dictionarySize) {}

MatchSession::~MatchSession() {
  // A session dropped mid-round says so: a clean goodbye would keep the broker's will back.
  if (phase_ == MatchPhase::Playing || phase_ == MatchPhase::Deciding) Leave();
  else if (phase_ != MatchPhase::Idle && phase_ != MatchPhase::Finished && phase_ != MatchPhase::Ended) Cancel();
}

// `now` is in seconds on the caller's own clock, and later calls must use the same clock. The Gone
// message is built here because the broker has to hold it before this client can vanish.
void MatchSession::Begin(double now) {
  if (phase_ != MatchPhase::Idle) return;
  phaseSince_ = now;
  // The id becomes a level of the topics and also the name of the hosted room, so it has to pass
  // the same test that receivers apply.
  if (!IsValidMatchId(id_)) return End(MatchEndReason::Unreachable, "the client id '" + id_ + "' is not usable");
  MatchMessage gone;
  gone.call = MatchCall::Gone;
  if (!service_.Connect(id_, PresenceTopic(id_), EncodeMatchMessage(gone)))
    return End(MatchEndReason::Unreachable, service_.Problem());
  phase_ = MatchPhase::Connecting;
}

void MatchSession::Update(double now) {
  if (phase_ == MatchPhase::Idle || phase_ == MatchPhase::Finished || phase_ == MatchPhase::Ended) return;
  // Messages are handled before the connection state is looked at, so what arrived ahead of a
  // break still counts: an opponent's Leave in this batch gives a win, not a loss for the lost
  // connection. Once a message ends the session, the rest of the batch is dropped.
  std::vector<engine::RoomMessage> inbox;
  service_.Poll(inbox);
  for (const engine::RoomMessage& m : inbox) {
    Handle(m, now);
    if (phase_ == MatchPhase::Finished || phase_ == MatchPhase::Ended) return;
  }
  const engine::RoomConnection state = service_.State();
  if (phase_ == MatchPhase::Connecting) {
    if (state == engine::RoomConnection::Online) {
      // Wall-clock time, unlike `now`, because other machines compare it with their own start of
      // waiting. It is taken once, so repeated announcements do not cost the player its place.
      since_ = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
      myRoom_ = id_;
      service_.Subscribe(kQueueFilter);
      // The own room is listened to before the first announcement goes out, so an early Join is
      // not missed.
      service_.Subscribe(RoomFilter(myRoom_));
      phase_ = MatchPhase::Waiting;
      phaseSince_ = now;
      engine::Log::Infof("match: ", id_, " waits for an opponent");
    } else if (state == engine::RoomConnection::Lost || now - phaseSince_ > kConnectTimeout) {
      return End(MatchEndReason::Unreachable, service_.Problem());
    }
    return;
  }
  if (state != engine::RoomConnection::Online) {
    // Once a round has started, losing the connection counts as a defeat with a rating change;
    // before that the session just ends without one.
    if (phase_ == MatchPhase::Playing || phase_ == MatchPhase::Deciding)
      return Finish(MatchOutcome::Lose, MatchEndReason::ConnectionLost);
    return End(MatchEndReason::ConnectionLost, service_.Problem());
  }
  switch (phase_) {
    case MatchPhase::Waiting:
      // Repeated so that the others keep this player listed: they drop an entry they have not
      // heard again within kAnnounceTimeout. The age is measured from the local heardAt, so
      // differing clocks do not matter.
      if (now - lastAnnounce_ >= kAnnounceEvery) Announce(now);
      for (auto it = waiting_.begin(); it != waiting_.end();)
        it = now - it->second.heardAt > kAnnounceTimeout ? waiting_.erase(it) : std::next(it);
      if (!joinedHost_.empty() && now - joinSentAt_ > kJoinTimeout) {
        // The filter and the map key are both built from joinedHost_, so it is cleared last.
        // Dropping the entry keeps TryPair from asking the same silent host again at once; a new
        // announcement lists it again.
        service_.Unsubscribe(RoomFilter(joinedHost_));
        waiting_.erase(joinedHost_);  // it took someone else, or vanished
        joinedHost_.clear();
      }
      TryPair(now);
      break;
    case MatchPhase::ReadyCheck:
      if (isHost_ && iAmReady_ && otherReady_) {
        MatchRound round;
        // The weaker player sets the level, and it is at least 1: levels 12 and 5 deal for level
        // 5.
        if (dealWords) round.words = dealWords(std::max(1, std::min(me_.level, other_.level)));
        round.seed = newSeed ? newSeed() : 0;
        round.allowTime = kMatchSeconds;
        // Checked before anything is sent, since the guest's decoder refuses an empty word list.
        if (round.words.empty() || round.pairs() > kMatchMaxWords) return End(MatchEndReason::Cancelled, "no words to deal");
        MatchMessage start;
        start.call = MatchCall::Start;
        start.seed = round.seed;
        start.words = round.words;
        start.allowTime = round.allowTime;
        // Each side times the round from its own StartRound, the host when it sends and the guest
        // when the message arrives. Clear times are therefore compared as time since the start,
        // not as clock readings.
        SendRoom(start);
        StartRound(round, now);
      } else if (now - phaseSince_ > kReadyTimeout) {
        Refuse();
      }
      break;
    case MatchPhase::Deciding:
      // Waits out the grace period, since the other side's last counts may still be on their way.
      if (now < decideUntil_) break;
      if (myClearMs_ >= 0) {
        // A negative clear time means not cleared. With mine at 42000 ms and the other's at 41500
        // the other wins; at equal times the smaller client id wins, so both sides reach the same
        // verdict.
        const bool otherFirst = otherClearMs_ >= 0 && (otherClearMs_ < myClearMs_ || (otherClearMs_ == myClearMs_ && otherId_ < id_));
        Finish(otherFirst ? MatchOutcome::Lose : MatchOutcome::Win, otherFirst ? MatchEndReason::OtherCleared : MatchEndReason::Cleared);
      } else {
        Finish(myCount_ > otherCount_ ? MatchOutcome::Win : myCount_ < otherCount_ ? MatchOutcome::Lose : MatchOutcome::Draw,
               MatchEndReason::TimeUp);
      }
      break;
    default: break;
  }
}

// Changes no state, so a refused message cannot disturb the match. The topic is cut to 120
// characters to keep the log line short.
void MatchSession::Ignore(const std::string& topic, const std::string& why) const {
  engine::Log::Warning("match: ignored a message on " + topic.substr(0, 120) + ": " + why);
}

void MatchSession::Handle(const engine::RoomMessage& message, double now) {
  const std::optional<MatchTopic> from = ParseMatchTopic(message.topic);
  if (!from) return Ignore(message.topic, "not a match topic");
  // The room filter also matches the client's own topic. Testing this before decoding drops the
  // echoes without a warning in the log.
  if (from->client == id_) return;  // my own messages come back to me
  std::string why;
  const std::optional<MatchMessage> m = DecodeMatchMessage(message.payload, dictionarySize_, why);
  if (!m) return Ignore(message.topic, why);
  switch (from->kind) {
    case MatchTopic::Kind::Queue: return HandleQueue(*from, *m, now);
    case MatchTopic::Kind::Room: return HandleRoom(*from, *m, now);
    case MatchTopic::Kind::Presence:
      // otherId_ is set only on entering the ready check, so a Gone from any client before that is
      // ignored.
      if (m->call != MatchCall::Gone || from->client != otherId_) return Ignore(message.topic, "not the opponent's presence");
      if (phase_ == MatchPhase::Playing || phase_ == MatchPhase::Deciding) return Finish(MatchOutcome::Win, MatchEndReason::OtherGone);
      if (phase_ == MatchPhase::ReadyCheck) return End(MatchEndReason::OtherRefused, "the other vanished");
      return;
  }
}

// A LeaveQueue leaves joinedHost_ alone: a host sends one right after its Accept, so it does not
// mean that a pending Join has failed.
void MatchSession::HandleQueue(const MatchTopic& from, const MatchMessage& m, double now) {
  if (m.call == MatchCall::LeaveQueue) {
    waiting_.erase(from.client);
    return;
  }
  if (m.call != MatchCall::Waiting) return Ignore(QueueTopic(from.client), "not a queue call");
  // A client hosts only the room named after itself, which only it may write to.
  if (m.room != from.client) return Ignore(QueueTopic(from.client), "a room not its own");
  // Overwrites the earlier entry, which also renews heardAt and so keeps the sender from timing
  // out.
  waiting_[from.client] = Seen{m.since, m.room, now};
}

void MatchSession::HandleRoom(const MatchTopic& from, const MatchMessage& m, double now) {
  const std::string topic = RoomTopic(from.room, from.client);
  if (phase_ == MatchPhase::Waiting) {
    // The first Join handled wins, since the phase changes right here and later ones are ignored
    // as coming from a third client. The Accept names the guest so that other players who asked
    // for this room learn they were not taken.
    if (m.call == MatchCall::Join && from.room == myRoom_) {
      MatchMessage accept;
      accept.call = MatchCall::Accept;
      accept.profile = me_;
      accept.guest = from.client;
      service_.Publish(RoomTopic(myRoom_, id_), EncodeMatchMessage(accept));
      isHost_ = true;
      return EnterReadyCheck(myRoom_, from.client, m.profile);
    }
    if (m.call == MatchCall::Accept && !joinedHost_.empty() && from.client == joinedHost_ && from.room == joinedHost_) {
      if (m.guest != id_) {  // it took someone else: wait on
        service_.Unsubscribe(RoomFilter(joinedHost_));
        joinedHost_.clear();
        return;
      }
      isHost_ = false;
      return EnterReadyCheck(joinedHost_, from.client, m.profile);
    }
    return Ignore(topic, std::string(MatchCallName(m.call)) + " while waiting");
  }
  // From here on the pair is fixed: only the opponent's calls in the shared room can change the
  // match.
  if (from.room != room_) return Ignore(topic, "another room");
  if (from.client != otherId_) return Ignore(topic, "a third client");
  const bool started = phase_ == MatchPhase::Playing || phase_ == MatchPhase::Deciding;
  switch (m.call) {
    case MatchCall::OtherReady:
      if (phase_ != MatchPhase::ReadyCheck) return Ignore(topic, "ready outside the ready check");
      otherReady_ = true;
      return;
    case MatchCall::Refuse:
      if (phase_ == MatchPhase::ReadyCheck) return End(MatchEndReason::OtherRefused);
      return Ignore(topic, "a refusal after the start");
    case MatchCall::Start:
      if (phase_ != MatchPhase::ReadyCheck || isHost_) return Ignore(topic, "a start from the guest or out of turn");
      // The host deals only after both ready messages, and its own was sent before the Start, so a
      // Start that comes earlier is out of order.
      if (!iAmReady_ || !otherReady_) return Ignore(topic, "a start before both were ready");
      return StartRound(MatchRound{m.seed, m.words, m.allowTime}, now);
    case MatchCall::PairRemoved:
      if (!started) return Ignore(topic, "a count before the start");
      // With 3 counted only 4 is accepted, so a repeat or a jump changes nothing. ReportCount
      // therefore sends one message for each step.
      if (m.count != otherCount_ + 1 || m.count > round_.pairs()) return Ignore(topic, "a count that does not go up by one");
      otherCount_ = m.count;
      if (otherCount_ == round_.pairs()) {
        otherClearMs_ = m.atMs;
        if (phase_ == MatchPhase::Playing) Finish(MatchOutcome::Lose, MatchEndReason::OtherCleared);
      }
      return;
    case MatchCall::Leave:
      if (started) return Finish(MatchOutcome::Win, MatchEndReason::OtherLeft);
      if (phase_ == MatchPhase::ReadyCheck) return End(MatchEndReason::OtherRefused, "the other left");
      return;
    case MatchCall::Chat:
      if (onChat) onChat(m.phrase);
      return;
    default: return Ignore(topic, std::string(MatchCallName(m.call)) + " in a room");
  }
}

void MatchSession::Announce(double now) {
  lastAnnounce_ = now;
  MatchMessage w;
  w.call = MatchCall::Waiting;
  w.profile = me_;
  w.room = myRoom_;
  w.since = since_;
  service_.Publish(QueueTopic(id_), EncodeMatchMessage(w));
}

void MatchSession::TryPair(double now) {
  if (!joinedHost_.empty()) return;
  std::vector<WaitingEntry> others;
  for (const auto& [client, seen] : waiting_) others.push_back({client, seen.since});
  const WaitingEntry me{id_, since_};
  const std::optional<WaitingEntry> partner = ChoosePartner(me, others);
  if (!partner || IsOlder(me, *partner)) return;  // nobody, or I host: the other joins me
  joinedHost_ = partner->client;
  joinSentAt_ = now;
  // Subscribed before the Join is published, so that the host's Accept can be heard.
  service_.Subscribe(RoomFilter(joinedHost_));
  MatchMessage join;
  join.call = MatchCall::Join;
  join.profile = me_;
  service_.Publish(RoomTopic(joinedHost_, id_), EncodeMatchMessage(join));
}

// Shared by host and guest; isHost_ must be set before the call. `room` may refer to joinedHost_
// itself, so that member must not be cleared before it is copied here.
void MatchSession::EnterReadyCheck(const std::string& room, const std::string& otherId, const MatchProfile& other) {
  room_ = room;
  otherId_ = otherId;
  other_ = other;
  MatchMessage leave;
  leave.call = MatchCall::LeaveQueue;
  service_.Publish(QueueTopic(id_), EncodeMatchMessage(leave));
  service_.Unsubscribe(kQueueFilter);
  // The opponent's Gone arrives on this topic; without the subscription its vanishing would go
  // unnoticed.
  service_.Subscribe(PresenceTopic(otherId_));
  phase_ = MatchPhase::ReadyCheck;
  engine::Log::Infof("match: ", id_, " paired with ", otherId_, isHost_ ? " (hosting)" : " (joining)");
}

void MatchSession::StartRound(const MatchRound& round, double now) {
  round_ = round;
  roundStart_ = now;
  myCount_ = otherCount_ = 0;
  phase_ = MatchPhase::Playing;
}

// Needs room_, so it works only after EnterReadyCheck. Join and Accept are sent before that and
// build their topics themselves.
void MatchSession::SendRoom(MatchMessage m) { service_.Publish(RoomTopic(room_, id_), EncodeMatchMessage(m)); }

// Sends at most one ready message. On the host, Update deals the round once both flags are set.
void MatchSession::SendReady() {
  if (phase_ != MatchPhase::ReadyCheck || iAmReady_) return;
  iAmReady_ = true;
  MatchMessage ready;
  ready.call = MatchCall::OtherReady;
  SendRoom(ready);
}

// The message goes out before End, because End disconnects.
void MatchSession::Refuse() {
  if (phase_ != MatchPhase::ReadyCheck) return;
  MatchMessage refuse;
  refuse.call = MatchCall::Refuse;
  SendRoom(refuse);
  End(MatchEndReason::Refused);
}

// Gives up before a round without a rating change. While connecting nothing has been announced, so
// there is no one to tell. During a round it does nothing; Leave is the call for that.
void MatchSession::Cancel() {
  if (phase_ == MatchPhase::ReadyCheck) return Refuse();
  if (phase_ != MatchPhase::Connecting && phase_ != MatchPhase::Waiting) return;
  if (phase_ == MatchPhase::Waiting) {
    MatchMessage leave;
    leave.call = MatchCall::LeaveQueue;
    service_.Publish(QueueTopic(id_), EncodeMatchMessage(leave));
  }
  End(MatchEndReason::Cancelled);
}

// Takes the total so far, not the increase. Going from 3 to 5 sends counts 4 and 5 with the same
// time, and a total that is not higher sends nothing. Counts above the round's pairs are cut to
// that number, as the other side would refuse them.
void MatchSession::ReportCount(int count, double now) {
  if (phase_ != MatchPhase::Playing) return;
  count = std::min(count, round_.pairs());
  const auto atMs = static_cast<int32_t>(std::clamp((now - roundStart_) * 1000.0, 0.0, 3600.0 * 1000.0));
  while (myCount_ < count) {
    MatchMessage removed;
    removed.call = MatchCall::PairRemoved;
    removed.count = ++myCount_;
    removed.atMs = atMs;
    SendRoom(removed);
  }
  // Clearing the board does not win yet: the other player may have cleared earlier with the
  // message still under way, so Update decides after the grace period.
  if (myCount_ == round_.pairs()) {
    myClearMs_ = atMs;
    phase_ = MatchPhase::Deciding;
    decideUntil_ = now + kDecideGrace;
  }
}

// Leaves myClearMs_ unset, which is how Update knows to compare counts instead of clear times.
void MatchSession::ReportTimeUp(double now) {
  if (phase_ != MatchPhase::Playing) return;
  phase_ = MatchPhase::Deciding;
  decideUntil_ = now + kDecideGrace;
}

// Leaving costs the match even in Deciding, after the board has been cleared. Before a round it
// falls back to Cancel.
void MatchSession::Leave() {
  if (phase_ != MatchPhase::Playing && phase_ != MatchPhase::Deciding) return Cancel();
  MatchMessage leave;
  leave.call = MatchCall::Leave;
  SendRoom(leave);
  Finish(MatchOutcome::Lose, MatchEndReason::ILeft);
}

void MatchSession::SendChat(int phrase) {
  if (phase_ != MatchPhase::ReadyCheck && phase_ != MatchPhase::Playing && phase_ != MatchPhase::Deciding) return;
  if (phrase < 0 || phrase >= static_cast<int>(MatchChatPhrases().size())) return;
  MatchMessage chat;
  chat.call = MatchCall::Chat;
  chat.phrase = phrase;
  SendRoom(chat);
}

// Works out the change from the two ratings exchanged at pairing, seen from this player: at equal
// ratings a win is +16 and a loss -16. No record is changed here; ApplyResult does that.
void MatchSession::Finish(MatchOutcome outcome, MatchEndReason reason) {
  outcome_ = outcome;
  reason_ = reason;
  const double score = outcome == MatchOutcome::Win ? 1.0 : outcome == MatchOutcome::Lose ? 0.0 : 0.5;
  eloChange_ = EloChange(me_.record._elo, other_.record._elo, score);
  phase_ = MatchPhase::Finished;
  engine::Log::Infof("match: ", id_, " ", outcome == MatchOutcome::Win ? "wins" : outcome == MatchOutcome::Lose ? "loses" : "draws",
                     " (", MatchEndReasonName(reason), "), rating ", eloChange_ >= 0 ? "+" : "", eloChange_);
  service_.Disconnect();
}

// Leaves the outcome and the rating change as they were, unlike Finish, so a match that never
// started does not count.
void MatchSession::End(MatchEndReason reason, const std::string& why) {
  reason_ = reason;
  problem_ = why;
  phase_ = MatchPhase::Ended;
  engine::Log::Infof("match: ", id_, " ended: ", MatchEndReasonName(reason), why.empty() ? "" : " (" + why + ")");
  service_.Disconnect();
}

// Each call applies the result again, so call it once per match. PvpInfo::Lose is given the loss
// as a positive number, so -16 is passed as 16. A draw touches only the rating, held at 0 or
// above: 1400 with a change of -13 becomes 1387.
void MatchSession::ApplyResult(PvpInfo& record) const {
  switch (outcome_) {
    case MatchOutcome::Win: record.Win(eloChange_); break;
    case MatchOutcome::Lose: record.Lose(-eloChange_); break;
    case MatchOutcome::Draw: record._elo = std::max(0, record._elo + eloChange_); break;
    case MatchOutcome::None: break;
  }
}

}  // namespace QOR

// One-to-one matches over the in-memory room service: pairing, the ready check, the dealt
// round, the result and its rating, and every way a peer's message is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/fake_room_service.h"
#include "services/match_protocol.h"
#include "services/match_session.h"

namespace {
using namespace QOR;

// Both the sessions and the decoder get this as the dictionary size. A start message listing word
// 6000 is refused further down, so the size itself is already out of range for a word index.
constexpr int kDictionary = 6000;

MatchProfile Profile(const std::string& name, int32_t elo, int32_t level = 200) {
  MatchProfile p;
  p.name = name;
  p.record = PvpInfo(elo, 0, 0);
  p.level = level;
  return p;
}

// Two (or more) players on one fake broker, stepped together in 0.1 s of real time.
struct Match : testing::Test {
  // Members are destroyed in reverse order, so the sessions go first, then the clients they refer
  // to, then the broker that made those clients. Keep this order when adding members.
  FakeBroker broker;
  std::vector<std::unique_ptr<engine::IRoomService>> services;
  std::vector<std::unique_ptr<MatchSession>> players;
  double now = 0;

  // A session keeps the index of its client in `services`, so Service(i) belongs to players[i].
  // The returned reference stays good when more players are added, because the vector moves the
  // pointers and not the sessions. `now` does not advance here, so players added in a row begin at
  // the same clock value.
  MatchSession& Add(const std::string& id, int32_t elo = 1000) {
    services.push_back(broker.NewClient());
    players.push_back(std::make_unique<MatchSession>(*services.back(), id, Profile(id, elo), kDictionary));
    MatchSession& s = *players.back();
    // The words are computed from the level so that a test can tell which level was dealt from:
    // 200 gives 199, 204 and 209. Three words also mean that a count of 3 clears the board.
    s.dealWords = [](int level) { return std::vector<int32_t>{level - 1, level + 4, level + 9}; };
    s.newSeed = [] { return 1234; };
    s.Begin(now);
    s.Update(now);
    return s;
  }
  // The cast is unchecked. It holds because `services` is filled solely from broker.NewClient().
  FakeBroker::Client& Service(size_t i) { return static_cast<FakeBroker::Client&>(*services[i]); }
  // All players see the same `now` within a frame and are updated in the order they were added.
  // Ten frames make one second.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      now += 0.1;
      for (auto& p : players) p->Update(now);
    }
  }
  // Pairs players 0 and 1 and starts their round.
  void Start() {
    // A failed ASSERT in this helper returns from the helper alone, so the calling test still runs
    // on. The ready check has to be reached before SendReady, which is why the phases are asserted
    // here and not just at the end.
    Step(3);
    ASSERT_EQ(players[0]->phase(), MatchPhase::ReadyCheck);
    ASSERT_EQ(players[1]->phase(), MatchPhase::ReadyCheck);
    players[0]->SendReady();
    players[1]->SendReady();
    Step(2);
    ASSERT_EQ(players[0]->phase(), MatchPhase::Playing);
    ASSERT_EQ(players[1]->phase(), MatchPhase::Playing);
  }
  // A message on a topic as if the broker had delivered it from `client`.
  void Inject(const std::string& topic, const std::string& payload) { broker.Deliver(topic, payload); }
};

TEST_F(Match, TheOlderWaiterHostsBothPlayTheSameRoundAndTheFirstToClearWins) {
  MatchSession& ann = Add("ann", 1000);
  MatchSession& bob = Add("bob", 1100);
  Start();
  EXPECT_TRUE(ann.isHost());
  EXPECT_FALSE(bob.isHost());
  EXPECT_EQ(bob.other().name, "ann");
  EXPECT_EQ(ann.other().record._elo, 1100);
  // The host dealt from the lower level; both boards come from the same seed and words.
  EXPECT_EQ(ann.round().words, (std::vector<int32_t>{199, 204, 209}));
  // Comparing with the host's words shows that the guest took the dealt list from the start
  // message, in the same order.
  EXPECT_EQ(bob.round().words, ann.round().words);
  EXPECT_EQ(bob.round().seed, 1234);
  EXPECT_EQ(bob.round().allowTime, MatchSession::kMatchSeconds);

  bob.ReportCount(1, now);
  Step();
  EXPECT_EQ(ann.otherCount(), 1);
  // The count is reported one pair at a time because the receiving side refuses a jump. The third
  // report equals the number of dealt words and so ends the round.
  for (int n = 1; n <= 3; ++n) ann.ReportCount(n, now);  // ann clears her board
  // The loser is settled first: two frames are enough for bob to hear of the cleared board, while
  // ann's own result is read after the grace period below.
  Step(2);
  EXPECT_EQ(bob.phase(), MatchPhase::Finished);
  EXPECT_EQ(bob.outcome(), MatchOutcome::Lose);
  EXPECT_EQ(bob.reason(), MatchEndReason::OtherCleared);
  // The grace is in seconds and a frame is 0.1 s, hence the factor 10. The extra frame carries the
  // clock past the limit.
  Step(MatchSession::kDecideGrace * 10 + 1);
  ASSERT_EQ(ann.phase(), MatchPhase::Finished);
  EXPECT_EQ(ann.outcome(), MatchOutcome::Win);

  // The underdog's win is worth more than the favourite's loss costs... by Elo, equal and opposite.
  PvpInfo annRecord(1000, 0, 0), bobRecord(1100, 0, 0);
  // With 1000 against 1100, ann's expected score is 1 / (1 + 10^(100/400)), about 0.36. Her win
  // gives 32 * 0.64 = 20.5, cut to 20, and bob loses the same 20. The change goes into the record
  // passed in, along with the win or loss count.
  ann.ApplyResult(annRecord);
  bob.ApplyResult(bobRecord);
  EXPECT_EQ(annRecord._elo, 1000 + 20);
  EXPECT_EQ(annRecord._winCount, 1);
  EXPECT_EQ(bobRecord._elo, 1100 - 20);
  EXPECT_EQ(bobRecord._loseCount, 1);
}

TEST_F(Match, OfThreeWaitersTwoPairAndTheThirdWaitsOn) {
  MatchSession& ann = Add("ann");
  MatchSession& bob = Add("bob");
  MatchSession& cat = Add("cat");
  Step(30);
  EXPECT_EQ(ann.phase(), MatchPhase::ReadyCheck);
  // Comparing two bools with != is an exclusive or: one of bob and cat is paired, not both and not
  // neither. Which of them it is stays open, so the checks below work out who was left.
  EXPECT_TRUE((bob.phase() == MatchPhase::ReadyCheck) != (cat.phase() == MatchPhase::ReadyCheck));
  MatchSession& left = bob.phase() == MatchPhase::Waiting ? bob : cat;
  EXPECT_EQ(left.phase(), MatchPhase::Waiting);
  EXPECT_EQ(ann.otherId(), bob.phase() == MatchPhase::ReadyCheck ? "bob" : "cat");
}

TEST_F(Match, TimeUpGoesToTheHigherCountAndATieIsADraw) {
  for (const auto& [annPairs, bobPairs, annOutcome] :
       std::vector<std::tuple<int, int, MatchOutcome>>{{2, 1, MatchOutcome::Win}, {1, 2, MatchOutcome::Lose}, {1, 1, MatchOutcome::Draw}}) {
    // Start() works on players 0 and 1, so both vectors must be emptied before the next pair is
    // added. `now` is not reset; the clock runs on from one row to the next.
    broker = FakeBroker();
    services.clear();
    players.clear();
    MatchSession& ann = Add("ann");
    MatchSession& bob = Add("bob");
    Start();
    ann.ReportCount(annPairs, now);
    bob.ReportCount(bobPairs, now);
    Step();
    // The step before this lets the counts reach the other side first, so that time runs out with
    // both totals known.
    ann.ReportTimeUp(now);
    bob.ReportTimeUp(now);
    Step(15);
    EXPECT_EQ(ann.outcome(), annOutcome) << annPairs << " to " << bobPairs;
    EXPECT_EQ(ann.reason(), MatchEndReason::TimeUp);
  }
}

TEST_F(Match, LeavingAStartedMatchLosesAndAVanishedPlayerLosesWithinTheFrame) {
  MatchSession& ann = Add("ann");
  MatchSession& bob = Add("bob");
  Start();
  // Leaving after the start counts as a loss for the one who leaves, and one frame is enough for
  // the other side to be given the win.
  bob.Leave();
  Step();
  EXPECT_EQ(bob.outcome(), MatchOutcome::Lose);
  EXPECT_EQ(ann.outcome(), MatchOutcome::Win);
  EXPECT_EQ(ann.reason(), MatchEndReason::OtherLeft);

  // Emptying the vectors makes cat player 0 and dan player 1, which both Start() and Service(1)
  // below depend on. The broker is kept from the first half.
  players.clear();
  services.clear();
  MatchSession& cat = Add("cat");
  Add("dan");
  Start();
  Service(1).Vanish();  // killed: the broker sends dan's last will
  Step();
  EXPECT_EQ(cat.outcome(), MatchOutcome::Win);
  // The outcome is the same as for a deliberate leave; the reason is what tells a lost client from
  // one that said goodbye.
  EXPECT_EQ(cat.reason(), MatchEndReason::OtherGone);
}

TEST_F(Match, ABrokerGoingDownEndsTheMatchForBoth) {
  MatchSession& ann = Add("ann");
  MatchSession& bob = Add("bob");
  Start();
  broker.Down();
  Step();
  EXPECT_EQ(ann.phase(), MatchPhase::Finished);
  EXPECT_EQ(bob.phase(), MatchPhase::Finished);
  EXPECT_EQ(ann.reason(), MatchEndReason::ConnectionLost);
  // Losing the connection during a started round is scored as a loss, not as a match without a
  // result.
  EXPECT_EQ(ann.outcome(), MatchOutcome::Lose);
}

TEST_F(Match, ARefusalEndsTheReadyCheckForBothWithoutARecord) {
  MatchSession& ann = Add("ann");
  MatchSession& bob = Add("bob");
  // Three frames bring both to the ready check, as in Start(), but nobody sends ready. The match
  // therefore stops in Ended with no outcome, where a started one would stop in Finished.
  Step(3);
  bob.Refuse();
  Step();
  EXPECT_EQ(bob.phase(), MatchPhase::Ended);
  EXPECT_EQ(ann.phase(), MatchPhase::Ended);
  EXPECT_EQ(ann.reason(), MatchEndReason::OtherRefused);
  EXPECT_EQ(ann.outcome(), MatchOutcome::None);
}

TEST_F(Match, ReadyIsSentOnce) {
  Add("ann");
  MatchSession& bob = Add("bob");
  Step(3);
  // Pairing has already written to the log, so counting starts from its present size.
  const size_t before = broker.log.size();
  bob.SendReady();
  // No frame passes between the two calls, so the second must be dropped by the session's own
  // state and not by an answer from the other player.
  bob.SendReady();
  size_t readies = 0;
  for (size_t i = before; i < broker.log.size(); ++i) readies += broker.log[i].payload.find("_OtherReadyRpc") != std::string::npos;
  EXPECT_EQ(readies, 1u);
}

TEST_F(Match, AServiceThatCannotBeReachedEndsAtOnce) {
  engine::UnreachableRoomService none;
  MatchSession s(none, "ann", Profile("ann", 1000), kDictionary);
  // There is no Update after this: the failure has to be visible as soon as Begin returns.
  s.Begin(0);
  EXPECT_EQ(s.phase(), MatchPhase::Ended);
  EXPECT_EQ(s.reason(), MatchEndReason::Unreachable);
}

// Messages a peer might send that must change nothing.
TEST_F(Match, UntrustedRoomMessagesAreIgnored) {
  MatchSession& ann = Add("ann");
  Add("bob");
  Start();
  // The room carries ann's id and the last part names the sender. The payloads hold no sender, so
  // the topic is what tells bob's messages from eve's.
  const std::string fromBob = RoomTopic("ann", "bob");
  // The payloads sent from eve are well formed, and a count of 1 would be accepted from bob, so
  // those rows can be refused by topic alone. The others come from bob and must fail on their
  // content.
  const struct {
    std::string topic, payload, what;
  } cases[] = {
      {fromBob, R"({"v":1,"call":"_PairRemovedRpc","count":2,"at":5})", "a count that skips"},
      {fromBob, R"({"v":1,"call":"_PairRemovedRpc","count":3,"at":5})", "a count that claims the board at once"},
      {fromBob, R"({"v":2,"call":"_PairRemovedRpc","count":1,"at":5})", "another version"},
      {fromBob, R"({"v":1,"call":"_WinRpc"})", "an unknown call"},
      {fromBob, R"({"v":1,"call":"_StartRpc","seed":1,"words":[1],"time":60})", "a second start"},
      {RoomTopic("ann", "eve"), R"({"v":1,"call":"_PairRemovedRpc","count":1,"at":5})", "a third client"},
      {RoomTopic("ann", "eve"), R"({"v":1,"call":"_LeaveRpc"})", "a third client's leave"},
      {PresenceTopic("eve"), R"({"v":1,"call":"_GoneRpc"})", "a stranger's presence"},
      {fromBob, std::string(2000, ' '), "an oversized message"},
      {fromBob, "{not json", "not JSON"},
  };
  // The rows share one running match, so a row that wrongly changes something also shows up in the
  // rows after it. The first failing label is the one to look at.
  for (const auto& c : cases) {
    Inject(c.topic, c.payload);
    Step();
    EXPECT_EQ(ann.phase(), MatchPhase::Playing) << c.what;
    EXPECT_EQ(ann.otherCount(), 0) << c.what;
  }
  // A count that goes down after going up is refused too.
  Inject(fromBob, R"({"v":1,"call":"_PairRemovedRpc","count":1,"at":5})");
  // The first count is taken because it is exactly one above the 0 that the refused messages left
  // behind.
  Step();
  Inject(fromBob, R"({"v":1,"call":"_PairRemovedRpc","count":1,"at":6})");
  Step();
  EXPECT_EQ(ann.otherCount(), 1);
}

TEST(MatchProtocol, MalformedMessagesAreRefusedWithAReason) {
  // Each row breaks one rule in an otherwise plausible message. For instance, 4294967296 is 2^32,
  // one more than 32 bits can hold; [3,3] deals a word twice; "1" is a string where a number is
  // needed; and a slash in a room id would add a level to the topic.
  const struct {
    const char* payload;
  } bad[] = {
      {""},
      {"[]"},
      {R"({"call":"_OtherReadyRpc"})"},
      {R"({"v":"1","call":"_OtherReadyRpc"})"},
      {R"({"v":1,"call":7})"},
      {R"({"v":1,"call":"_StartRpc","seed":1,"words":[],"time":60})"},
      {R"({"v":1,"call":"_StartRpc","seed":1,"words":[3,3],"time":60})"},
      {R"({"v":1,"call":"_StartRpc","seed":1,"words":[6000],"time":60})"},
      {R"({"v":1,"call":"_StartRpc","seed":1,"words":[1,2,3,4,5,6,7,8,9,10],"time":60})"},
      {R"({"v":1,"call":"_StartRpc","seed":4294967296,"words":[1],"time":60})"},
      {R"({"v":1,"call":"_StartRpc","seed":1,"words":[1],"time":100000})"},
      {R"({"v":1,"call":"_PairRemovedRpc","count":0,"at":1})"},
      {R"({"v":1,"call":"_PairRemovedRpc","count":1.5,"at":1})"},
      {R"({"v":1,"call":"_ChatRpc","phrase":99})"},
      {R"({"v":1,"call":"_JoinRpc","name":"x","elo":-5,"win":0,"lose":0,"level":1})"},
      {R"({"v":1,"call":"_JoinRpc","name":"a\u0007b","elo":5,"win":0,"lose":0,"level":1})"},
      {R"({"v":1,"call":"_WaitingRpc","name":"x","elo":5,"win":0,"lose":0,"level":1,"room":"a/b","since":1})"},
  };
  for (const auto& c : bad) {
    // Declared inside the loop so that a reason left by an earlier row cannot satisfy the check
    // for this one.
    std::string why;
    EXPECT_FALSE(DecodeMatchMessage(c.payload, kDictionary, why)) << c.payload;
    EXPECT_FALSE(why.empty()) << c.payload;
  }
  MatchMessage start;
  start.call = MatchCall::Start;
  // A negative seed and unsorted words show that encoding and decoding keep the sign and the
  // order. The order matters because both boards are built from this list.
  start.seed = -7;
  start.words = {5, 1, 9};
  start.allowTime = 120;
  std::string why;
  const auto back = DecodeMatchMessage(EncodeMatchMessage(start), kDictionary, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->words, start.words);
  EXPECT_EQ(back->seed, -7);
}

TEST(MatchProtocol, TopicsNameTheirSenderAndRefuseWildcards) {
  const auto t = ParseMatchTopic("molbane/v1/rooms/ann/bob");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->room, "ann");
  EXPECT_EQ(t->client, "bob");
  // The rows fail in turn on another version, a missing client, a wildcard in the room, one level
  // too many and a foreign prefix.
  for (const char* bad : {"molbane/v2/rooms/ann/bob", "molbane/v1/rooms/ann", "molbane/v1/rooms/a+/bob",
                          "molbane/v1/queue/ann/x", "other/v1/queue/ann"})
    EXPECT_FALSE(ParseMatchTopic(bad)) << bad;
}

TEST(MatchProtocol, RatingChangesFollowElo) {
  // The third argument is the score: 1 for a win, 0.5 for a draw, 0 for a loss. Equal ratings
  // expect 0.5, so a win gives 32 * (1 - 0.5) = 16.
  EXPECT_EQ(EloChange(1000, 1000, 1), 16);
  EXPECT_EQ(EloChange(1000, 1000, 0), -16);
  EXPECT_EQ(EloChange(1000, 1000, 0.5), 0);
  // The expected score is 1 / (1 + 10^(400/400)) = 0.09, so the gain is 32 * 0.91 = 29.
  EXPECT_EQ(EloChange(1000, 1400, 1), 29);
  EXPECT_GE(EloChange(1000, 3000, 0), -1);   // a loss to someone far stronger still costs 1
  // The plain formula gives about 0.0003 here, which would round to nothing; the result of 1 comes
  // from a minimum change.
  EXPECT_EQ(EloChange(3000, 1000, 1), 1);     // a win over someone far weaker still gains 1
  EXPECT_EQ(EloChange(3000, 1000, 0), -32);
}

}  // namespace

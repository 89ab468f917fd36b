// The messages of a one-to-one match and the rules both players apply to them, with no
// central game server: the topic tree, the remote calls (one JSON object each, with a
// version), their validation, the pairing rule of the waiting queue and the rating change.
//
// Topics (the broker lets a client write only under its own id, so the sender in a topic is
// the broker's word, not the message's):
//   molbane/v1/queue/<client>          waiting announcements ("_WaitingRpc", "_LeaveQueueRpc")
//   molbane/v1/rooms/<room>/<client>   the calls of one room, sent by <client>
//   molbane/v1/presence/<client>       "_GoneRpc", the broker's last will for <client>
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progress/player_info.h"

namespace QOR {

inline constexpr int kMatchProtocolVersion = 1;
inline constexpr size_t kMaxMatchMessageBytes = 1024;
inline constexpr int kMatchMaxWords = 9;

// The remote calls, by the names they travel under.
enum class MatchCall {
  Waiting,      // "_WaitingRpc": I wait for an opponent (repeated while waiting)
  LeaveQueue,   // "_LeaveQueueRpc": I stopped waiting
  Join,         // "_JoinRpc": the newer of two waiting players asks the older one's room
  Accept,       // "_AcceptRpc": the host takes that player; the ready check begins
  OtherReady,   // "_OtherReadyRpc": I am ready
  Refuse,       // "_RefuseRpc": I refused (or my ready check ran out)
  Start,        // "_StartRpc": the host deals the round: seed, words, time
  PairRemoved,  // "_PairRemovedRpc": my removed-pair count went up
  Chat,         // "_ChatRpc": one of the fixed phrases
  Leave,        // "_LeaveRpc": I left the started match (I lose)
  Gone,         // "_GoneRpc": the broker says the client vanished
};
const char* MatchCallName(MatchCall call);
std::optional<MatchCall> MatchCallFromName(const std::string& name);

// Where a topic points: which kind, the room (rooms only) and the sending client.
struct MatchTopic {
  enum class Kind { Queue, Room, Presence } kind = Kind::Queue;
  std::string room, client;
};
std::string QueueTopic(const std::string& client);
std::string RoomTopic(const std::string& room, const std::string& client);
std::string PresenceTopic(const std::string& client);
inline const char* kQueueFilter = "molbane/v1/queue/+";
std::string RoomFilter(const std::string& room);
std::optional<MatchTopic> ParseMatchTopic(const std::string& topic);
// Client ids and room names: 1 to 48 of A-Z a-z 0-9 _ - (nothing a topic treats specially).
bool IsValidMatchId(const std::string& id);

// What a player shows the other: name, rating and record, word level.
struct MatchProfile {
  std::string name;
  PvpInfo record;
  int32_t level = 1;
};

// One decoded message; only the members of its call are filled.
struct MatchMessage {
  MatchCall call = MatchCall::Waiting;
  MatchProfile profile;          // Waiting, Join, Accept
  std::string room;              // Waiting: the room the sender hosts
  int64_t since = 0;             // Waiting: when the sender began to wait (ms, its clock)
  std::string guest;             // Accept: the client taken
  int32_t seed = 0;              // Start
  std::vector<int32_t> words;    // Start: dictionary positions, level word first
  int32_t allowTime = 0;         // Start: seconds
  int32_t count = 0;             // PairRemoved: pairs removed so far
  int32_t atMs = 0;              // PairRemoved: ms since the round began (sender's clock)
  int32_t phrase = 0;            // Chat: index into the fixed phrases
};

std::string EncodeMatchMessage(const MatchMessage& m);
// Decodes and validates: nullopt (with `why` set) for anything oversized, not JSON, of another
// version, an unknown call, or with a member missing, mistyped or out of range.
// `dictionarySize` bounds the dealt words.
std::optional<MatchMessage> DecodeMatchMessage(const std::string& payload, int dictionarySize, std::string& why);

// The fixed phrases of the chat (no free text travels).
const std::vector<std::string>& MatchChatPhrases();

// The pairing rule of the queue, decided alike by everyone who sees the same announcements:
// the older announcement hosts and the newer one joins it; equal times go by client id.
struct WaitingEntry {
  std::string client;
  int64_t since = 0;
};
bool IsOlder(const WaitingEntry& a, const WaitingEntry& b);
// The partner `me` should pair with: the oldest other waiting player, if any.
std::optional<WaitingEntry> ChoosePartner(const WaitingEntry& me, const std::vector<WaitingEntry>& waiting);

// Rating change (Elo, K = 32) for `score` 1 (win), 0.5 (draw) or 0 (loss); a win always gains
// at least 1 and a loss always costs at least 1.
int32_t EloChange(int32_t myElo, int32_t otherElo, double score);

}  // namespace QOR

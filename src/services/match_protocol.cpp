/*
 * Turns match calls and topics into text and back, and holds the pairing and rating rules as plain
 * functions. Going out, EncodeMatchMessage writes the members of one call without checking their
 * values. Coming in, ParseMatchTopic tells who sent a message, and DecodeMatchMessage checks what
 * it reads, so a message is taken whole or refused whole. Both directions share the call-name
 * table and must agree on the member names. No function here changes shared state, so they may be
 * called in any order.
 */
#include "services/match_protocol.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/json.h"

namespace QOR {

namespace {
constexpr const char* kRoot = "molbane/v1/";
// Searched both by call and by name. A new call needs a row here: without one it is sent as "?"
// and the receiver refuses it as unknown.
constexpr struct {
  MatchCall call;
  const char* name;
} kCalls[] = {
    {MatchCall::Waiting, "_WaitingRpc"},     {MatchCall::LeaveQueue, "_LeaveQueueRpc"},
    {MatchCall::Join, "_JoinRpc"},           {MatchCall::Accept, "_AcceptRpc"},
    {MatchCall::OtherReady, "_OtherReadyRpc"}, {MatchCall::Refuse, "_RefuseRpc"},
    {MatchCall::Start, "_StartRpc"},         {MatchCall::PairRemoved, "_PairRemovedRpc"},
    {MatchCall::Chat, "_ChatRpc"},           {MatchCall::Leave, "_LeaveRpc"},
    {MatchCall::Gone, "_GoneRpc"},
};
constexpr int32_t kMaxElo = 100000, kMaxCount = 1000000;
constexpr size_t kMaxNameBytes = 48;

// Keeps empty parts: "a//b" gives "a", "" and "b", and an empty text gives one empty part.
// ParseMatchTopic relies on this to count the levels and to refuse an empty id.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// A whole number inside [lo, hi]; anything outside is refused, not held to the nearer end.
std::optional<long long> ReadIntWithin(const engine::Json& j, const char* key, long long lo, long long hi) {
  const auto v = engine::ReadInt(j, key);
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

// Fills `p` only after every check has passed, so a refused profile leaves it untouched. The name
// limit counts bytes, not letters. The cast to unsigned char keeps UTF-8 bytes from 0x80 up from
// passing for control characters where char is signed.
bool ReadProfile(const engine::Json& j, MatchProfile& p, std::string& why) {
  const auto name = engine::ReadString(j, "name");
  const auto elo = ReadIntWithin(j, "elo", 0, kMaxElo);
  const auto win = ReadIntWithin(j, "win", 0, kMaxCount);
  const auto lose = ReadIntWithin(j, "lose", 0, kMaxCount);
  const auto level = ReadIntWithin(j, "level", 1, kMaxCount);
  if (!name || name->size() > kMaxNameBytes || !elo || !win || !lose || !level) {
    why = "a profile member is missing or out of range";
    return false;
  }
  // Control characters would reach the labels as they are: a name is printable text only.
  if (std::any_of(name->begin(), name->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    why = "the name holds control characters";
    return false;
  }
  p.name = *name;
  p.record = PvpInfo(static_cast<int32_t>(*elo), static_cast<int32_t>(*win), static_cast<int32_t>(*lose));
  p.level = static_cast<int32_t>(*level);
  return true;
}

void WriteProfile(engine::Json& j, const MatchProfile& p) {
  j["name"] = p.name;
  j["elo"] = p.record._elo;
  j["win"] = p.record._winCount;
  j["lose"] = p.record._loseCount;
  j["level"] = p.level;
}
}  // namespace

const char* MatchCallName(MatchCall call) {
  for (const auto& c : kCalls)
    if (c.call == call) return c.name;
  return "?";
}

std::optional<MatchCall> MatchCallFromName(const std::string& name) {
  for (const auto& c : kCalls)
    if (name == c.name) return c.call;
  return std::nullopt;
}

// The ids become levels of a topic: a '/' would change the number of parts that ParseMatchTopic
// counts, and a '+' would act as a wildcard in a filter.
bool IsValidMatchId(const std::string& id) {
  if (id.empty() || id.size() > 48) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string QueueTopic(const std::string& client) { return std::string(kRoot) + "queue/" + client; }
std::string RoomTopic(const std::string& room, const std::string& client) {
  return std::string(kRoot) + "rooms/" + room + "/" + client;
}
std::string PresenceTopic(const std::string& client) { return std::string(kRoot) + "presence/" + client; }
std::string RoomFilter(const std::string& room) { return std::string(kRoot) + "rooms/" + room + "/+"; }

// The size test comes first because the parts are indexed right after it. "molbane/v1/rooms/r1/c1"
// has five parts and gives room r1 and client c1; queue and presence topics need exactly four.
std::optional<MatchTopic> ParseMatchTopic(const std::string& topic) {
  const std::vector<std::string> p = Split(topic, '/');
  if (p.size() < 4 || p[0] != "molbane" || p[1] != "v1") return std::nullopt;
  MatchTopic t;
  if (p[2] == "queue" && p.size() == 4) t.kind = MatchTopic::Kind::Queue, t.client = p[3];
  else if (p[2] == "presence" && p.size() == 4) t.kind = MatchTopic::Kind::Presence, t.client = p[3];
  else if (p[2] == "rooms" && p.size() == 5) t.kind = MatchTopic::Kind::Room, t.room = p[3], t.client = p[4];
  else return std::nullopt;
  // The room is tested for room topics only, since the other kinds leave it empty and an empty id
  // is not valid.
  if (!IsValidMatchId(t.client) || (t.kind == MatchTopic::Kind::Room && !IsValidMatchId(t.room))) return std::nullopt;
  return t;
}

// The member names and the set of members for each call must match what DecodeMatchMessage reads.
// A value outside the decoder's ranges is still written here, and the receiving side then drops
// the whole message.
std::string EncodeMatchMessage(const MatchMessage& m) {
  engine::Json j = engine::Json::object();
  j["v"] = kMatchProtocolVersion;
  j["call"] = MatchCallName(m.call);
  switch (m.call) {
    case MatchCall::Waiting:
      WriteProfile(j, m.profile);
      j["room"] = m.room;
      j["since"] = m.since;
      break;
    case MatchCall::Join: WriteProfile(j, m.profile); break;
    case MatchCall::Accept:
      WriteProfile(j, m.profile);
      j["guest"] = m.guest;
      break;
    case MatchCall::Start:
      j["seed"] = m.seed;
      j["words"] = m.words;
      j["time"] = m.allowTime;
      break;
    case MatchCall::PairRemoved:
      j["count"] = m.count;
      j["at"] = m.atMs;
      break;
    case MatchCall::Chat: j["phrase"] = m.phrase; break;
    case MatchCall::LeaveQueue:
    case MatchCall::OtherReady:
    case MatchCall::Refuse:
    case MatchCall::Leave:
    case MatchCall::Gone: break;
  }
  return j.dump();
}

// The checks run from cheap to specific: size, JSON, version, call, then the members of that call.
// `why` is set on each refusal, and members the call does not use are not looked at.
std::optional<MatchMessage> DecodeMatchMessage(const std::string& payload, int dictionarySize, std::string& why) {
  // Tested before parsing, so an oversized text costs no parsing work.
  if (payload.size() > kMaxMatchMessageBytes) {
    why = "oversized (" + std::to_string(payload.size()) + " bytes)";
    return std::nullopt;
  }
  const engine::Json j = engine::ParseJson(payload);
  if (j.is_discarded() || !j.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  const auto version = engine::ReadInt(j, "v");
  if (!version || *version != kMatchProtocolVersion) {
    why = "wrong version";
    return std::nullopt;
  }
  const auto name = engine::ReadString(j, "call");
  const auto call = name ? MatchCallFromName(*name) : std::nullopt;
  if (!call) {
    why = "unknown call";
    return std::nullopt;
  }
  MatchMessage m;
  m.call = *call;
  switch (m.call) {
    case MatchCall::Waiting: {
      const auto room = engine::ReadString(j, "room");
      const auto since = ReadIntWithin(j, "since", 0, INT64_MAX);
      // The profile is checked before the room and the time, so when both are bad `why` speaks of
      // the profile.
      if (!ReadProfile(j, m.profile, why)) return std::nullopt;
      if (!room || !IsValidMatchId(*room) || !since) {
        why = "no valid room or time";
        return std::nullopt;
      }
      m.room = *room;
      m.since = *since;
      break;
    }
    case MatchCall::Join:
      if (!ReadProfile(j, m.profile, why)) return std::nullopt;
      break;
    case MatchCall::Accept: {
      if (!ReadProfile(j, m.profile, why)) return std::nullopt;
      const auto guest = engine::ReadString(j, "guest");
      if (!guest || !IsValidMatchId(*guest)) {
        why = "no valid guest";
        return std::nullopt;
      }
      m.guest = *guest;
      break;
    }
    case MatchCall::Start: {
      const auto seed = ReadIntWithin(j, "seed", INT32_MIN, INT32_MAX);
      const auto time = ReadIntWithin(j, "time", 10, 600);
      const auto words = j.find("words");
      if (!seed || !time || words == j.end() || !words->is_array() || words->empty() ||
          words->size() > static_cast<size_t>(kMatchMaxWords)) {
        why = "no valid seed, time or word list";
        return std::nullopt;
      }
      // The set only finds repeats; m.words keeps the order in which the words were sent, which
      // matters because the level word comes first.
      std::set<int32_t> seen;
      for (const auto& w : *words) {
        // The range is tested on the 64-bit value before it is narrowed, so a huge number cannot
        // wrap into a valid position. With a dictionary of 100 words, 0 to 99 pass, and [4, 17, 4]
        // is refused at its third entry because the insert reports a repeat.
        if (!w.is_number_integer() || w.get<long long>() < 0 || w.get<long long>() >= dictionarySize ||
            !seen.insert(static_cast<int32_t>(w.get<long long>())).second) {
          why = "a dealt word is not a distinct dictionary position";
          return std::nullopt;
        }
        m.words.push_back(static_cast<int32_t>(w.get<long long>()));
      }
      m.seed = static_cast<int32_t>(*seed);
      m.allowTime = static_cast<int32_t>(*time);
      break;
    }
    case MatchCall::PairRemoved: {
      const auto count = ReadIntWithin(j, "count", 1, kMatchMaxWords);
      // The upper limit of one hour in milliseconds is the same one MatchSession::ReportCount
      // clamps to; change them together.
      const auto at = ReadIntWithin(j, "at", 0, 3600 * 1000);
      if (!count || !at) {
        why = "no valid count or time";
        return std::nullopt;
      }
      m.count = static_cast<int32_t>(*count);
      m.atMs = static_cast<int32_t>(*at);
      break;
    }
    case MatchCall::Chat: {
      const auto phrase = ReadIntWithin(j, "phrase", 0, static_cast<long long>(MatchChatPhrases().size()) - 1);
      if (!phrase) {
        why = "not one of the phrases";
        return std::nullopt;
      }
      m.phrase = static_cast<int32_t>(*phrase);
      break;
    }
    case MatchCall::LeaveQueue:
    case MatchCall::OtherReady:
    case MatchCall::Refuse:
    case MatchCall::Leave:
    case MatchCall::Gone: break;
  }
  return m;
}

// Only the index travels, so the order is part of the protocol: moving a phrase would show another
// text to a player with the old list. The list's size also sets the range DecodeMatchMessage
// accepts, now 0 to 4.
const std::vector<std::string>& MatchChatPhrases() {
  static const std::vector<std::string> phrases = {"Hello !", "Good luck !", "Well played !", "Wow !", "Thank you !"};
  return phrases;
}

// Between two different clients exactly one is older, even at equal times, so two waiting players
// never both decide to host or both to join.
bool IsOlder(const WaitingEntry& a, const WaitingEntry& b) {
  return a.since != b.since ? a.since < b.since : a.client < b.client;
}

// Skips the caller's own entry and returns nullopt when nobody else waits. The result may be newer
// than `me`; the caller compares the two to learn who hosts.
std::optional<WaitingEntry> ChoosePartner(const WaitingEntry& me, const std::vector<WaitingEntry>& waiting) {
  std::optional<WaitingEntry> best;
  for (const WaitingEntry& w : waiting) {
    if (w.client == me.client) continue;
    if (!best || IsOlder(w, *best)) best = w;
  }
  return best;
}

// `expected` is the share of the point the ratings predict. At equal ratings it is 0.5, so a win
// gives 16. At 1400 against 1000 it is about 0.909: a win gives 3, a draw -13 and a loss -29.
int32_t EloChange(int32_t myElo, int32_t otherElo, double score) {
  const double expected = 1.0 / (1.0 + std::pow(10.0, (otherElo - myElo) / 400.0));
  auto change = static_cast<int32_t>(std::lround(32.0 * (score - expected)));
  // With a wide gap the rounded change can be 0: at 3000 against 1000 a win comes to far less than
  // half a point, and this lifts it to 1. A draw is left as it is and may be 0.
  if (score > 0.5) change = std::max(change, 1);
  if (score < 0.5) change = std::min(change, -1);
  return change;
}

}  // namespace QOR

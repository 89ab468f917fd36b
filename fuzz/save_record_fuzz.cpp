// The save-record reader on arbitrary stored text, as the game meets it at start: the record
// read into the defaults, then the separate apple count, then one more start counted. What
// comes out must be a record the game can live with and write back: apples never negative,
// the word level inside the dictionary, finite volumes, and a record that reads back as
// itself after a save. The counters then take the game's own changes at their extremes
// (wins, losses, level jumps, item use), which must not overflow.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/kv_store.h"
#include "fuzz_support.h"
#include "progress/player_info.h"

namespace {

constexpr int kDictionaryWords = 1500;

void CheckLivable(const QOR::PlayerInfo& p) {
  FUZZ_CHECK(p._apple >= 0);
  FUZZ_CHECK(p._wordLevel >= 1 && p._wordLevel <= kDictionaryWords);
  FUZZ_CHECK(std::isfinite(p._volume_Bgm) && std::isfinite(p._volume_Sfx));
}

void CheckReadsBackAsItself(const QOR::PlayerInfo& p) {
  const std::string saved = p.ToJsonText();
  QOR::PlayerInfo again;
  FUZZ_CHECK(again.FromJsonText(saved));
  FUZZ_CHECK(again.ToJsonText() == saved);
}

void PlayAtTheExtremes(QOR::PlayerInfo p) {
  p._wordLevelUp(INT32_MAX);
  FUZZ_CHECK(p._wordLevel >= 1 && p._wordLevel <= kDictionaryWords);
  p._wordLevelDown(INT32_MAX);
  FUZZ_CHECK(p._wordLevel == 1);
  p._wordLevelUp(p._wordLevel);
  p._pvpInfo.Win(INT32_MAX);
  p._pvpInfo.Lose(INT32_MAX);
  FUZZ_CHECK(p._pvpInfo._elo >= 0);
  (void)p._pvpInfo._totalCount();
  (void)p._pvpInfo.ToString();
  p.m_Item_Search_Conume(INT32_MIN + 1);
  p.m_Item_InterMingle_Consume(INT32_MIN + 1);
  p.m_Item_Search_Conume(p.m_Item_Search);
  FUZZ_CHECK(p.m_Item_Search == 0);
  p.SetScoreCur(INT32_MAX);
  FUZZ_CHECK(p.ScoreBest() == INT32_MAX);
  p.m_RewardVideo_WatchSuccess();
  FUZZ_CHECK(p.m_RewardVideo_RemainTime() >= 0 && p.m_RewardVideo_RemainTime() <= QOR::PlayerInfo::m_RewardVideo_MinInterval);
  p.m_Stage_Clear(INT32_MAX, INT32_MAX);
  CheckReadsBackAsItself(p);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  QOR::PlayerInfo::DictionarySize = [] { return kDictionaryWords; };
  const auto fixed = QOR::PlayerInfo::Clock::now();
  QOR::PlayerInfo::Now = [fixed] { return fixed; };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The reader alone: text that is not a JSON object changes nothing.
  QOR::PlayerInfo direct;
  const std::string defaults = direct.ToJsonText();
  if (!direct.FromJsonText(text)) FUZZ_CHECK(direct.ToJsonText() == defaults);
  else CheckReadsBackAsItself(direct);

  // The start-up read from a store: the record alone, or (odd sizes) beside an apple count of
  // its own that is negative.
  {
    const bool withAppleKey = size % 2 == 1;
    auto store = std::make_shared<engine::MemoryStore>();
    engine::Prefs::Install(store);
    store->SetString(QOR::PlayerInfo::saveKey, text);
    if (withAppleKey) store->SetInt(QOR::PlayerInfo::appleKey, INT32_MIN);
    QOR::PlayerInfo loaded;
    bool isLoaded = false;
    QOR::LoadPlayerData(loaded, &isLoaded);
    FUZZ_CHECK(isLoaded);
    CheckLivable(loaded);
    CheckReadsBackAsItself(loaded);
    PlayAtTheExtremes(loaded);
    QOR::SavePlayerData(loaded);
    QOR::PlayerInfo next;
    QOR::LoadPlayerData(next, nullptr);
    CheckLivable(next);
  }
  engine::Prefs::Install(std::make_shared<engine::MemoryStore>());
  return 0;
}

/*
 * Ties the board's learner events to the open round's learning record and deals rounds from the
 * learner's own word list. Open maps each dealt word to its history key; the hooks set on the
 * board then pass words and the round clock through that map, and Close commits the record into
 * the history and forgets the round. The link keeps a bare pointer to the StageResult, which
 * therefore has to live until Close. EnterMyWordsMode settles the previous round's learning before
 * it deals, because the deal reads the same history.
 */
#include "game/learning_game_link.h"

#include <algorithm>
#include <numeric>

#include "board/molbane.h"
#include "core/palette.h"
#include "data/shuffle.h"
#include "data/test_word.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/gm.h"
#include "progress/review_schedule.h"
#include "progress/stage_result.h"
#include "progress/word_history.h"
#include "screens/canvas_play.h"
#include "screens/screen_common.h"
#include "screens/screen_format.h"

// ---- the open round ----------------------------------------------------------------------------

void RoundLearningLink::Open(StageResult& round, double now) {
  const TestWord& words = round._testWord;
  std::vector<std::string> keys;
  keys_.clear();
  for (int i = 0; i < words.totalwordCnt(); ++i) {
    const MyDicInfo* word = words._GetMyDicInfo(i);
    if (!word) continue;
    keys.push_back(QOR::HistoryKey(*word, words.IsDeck()));
    // The map takes its own copy of the key, so moving the list away below leaves it intact. If
    // two dealt words share an id, emplace keeps the first key, while the list still holds both.
    keys_.emplace(word->id, keys.back());
  }
  round._learning.Start(std::move(keys), now);
  round_ = &round;
}

// The pointer leads into keys_, so it holds only until the next Open or Close; callers use it at
// once and do not store it. Null means no open round or a word that was not dealt, and the event
// is dropped.
const std::string* RoundLearningLink::KeyOf(const std::string& word) const {
  if (!round_) return nullptr;
  auto it = keys_.find(word);
  return it == keys_.end() ? nullptr : &it->second;
}

void RoundLearningLink::Touched(const std::string& word, double now) {
  if (const std::string* key = KeyOf(word)) round_->_learning.Touched(*key, now);
}

void RoundLearningLink::WrongPair(const std::string& word, const std::string& otherWord, const std::string& otherText,
                                  double now) {
  const std::string* key = KeyOf(word);
  const std::string* otherKey = KeyOf(otherWord);
  // Both words need a key: if either is unknown the whole mistake is dropped, not half recorded.
  if (key && otherKey) round_->_learning.WrongPair(*key, *otherKey, otherText, now);
}

void RoundLearningLink::Removed(const std::string& word, double now) {
  if (const std::string* key = KeyOf(word)) round_->_learning.Removed(*key, now);
}

void RoundLearningLink::Hinted(const std::string& word) {
  if (const std::string* key = KeyOf(word)) round_->_learning.Hinted(*key);
}

// Clearing round_ is what keeps a round from being committed twice: a second call finds nothing
// open and returns false, so the caller can save on true alone. The log line has to come before
// the clearing, as it reads the record through round_.
bool RoundLearningLink::Close(QOR::WordHistory& history, bool timedOut) {
  if (!round_) return false;
  round_->_learning.Commit(history, timedOut);
  engine::Log::Infof("round learning: ", round_->_learning.Keys().size(), " words into the history (",
                     round_->_learning.Confusions().size(), " confusions, ", round_->_learning.LeftOnBoard().size(),
                     " left on the board", timedOut ? " at the time-out" : "", ")");
  round_ = nullptr;
  keys_.clear();
  return true;
}

// ---- the board's hooks --------------------------------------------------------------------------

void ConnectLearningToGame(GM& gm, Molbane& board) {
  // The hooks keep the manager's address and look up learningLink at each event, so one connection
  // serves the rounds that follow. The manager has to outlive them.
  GM* g = &gm;
  // The round's clock: game time, which stands still while a pause window holds the game.
  auto now = [] { return static_cast<double>(engine::Time::time()); };
  BoardServices& s = board.services;
  s.tileTouched = [g, now](const std::string& word) { g->learningLink.Touched(word, now()); };
  s.wrongPair = [g, now](const std::string& word, const std::string& otherWord, const std::string& otherText) {
    g->learningLink.WrongPair(word, otherWord, otherText, now());
  };
  s.pairRemoved = [g, now](const std::string& word) { g->learningLink.Removed(word, now()); };
  s.hintShown = [g](const std::string& word) { g->learningLink.Hinted(word); };
}

// ---- dealing the learner's own words ------------------------------------------------------------

std::vector<MyDicInfo> DealMyWords(const std::vector<MyDicInfo>& words, const QOR::WordHistory& history, bool bySchedule,
                                   int count) {
  std::vector<int32_t> chosen;
  if (bySchedule) {
    chosen = QOR::Review::DrawRoundWords(&history, words, -1, count, true);
  } else {
    std::vector<int32_t> order(words.size());
    std::iota(order.begin(), order.end(), 0);
    Shuffle::Do(order);  // ties in a random order
    std::vector<int> dealt(words.size(), 0);
    // A word without a history record keeps the count 0 and so sorts ahead of words dealt before.
    for (size_t p = 0; p < words.size(); ++p)
      if (const QOR::WordRecord* r = history.Find(QOR::HistoryKey(words[p], true))) dealt[p] = r->dealt;
    // The sort must be stable, or the shuffle's order among equal counts would not be kept. With
    // counts 2, 0, 0 and a shuffled order 2, 0, 1 the result is 2, 1, 0: both new words first, in
    // shuffled order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return dealt[static_cast<size_t>(a)] < dealt[static_cast<size_t>(b)]; });
    WordPick pick(words, -1);
    for (int32_t p : order) {
      // The limit is tested against what the pick holds, not against how many words were offered,
      // so the walk goes on down the list until count is reached or the words run out.
      if (static_cast<int>(pick.Positions().size()) >= count) break;
      pick.Take(p);
    }
    chosen = pick.Positions();
  }
  // The board tells a pair by its number: the position in the list keeps every number apart,
  // whatever the stored list holds.
  std::vector<MyDicInfo> dealtWords;
  for (int32_t p : chosen) {
    // Positions outside the list are skipped, so fewer words than were chosen can come back.
    if (p < 0 || static_cast<size_t>(p) >= words.size()) continue;
    dealtWords.push_back(words[static_cast<size_t>(p)]);
    dealtWords.back().seqNum = p;
  }
  return dealtWords;
}

void ShowMyWordsHeading(const TestWord& words) {
  Canvas_Play* play = Canvas_Play::inst();
  if (!play) return;
  const engine::Color color = QOR::Palette::ReadableRainbow(words.totalwordCnt() - 1);
  if (play->Text_Level_Num) play->Text_Level_Num->text = Screens::Colored(std::to_string(words.totalwordCnt()), color);
  if (play->Text_Level_Word) play->Text_Level_Word->text = Screens::Colored(Screens::Text("Txid_Rounds_MyWords"), color);
  if (play->Text_Level_Mean && play->Text_Level_Mean->gameObject()->activeSelf()) {
    std::string list;
    // Puts a comma before each word but the first.
    for (int i = 0; i < words.totalwordCnt(); ++i) list += (i ? ", " : "") + words._GetWordId(i);
    play->Text_Level_Mean->text = Screens::Colored(list, color);
  }
}

// ---- the game manager's part --------------------------------------------------------------------

void GM::FinishRoundLearning() {
  if (!sr || !learningLink.IsOpen()) return;
  // Won rounds were committed at their success; here a round is left failed or unfinished.
  if (learningLink.Close(playerInfo.m_WordHistory, sr->_state == QOR::E_PlayResult::Fail)) SavePlayerData(playerInfo);
}

void GM::EnterMyWordsMode() {
  FinishRoundLearning();
  std::vector<MyDicInfo> deck =
      DealMyWords(customWords, playerInfo.m_WordHistory, playerInfo.m_Learn_ReviewByHistory);
  // The size is tested before the running routine is stopped or the deck stored, so a refusal in
  // the lobby leaves the lobby routine going.
  if (static_cast<int>(deck.size()) < kMyWordsMinimum) {
    engine::Log::Warningf("my words: ", customWords.size(), " words in the list, ", deck.size(),
                          " of them can share a board; a round needs ", kMyWordsMinimum);
    ShowCenter(GetText("Txid_Rounds_MyWordsTooFew"), 3);
    // A result screen asked for the next round: the list changed under it, so back to the lobby.
    if (flow_ != QOR::GameFlow::Lobby) EnterLobby(true, nullptr, false);
    return;
  }
  if (deck.size() < 9) engine::Log::Infof("my words: ", deck.size(), " words, a board of ", 2 * deck.size(), " tiles");
  myWordsRound_ = true;
  // RoundRoutine gets no deck as an argument, so the flag and nextDeck_ have to be set before it
  // starts.
  nextDeck_ = std::move(deck);
  gmCurrnetCoroutine.Stop();
  gmCurrnetCoroutine = StartCoroutine(RoundRoutine(playerInfo._wordLevel));
}

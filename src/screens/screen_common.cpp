/*
 * Gives the screens one place to reach the game's services, sounds and other windows without
 * testing for each of them. The helpers read Game() or a window's instance at every call, so a
 * service set later is picked up, and a missing one leads to a fallback value or to nothing
 * happening. The doors have two conditions, the screen's header at compile time and its instance
 * at run time, and a Show door that fails either ends in ComingSoon. ScorePulse is the exception
 * that keeps state, held in its own coroutine frame.
 */
#include "screens/screen_common.h"

#include "core/game_services.h"
#include "core/sm.h"
#include "data/sheets.h"
#include "engine/log.h"
#include "engine/world.h"
#include "progress/player_info.h"
#include "progress/stage_result.h"
#include "screens/canvas_message_base.h"
#include "screens/screen_format.h"

// Screens built in other units: each door below uses its screen once that screen's header is
// part of the tree.
#if __has_include("screens/canvas_option.h")
#include "screens/canvas_option.h"
// Defined next to the include so that the functions below test one name; a door starts working
// when its header appears, with no edit to its body.
#define MOLBANE_HAVE_OPTION 1
#endif
#if __has_include("screens/canvas_review.h")
#include "screens/canvas_review.h"
#define MOLBANE_HAVE_REVIEW 1
#endif
#if __has_include("screens/canvas_new_study_word.h")
#include "screens/canvas_new_study_word.h"
#define MOLBANE_HAVE_NEW_STUDY_WORD 1
#endif
#if __has_include("screens/canvas_find_word.h")
#include "screens/canvas_find_word.h"
#define MOLBANE_HAVE_FIND_WORD 1
#endif
#if __has_include("screens/canvas_creadit.h")
#include "screens/canvas_creadit.h"
#define MOLBANE_HAVE_CREADIT 1
#endif
#if __has_include("services/google_play_manager.h")
#include "services/google_play_manager.h"
#define MOLBANE_HAVE_GOOGLE_PLAY 1
#endif

namespace Screens {

using namespace QOR;  // the doors name their screens as the other units spell them

std::string Text(const std::string& id) { return Game().text ? Game().text(id) : id; }

const MyDicInfo* DicRecord(int position) {
  const SheetMyDic* sheet = Game().dictionary;
  // The negative test comes before the cast to an unsigned index. The pointer returned is into the
  // sheet's own array, so it lasts only as long as that array is left unchanged.
  if (!sheet || position < 0 || position >= static_cast<int>(sheet->arr.size())) {
    engine::Log::Warningf("Screens: no dictionary record at position ", position);
    return nullptr;
  }
  return &sheet->arr[static_cast<size_t>(position)];
}

// Being 0 without a dictionary, it makes a caller's range check fail without a separate null test.
int DicCount() { return Game().dictionary ? static_cast<int>(Game().dictionary->arr.size()) : 0; }

void CenterMessage(const std::string& msg, float liveTime) {
  if (Canvas_MessageBase* m = Canvas_MessageBase::inst()) m->CenterMessage(msg, liveTime);
}

void ShareNextWord() {
  const GameServices& game = Game();
  if (!game.player) return;
  // The level is used as a 0-based position, which makes it the next word: level 200 reads
  // position 200, the 201st record.
  const int next = game.player->_wordLevel;
  // This check also guarantees that DicRecord below finds a record, so `r` is not null and no
  // warning is logged.
  if (next < 0 || next >= DicCount()) return;  // the last word level: no word after it
  const MyDicInfo* r = DicRecord(next);
  if (game.share) game.share(FormatText(Text("Txid_ShareWithFriendPointMsg"), {r->id, std::to_string(r->seqNum)}));
}

void ComingSoon() { CenterMessage(Text("Txid_Ui_ComingSoon"), 2); }

void PlayClick() {
  if (SM::inst()) SM::inst()->PlaySfx(SM::inst()->ac_ButtonClick);
}

void SaveRecord() {
  if (Game().save) Game().save();
}

void SetActive(engine::Component* widget, bool on) {
  if (widget) widget->gameObject()->SetActive(on);
}

std::string RoundWord() { return Game().round ? Game().round->_testWord._GetWordId(0) : ""; }

std::string RoundMean() { return Game().round ? Game().round->_testWord._GetWordMean(0, Game().lang) : ""; }

// Both pointers are read again every frame, so the label may be set after the routine starts, and
// what they point to must outlive it. The loop has no end of its own; the routine runs until it is
// stopped from outside.
engine::Routine ScorePulse(bool* requested, engine::Text* const* label) {
  constexpr float kHalf = 0.08f;  // seconds of growth, then as many of shrinking
  constexpr float kScale = 1.45f;
  float t = -1;  // seconds into the pulse; < 0: at rest
  while (true) {
    if (*requested) {
      *requested = false;
      // A request while growing changes nothing. While shrinking, time is mirrored around the
      // peak: at 0.12 s the label is at half its extra size, and t becomes 0.04 s, where it is at
      // half as well, so the size does not jump.
      if (t < 0) t = 0;
      else if (t > kHalf) t = 2 * kHalf - t;  // same size, growing again
    }
    if (t >= 0 && *label) {
      t += engine::Time::deltaTime();
      // `k` rises from 0 to 1 and falls back; at 0.04 s it is 0.5 and the scale 1.225. Past the
      // end it is exactly 0, so the last write restores scale 1 before t goes back to rest.
      const float k = t < kHalf ? t / kHalf : t < 2 * kHalf ? 2 - t / kHalf : 0;
      const float s = 1 + (kScale - 1) * k;
      (*label)->gameObject()->transform.localScale = {s, s, 1};
      if (t >= 2 * kHalf) t = -1;
    }
    // Outside the conditions on purpose of the loop: an idle pass must also give up the frame, or
    // it would spin forever.
    co_await engine::WaitForNextFrame();
  }
}

// Tests the same two conditions as ShowOptions, so true means that the door would open the screen
// and not show the message.
bool OptionsAvailable() {
#ifdef MOLBANE_HAVE_OPTION
  return Canvas_Option::inst() != nullptr;
#else
  return false;
#endif
}

bool IsOptionsShown() {
#ifdef MOLBANE_HAVE_OPTION
  return Canvas_Option::inst() && Canvas_Option::inst()->IsShow();
#else
  return false;
#endif
}

void ShowOptions() {
#ifdef MOLBANE_HAVE_OPTION
  // Returning here is what keeps the message below from appearing over the opened screen; the
  // other doors work the same way.
  if (Canvas_Option::inst()) return Canvas_Option::inst()->Show();
#endif
  ComingSoon();
}

void ShowReview() {
#ifdef MOLBANE_HAVE_REVIEW
  if (Canvas_Review::inst()) return Canvas_Review::inst()->Show();
#endif
  ComingSoon();
}

void ShowFindWord() {
#ifdef MOLBANE_HAVE_FIND_WORD
  if (Canvas_FindWord::inst()) return Canvas_FindWord::inst()->Show();
#endif
  ComingSoon();
}

bool CreditsAvailable() {
#ifdef MOLBANE_HAVE_CREADIT
  return Canvas_Creadit::inst() != nullptr;
#else
  return false;
#endif
}

void ShowCredits() {
#ifdef MOLBANE_HAVE_CREADIT
  if (Canvas_Creadit::inst()) return Canvas_Creadit::inst()->Show();
#endif
  ComingSoon();
}

void ShowLeaderboard() {
#ifdef MOLBANE_HAVE_GOOGLE_PLAY
  // Without play services (the browser build) the player is told rather than left waiting.
  if (GooglePlayManager::inst() && GooglePlayManager::IsAvailable()) return GooglePlayManager::inst()->ShowLeaderBoardUi();
#endif
  ComingSoon();
}

// The casts to void only keep the two parameters from being reported as unused in a build without
// the word screen.
void ShowRoundWords(const TestWord& words, const std::string& title) {
#ifdef MOLBANE_HAVE_NEW_STUDY_WORD
  if (Canvas_NewStudyWord::inst()) return Canvas_NewStudyWord::inst()->Show(words, title);
#else
  (void)words;
  (void)title;
#endif
  ComingSoon();
}

}  // namespace Screens

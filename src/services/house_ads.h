// The on-screen cards of our own advert layer: the banner strip, the interstitial card and the
// reward-video card with its countdown. Each is a prefab under "Ads/" with its own canvas
// above every screen; the card reports to its provider through the callbacks set here.
//
// A full-screen card (interstitial or reward video) suspends the game as a phone's full-screen
// advert does: game time stands still while it is up (the time scale in force before it is
// given back when the last card goes), and the back key is the card's. The card itself runs
// on real time, so its countdown and its close button work while the game stands still.
#pragma once
#include <functional>
#include <string>

#include "core/action.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace QOR {

class HouseAdCard : public engine::Component {
 public:
  enum class Kind { Banner, Interstitial, RewardVideo };

  engine::Text* Text_Title = nullptr;
  engine::Text* Text_Body = nullptr;
  engine::Text* Text_Countdown = nullptr;
  engine::Button* Button_Close = nullptr;

  std::function<void()> onFinished;  // reward video ran to its end
  std::function<void()> onClosed;    // the card went away (after onFinished, or early)

  // Starts the card's routine: the interstitial's close button appears after `closeDelay`
  // seconds; the reward video counts `seconds` down and finishes by itself.
  void Open(Kind kind, float seconds, float closeDelay);
  void Close();  // early for a reward video: no reward
  bool Finished() const { return finished_; }

  // True while any interstitial or reward-video card is up (from Open to Close).
  static bool AnyFullScreenUp();

  // Game time held at 0, the back-key step kept on top of the stack (newest card only).
  void LateUpdate() override;
  void OnDestroy() override;  // a card destroyed without Close still lets go of the game
  static void Describe(engine::TypeInfo<HouseAdCard>& t);

 private:
  engine::Routine Run(Kind kind, float seconds, float closeDelay);
  void Suspend();   // joins the open full-screen cards: game time stops, the back key is ours
  void Resume();    // leaves them; the last one out gives the time scale back
  Action BackKeyStep();
  void OnBackKey();  // interstitial: closes once its close button shows; video: ends it early
  bool closeReady_ = false;  // the back key may close the card
  bool finished_ = false;
  bool closed_ = false;
};

}  // namespace QOR

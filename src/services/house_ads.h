// The on-screen cards of our own advert layer: the banner strip, the interstitial card and the
// reward-video card with its countdown. Each is a prefab under "Ads/" with its own canvas
// above every screen; the card reports to its provider through the callbacks set here.
#pragma once
#include <functional>
#include <string>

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

  static void Describe(engine::TypeInfo<HouseAdCard>& t);

 private:
  engine::Routine Run(Kind kind, float seconds, float closeDelay);
  bool finished_ = false;
  bool closed_ = false;
};

}  // namespace QOR

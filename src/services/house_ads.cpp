#include "services/house_ads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_services.h"
#include "engine/registry.h"
#include "engine/world.h"
#include "ui/qor_esc_control.h"

namespace QOR {

void HouseAdCard::Describe(engine::TypeInfo<HouseAdCard>& t) {
  t.Ref("Text_Title", &HouseAdCard::Text_Title)
      .Ref("Text_Body", &HouseAdCard::Text_Body)
      .Ref("Text_Countdown", &HouseAdCard::Text_Countdown)
      .Ref("Button_Close", &HouseAdCard::Button_Close);
}

namespace {
std::string Text(const char* id) { return Game().text ? Game().text(id) : std::string(id); }
std::string Fill(std::string format, int n) {
  const auto at = format.find("{0}");
  if (at != std::string::npos) format.replace(at, 3, std::to_string(n));
  return format;
}

// The full-screen cards up now, oldest first, and the time scale to give back when the last
// one goes.
struct Suspension {
  std::vector<HouseAdCard*> cards;
  float timeScale = 1;
};
Suspension& Suspended() {
  static Suspension s;
  return s;
}
}  // namespace

bool HouseAdCard::AnyFullScreenUp() { return !Suspended().cards.empty(); }

void HouseAdCard::Suspend() {
  Suspension& s = Suspended();
  if (std::find(s.cards.begin(), s.cards.end(), this) != s.cards.end()) return;
  if (s.cards.empty()) s.timeScale = engine::Time::timeScale();
  s.cards.push_back(this);
  engine::Time::SetTimeScale(0);
  QorEscControl::_Add(BackKeyStep());
}

void HouseAdCard::Resume() {
  Suspension& s = Suspended();
  auto it = std::find(s.cards.begin(), s.cards.end(), this);
  if (it == s.cards.end()) return;
  s.cards.erase(it);
  QorEscControl::_Remove(BackKeyStep());
  if (s.cards.empty()) engine::Time::SetTimeScale(s.timeScale);
}

void HouseAdCard::LateUpdate() {
  Suspension& s = Suspended();
  if (s.cards.empty() || std::find(s.cards.begin(), s.cards.end(), this) == s.cards.end()) return;
  // A window beneath may have given back its own pause meanwhile: what it gave back is what
  // the game returns to after the cards, and until then game time stays still.
  if (engine::Time::timeScale() != 0) {
    s.timeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
  }
  // The newest card is on top of everything, so its step is on top of the back-key stack:
  // pushed again when the stack was emptied or locked at its push, or a window beneath
  // pushed its own step later.
  if (s.cards.back() != this || QorEscControl::_LockState() != E_QorEscControl::Unlock) return;
  const Action step = BackKeyStep();
  if (QorEscControl::_LastPeek() == step) return;
  QorEscControl::_Remove(step);
  QorEscControl::_Add(step);
}

void HouseAdCard::OnDestroy() { Resume(); }

// Bound through a weak reference: an entry left behind on a locked stack calls nothing.
Action HouseAdCard::BackKeyStep() {
  engine::Weak<HouseAdCard> self(this);
  return Action([self] {
    if (self) self->OnBackKey();
  }, this);
}

void HouseAdCard::OnBackKey() {
  if (closed_) return;
  if (!closeReady_) {
    // Swallowed: the key was taken off the stack with the step, so the step goes back on.
    QorEscControl::_Add(BackKeyStep());
    return;
  }
  Close();
}

void HouseAdCard::Open(Kind kind, float seconds, float closeDelay) {
  closeReady_ = kind == Kind::RewardVideo;
  if (Text_Title) Text_Title->text = Text(kind == Kind::Banner ? "Txid_Ui_AdBanner" : "Txid_Ui_AdTitle");
  if (Text_Body) Text_Body->text = Text("Txid_Ui_AdBody");
  if (Button_Close) {
    Button_Close->onClick.AddListener([this] { Close(); });
    Button_Close->gameObject()->SetActive(kind == Kind::RewardVideo);
  }
  if (kind == Kind::Banner) return;
  Suspend();
  StartCoroutine(Run(kind, seconds, closeDelay));
}

engine::Routine HouseAdCard::Run(Kind kind, float seconds, float closeDelay) {
  if (kind == Kind::Interstitial) {
    if (Text_Countdown) Text_Countdown->text.clear();
    co_await engine::WaitForSecondsRealtime(closeDelay);
    closeReady_ = true;
    if (Button_Close) Button_Close->gameObject()->SetActive(true);
    co_return;
  }
  // Reward video: adverts run in real time, whatever the game's time scale.
  const float end = engine::Time::realtimeSinceStartup() + seconds;
  while (true) {
    const float left = end - engine::Time::realtimeSinceStartup();
    if (left <= 0) break;
    if (Text_Countdown) Text_Countdown->text = Fill(Text("Txid_Ui_AdRewardCountdown"), static_cast<int>(std::ceil(left)));
    co_await engine::WaitForNextFrame();
  }
  finished_ = true;
  if (Text_Countdown) Text_Countdown->text = Text("Txid_Ui_AdRewardDone");
  if (onFinished) onFinished();
  co_await engine::WaitForSecondsRealtime(0.4f);
  Close();
}

void HouseAdCard::Close() {
  if (closed_) return;
  closed_ = true;
  // The game runs again before the provider hears of the close, so that whatever it opens
  // next (a notice with its own pause) starts from the game's own time scale.
  Resume();
  if (onClosed) onClosed();
  engine::GameObject::Destroy(gameObject());
}

}  // namespace QOR

#include "services/house_ads.h"

#include <cmath>

#include "core/gm.h"
#include "engine/registry.h"
#include "engine/world.h"

namespace QOR {

void HouseAdCard::Describe(engine::TypeInfo<HouseAdCard>& t) {
  t.Ref("Text_Title", &HouseAdCard::Text_Title)
      .Ref("Text_Body", &HouseAdCard::Text_Body)
      .Ref("Text_Countdown", &HouseAdCard::Text_Countdown)
      .Ref("Button_Close", &HouseAdCard::Button_Close);
}

namespace {
std::string Text(const char* id) { return GM::inst() ? GM::inst()->GetText(id) : std::string(id); }
std::string Fill(std::string format, int n) {
  const auto at = format.find("{0}");
  if (at != std::string::npos) format.replace(at, 3, std::to_string(n));
  return format;
}
}  // namespace

void HouseAdCard::Open(Kind kind, float seconds, float closeDelay) {
  if (Text_Title) Text_Title->text = Text(kind == Kind::Banner ? "Txid_Ui_AdBanner" : "Txid_Ui_AdTitle");
  if (Text_Body) Text_Body->text = Text("Txid_Ui_AdBody");
  if (Button_Close) {
    Button_Close->onClick.AddListener([this] { Close(); });
    Button_Close->gameObject()->SetActive(kind == Kind::RewardVideo);
  }
  if (kind != Kind::Banner) StartCoroutine(Run(kind, seconds, closeDelay));
}

engine::Routine HouseAdCard::Run(Kind kind, float seconds, float closeDelay) {
  if (kind == Kind::Interstitial) {
    if (Text_Countdown) Text_Countdown->text.clear();
    co_await engine::WaitForSecondsRealtime(closeDelay);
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
  if (onClosed) onClosed();
  engine::GameObject::Destroy(gameObject());
}

}  // namespace QOR

/*
 * Shows house adverts as cards built from resources and keeps their outcome as flags.
 * InitGoogleAdmob reads the ids and creates the banner once, hidden; interstitials and reward
 * videos get a new card for each showing. A reward card reports back through two callbacks that
 * change rewardVideoResult, which the caller polls with PlayVideoResult.
 */
#include "services/ads.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "services/house_ads.h"

namespace QOR {
namespace {
constexpr float kRewardVideoSeconds = 5;
constexpr float kInterstitialCloseDelay = 1.5f;

// Instantiates the card at `path`. Null means that no object was made or that it carries no
// HouseAdCard; callers treat both as a failed load.
HouseAdCard* OpenCard(const char* path) {
  engine::GameObject* obj = engine::Resources::Instantiate(engine::Resources::Load(path));
  if (!obj) return nullptr;
  auto* card = obj->GetComponent<HouseAdCard>();
  if (!card) engine::Log::Errorf("ads: ", path, " has no HouseAdCard");
  return card;
}
}  // namespace

GoogleAdsManager::GoogleAdsManager() = default;

GoogleAdsManager::~GoogleAdsManager() {
  for (auto* w : {&banner_, &interstitial_, &rewardVideo_})
    if (*w) engine::GameObject::Destroy(w->get());
}

AdRequest GoogleAdsManager::BuildRequest() {
  AdRequest r;
  r.extras["tag_for_under_age_of_consent"] = "true";
  r.extras["max_ad_content_rating"] = "T";
  const engine::Json& all = engine::Settings::All();
  // Each level is tested before it is read, and entries that are not strings are skipped, so
  // settings without test devices leave the list empty.
  if (all.contains("ads") && all["ads"].contains("testDevices") && all["ads"]["testDevices"].is_array())
    for (const auto& d : all["ads"]["testDevices"])
      if (d.is_string()) r.testDevices.push_back(d.get<std::string>());
  return r;
}

void GoogleAdsManager::InitGoogleAdmob() {
  AppID = engine::Settings::String("ads.appId");
  BannerID = engine::Settings::String("ads.banner");
  InterstitialID = InterstitialVideoID = engine::Settings::String("ads.interstitial");
  RewardedVideoID = engine::Settings::String("ads.rewardVideo");
  NativeAdvancedID = NativeAdvancedIDVideo = "Unuse";
  HouseAdCard* card = OpenCard("Ads/HouseBanner");
  if (card) {
    card->Open(HouseAdCard::Kind::Banner, 0, 0);
    banner_ = card->gameObject();
  }
  bannerAdRequest = BuildRequest();
  // The banner stays hidden until ShowBanner is called.
  HideBanner();
  engine::Log::Info("initBanner");
}

void GoogleAdsManager::ShowBanner() {
  if (banner_) banner_->SetActive(true);
}

void GoogleAdsManager::HideBanner() {
  if (banner_) banner_->SetActive(false);
}

float GoogleAdsManager::GetHeightInPixels() const { return 60 * engine::UiScale() * 1080 / 376; }
float GoogleAdsManager::GetWidthInPixels() const { return 1080 * engine::UiScale(); }

bool GoogleAdsManager::IsShowingFullScreen() const { return HouseAdCard::AnyFullScreenUp(); }

bool GoogleAdsManager::PlayInterStitial() {
  if (interstitial_) return false;  // one is up already
  interstitialAdRequest = BuildRequest();
  HouseAdCard* card = OpenCard("Ads/HouseInterstitial");
  if (!card) {
    OnInterstitialFailedToLoad();
    return false;
  }
  card->Open(HouseAdCard::Kind::Interstitial, 0, kInterstitialCloseDelay);
  interstitial_ = card->gameObject();
  return true;
}

bool GoogleAdsManager::PlayRewardVideo() {
  // Every video starts from nothing reported, so flags of the last one never leak into it.
  rewardVideoResult = NoDefine;
  rewardVideoAdRequest = BuildRequest();
  bIsRewardVideoLoading = true;
  HouseAdCard* card = OpenCard("Ads/HouseRewardVideo");
  bIsRewardVideoLoading = false;
  if (!card) {
    OnRewardVideoFailedToLoad();
    return false;
  }
  // Replaces NoDefine instead of adding to it, so a started video no longer carries that flag.
  rewardVideoResult = Playing;
  // Both callbacks are set before Open, so the card has them from its first moment. A video
  // watched to the end goes from Playing (2) to 32770 with Success, and closing it leaves 32768 +
  // 4 = 32772.
  card->onFinished = [this] { OnUserEarnedReward(); };
  card->onClosed = [this, card] {
    // Fail_MiddleStop (2304) contains the Fail bit (2048), so a test for Fail also matches. A
    // video closed early ends as 2304 + 4 = 2308.
    if (!card->Finished()) rewardVideoResult |= Fail_MiddleStop;
    OnRewardVideoClosed();
  };
  card->Open(HouseAdCard::Kind::RewardVideo, kRewardVideoSeconds, 0);
  rewardVideo_ = card->gameObject();
  return true;
}

void GoogleAdsManager::OnRewardVideoFailedToLoad() {
  // Closed is set although no card was shown, so a caller waiting for the end of the video sees
  // one here too. From NoDefine the result is 1 + 2560 + 4 = 2565.
  rewardVideoResult |= Fail_NotLoaded | Closed;
  bIsRewardVideoLoading = false;
  if (isAdTest) engine::Log::Info("OnAdFailedToLoad");
}

void GoogleAdsManager::OnRewardVideoClosed() {
  rewardVideoResult |= Closed;
  rewardVideoResult &= ~Playing;
  if (isAdTest) engine::Log::Info("OnAdClosed");
}

std::string VelmarAdsManager::GameId_Android() { return engine::Settings::String("ads.velmarGameId"); }
std::string VelmarAdsManager::GameId_Ios() { return engine::Settings::String("ads.velmarGameIdIos"); }

bool VelmarAdsManager::ShowRewardVideo(std::function<void()> success, std::function<void()> fail) {
  engine::Log::Info("ShowRewardVideo");
  successCallback = std::move(success);
  failCallback = std::move(fail);
  // The failure is reported before the function returns, so the caller must be ready for its
  // callback during the call itself.
  if (failCallback) failCallback();
  return false;
}

}  // namespace QOR

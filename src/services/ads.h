// Advert providers. The game manager talks to adverts only through `IADS_QOR`.
// `GoogleAdsManager` is our own house-advert layer: a slim banner at the bottom promoting
// the game, a full-screen interstitial card, and a five-second reward video card that pays
// only when it runs to the end. Ids come from the settings, never from the logic.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"

namespace QOR {

// Flags of the current reward video.
enum E_RewardVideoResult : int32_t {
  NoDefine = 1,
  Playing = 2,
  Closed = 4,
  Fail = 2048,
  Fail_MiddleStop = 2304,
  Fail_NotLoaded = 2560,
  Success = 32768,
};
inline bool HasFlag(int32_t set, int32_t flag) { return (set & flag) == flag; }

enum class E_RewardType { Nothing = 0, SearchCard = 1, InterMingleCard = 2, DestroyCard = 3 };

struct RewardPresent {
  E_RewardType m_RewardType;
  int32_t m_RewardCount;
  RewardPresent(E_RewardType type, int32_t count) : m_RewardType(type), m_RewardCount(count) {}
};

class IADS_QOR {
 public:
  virtual ~IADS_QOR() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool PlayInterStitial() = 0;      // true when an interstitial was shown now
  virtual bool PlayRewardVideo() = 0;       // true when a reward video started
  virtual int32_t PlayVideoResult() = 0;    // flags of the current video (E_RewardVideoResult)
};

// An advert request: the extras travel with it as data.
struct AdRequest {
  std::map<std::string, std::string> extras;
  std::vector<std::string> testDevices;
};

class HouseAdCard;  // the on-screen cards (services/house_ads.h)

class GoogleAdsManager : public IADS_QOR {
 public:
  GoogleAdsManager();
  ~GoogleAdsManager() override;

  std::string AppID, BannerID, InterstitialID, InterstitialVideoID, RewardedVideoID;
  std::string NativeAdvancedID, NativeAdvancedIDVideo;
  AdRequest bannerAdRequest, interstitialAdRequest, rewardVideoAdRequest;
  int32_t rewardVideoResult = NoDefine;
  bool bIsRewardVideoLoading = false, bIsInterstitialLoading = false;
  bool isAdTest = false;  // the game manager's ad-test switch: extra log lines

  void InitGoogleAdmob();
  void ShowBanner() override;
  void HideBanner() override;
  bool PlayInterStitial() override;
  bool PlayRewardVideo() override;
  int32_t PlayVideoResult() override { return rewardVideoResult; }
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  // True while an interstitial or a reward video covers the screen: the game stands still
  // under it (no game time passes) and a round can neither be won nor lost.
  bool IsShowingFullScreen() const;

  // Events of the advert layer (the reward card reports them).
  void OnUserEarnedReward() { rewardVideoResult |= Success; }
  void OnRewardVideoFailedToLoad();
  void OnRewardVideoClosed();
  void OnInterstitialFailedToLoad() { bIsInterstitialLoading = false; }

  static AdRequest BuildRequest();

 private:
  engine::Weak<engine::GameObject> banner_;
  engine::Weak<engine::GameObject> interstitial_;
  engine::Weak<engine::GameObject> rewardVideo_;
};

// A shell for a second video network: it shows nothing and reports failure at once.
class VelmarAdsManager {
 public:
  float lastPlayedTime = 0;
  std::function<void()> successCallback, failCallback;
  std::string selectedMobileGameId;
  static constexpr const char* PlacementId_Vidoe = "video";
  static constexpr const char* PlacementId_RewardedVidoe = "rewardedVideo";
  static constexpr const char* PlacementId_bannerPlacement = "banner";
  static std::string GameId_Android();  // from the settings
  static std::string GameId_Ios();

  void ShowVideo() {}
  bool ShowRewardVideo(std::function<void()> success, std::function<void()> fail);
  void OnUnityAdsReady(const std::string&) {}
  void OnUnityAdsDidError(const std::string&) {}
  void OnUnityAdsDidStart(const std::string&) {}
};

}  // namespace QOR

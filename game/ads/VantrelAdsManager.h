#pragma once

#include <functional>
#include <memory>
#include <string>

#include "adnet/ad_network.h"
#include "core/component.h"
#include "core/ref.h"

namespace game {

// What ShowInterstitialOrVideo runs once it is done, whatever happened.
using delayFunCall = std::function<void()>;

// Class representing the process-wide advertising manager. It lives on an object of the
// start scene and survives every scene load; a later copy removes itself. It starts the two
// ad networks (banners and interstitials on the main one, video on the second) and the
// analytics service when the device is online at start-up, keeps the small top banner and
// the medium rectangle loaded but hidden until a screen asks for them, and shows
// interstitials and videos on request. No advertising failure ever reaches the player.
class VantrelAdsManager : public engine::Behaviour {
  ENGINE_COMPONENT(VantrelAdsManager)

  VantrelAdsManager() = default;
  VantrelAdsManager(const VantrelAdsManager& other);
  ~VantrelAdsManager() override;

  // The live manager; empty until the first one is created.
  static inline engine::Ref<VantrelAdsManager> Instance;
  // Raised once the analytics service has started; false at process start.
  static bool AnalyticsReady;

  std::string appId;
  // Used for both banners.
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string secondNetworkGameId;
  // Serve the networks' test advertisements instead of real ones.
  bool UseTestAds = false;

  bool isInternetAvailable = false;
  bool isAdsInitialized = false;
  // The small banner, and the medium rectangle, have loaded at least once.
  bool bannerOnce = false;
  bool bannerOnce2 = false;

  std::unique_ptr<engine::BannerView> smallBannerView;
  std::unique_ptr<engine::BannerView> largeBannerView;
  // A second small banner that is never created, so what is asked of it does nothing.
  std::unique_ptr<engine::BannerView> smallBannerViewB;
  std::unique_ptr<engine::InterstitialAd> interstitial;

  // Shows a loaded interstitial and requests the next; true only when one was shown.
  bool ShowInterstitial();
  void ShowSmallAdBanner();
  void ShowSecondSmallAdBanner();
  void ShowLargeAdBanner();
  void HideSmallAdBanner();
  void HideLargeAdBanner();
  // An interstitial, or else (when no interstitial is asked for) a video the player allows;
  // `then` runs in every case.
  void ShowInterstitialOrVideo(bool showVideo, bool showInterstitial, delayFunCall then = {});

  // Online by the carrier's data network or a local network; remembered.
  bool IsInternetConnection();
  // True when the networks have been started; otherwise starts them and says false.
  bool CheckInitialization();
  // Starts both networks and makes the first requests; failures are swallowed.
  void InitializeAds();
  // Request a banner only while it has never loaded.
  void RequestingBanner();
  void RequestingMediumBanner();
  void RequestBanner();
  void RequestLargeBanner();
  void RequestInterstitial();
  // Load callbacks of the small banner and of the medium rectangle.
  void HandleAdLoaded();
  void HandleLargeBannerAdLoaded();
  // A first start (no answer to the privacy question saved yet) shows no interstitial before
  // its first hunt: the house network holds them until HuntStarted.
  static void HoldInterstitialsOnFirstStart();
  static void HuntStarted();
  // Starts the analytics service; AnalyticsReady rises when its dependency check is done.
  void InitAnalytics();
  void InitSecondNetwork();

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  // Runs a network call, logging and dropping any failure.
  template <class Call>
  void guarded(const char* what, Call&& call);
  // A copy that found a live manager and is removing itself.
  bool duplicate_ = false;
};

}  // namespace game

/*
 * Runs advertising through one manager that survives scene changes: it starts the networks, loads
 * the banners hidden, and shows or hides them when a screen asks. Work on banners, interstitials
 * and videos goes through guarded, which turns exceptions into log warnings. The load callbacks
 * raise bannerOnce and bannerOnce2, and showing or hiding a banner does nothing to its view until
 * its flag is up. A show request that finds the networks not started starts them and returns, so
 * the caller has to ask again later.
 */
#include "ads/VantrelAdsManager.h"

#include <exception>

#include "adnet/ad_services.h"
#include "adnet/house_ads.h"
#include "analytics/analytics.h"
#include "core/engine.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/statics.h"
#include "prefs/prefs.h"
#include "services/network.h"
#include "state/PrefKeys.h"

namespace game {

bool VantrelAdsManager::AnalyticsReady = false;

namespace {

// Lives in this file so that any use of the flag links the reset in too.
const engine::StaticReset reset{[] {
  VantrelAdsManager::AnalyticsReady = false;
  VantrelAdsManager::Instance = nullptr;
}};

}  // namespace

// Copies the settings only. The ad views are uniquely owned, so a copy starts with none, and its
// state flags take their defaults.
VantrelAdsManager::VantrelAdsManager(const VantrelAdsManager& other)
    : Behaviour(other),
      appId(other.appId),
      bannerUnitId(other.bannerUnitId),
      interstitialUnitId(other.interstitialUnitId),
      secondNetworkGameId(other.secondNetworkGameId),
      UseTestAds(other.UseTestAds) {}

VantrelAdsManager::~VantrelAdsManager() = default;

// A return inside the passed lambda leaves only that lambda, and the calling method carries on
// after the guard. Work done before a throw is not undone. Callbacks that a network runs later are
// outside this protection.
template <class Call>
void VantrelAdsManager::guarded(const char* what, Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    engine::Log::warning("ads: {} failed: {}", what, error.what());
  } catch (...) {
    engine::Log::warning("ads: {} failed", what);
  }
}

void VantrelAdsManager::onCreate() {
  if (Instance && Instance.get() != this) {
    // Makes onStart return early if it still runs on this copy, so the copy requests no ads.
    duplicate_ = true;
    engine::destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Engine::current().keepOnSceneChange(gameObject());
  // Replaces the configured unit ids, which the banner and interstitial requests read later.
  if (UseTestAds) {
    guarded("reading the test unit ids", [this] {
      engine::MainAdNetwork& network = engine::AdServices::main();
      bannerUnitId = network.testBannerUnitId();
      interstitialUnitId = network.testInterstitialUnitId();
    });
  }
}

void VantrelAdsManager::onStart() {
  if (duplicate_) return;
  bannerOnce = false;
  bannerOnce2 = false;
  // After an offline start, the first show request made online starts the networks; that path does
  // not start analytics.
  if (IsInternetConnection()) {
    InitializeAds();
    InitAnalytics();
  } else {
    isAdsInitialized = false;
  }
}

bool VantrelAdsManager::IsInternetConnection() {
  // Reachable through the carrier's data network or a local network.
  isInternetAvailable = engine::Network::isOnline();
  return isInternetAvailable;
}

bool VantrelAdsManager::CheckInitialization() {
  if (isAdsInitialized) return true;
  InitializeAds();
  return false;
}

void VantrelAdsManager::InitializeAds() {
  guarded("starting the networks", [this] {
    InitSecondNetwork();
    engine::AdServices::main().initialize(appId);
    if (!bannerOnce) RequestBanner();
    if (!bannerOnce2) RequestLargeBanner();
    RequestInterstitial();
    // Set last, so a throw from the main network's initialize leaves it false and the next request
    // tries again. The video network and the ad requests have guards of their own, so their
    // failures do not prevent it from being set.
    isAdsInitialized = true;
  });
}

void VantrelAdsManager::InitSecondNetwork() {
  guarded("starting the video network",
          [this] { engine::AdServices::video().initialize(secondNetworkGameId, UseTestAds); });
}

void VantrelAdsManager::HoldInterstitialsOnFirstStart() {
  engine::HouseAds* house = engine::AdServices::house();
  // Only the presence of the key counts: any saved answer, whatever its value, means no hold.
  if (house && !engine::Prefs::hasKey(PrefKeys::PrivacyAccepted)) house->holdInterstitials(true);
}

void VantrelAdsManager::HuntStarted() {
  if (engine::HouseAds* house = engine::AdServices::house()) house->holdInterstitials(false);
}

void VantrelAdsManager::InitAnalytics() {
  // The inner callback captures nothing and touches only static state, so it does not depend on
  // this manager still being alive.
  guarded("starting analytics", [] {
    // Whatever the check finds, collection starts: events are only ever kept locally.
    engine::Analytics::checkDependencies([](bool) {
      engine::Analytics::setCollectionEnabled(true);
      AnalyticsReady = true;
    });
  });
}

void VantrelAdsManager::RequestingBanner() {
  if (!bannerOnce) RequestBanner();
}

void VantrelAdsManager::RequestingMediumBanner() {
  if (!bannerOnce2) RequestLargeBanner();
}

void VantrelAdsManager::RequestBanner() {
  guarded("requesting the banner", [this] {
    // With a view present, this call only destroys it; creating a new one takes another call.
    if (smallBannerView) {
      smallBannerView.reset();
      return;
    }
    smallBannerView = engine::AdServices::main().createBanner(
        bannerUnitId, engine::BannerSize::Banner, engine::AdPosition::Top);
    // The view dies with this manager, so the callback never outlives it.
    smallBannerView->onAdLoaded = [this] { HandleAdLoaded(); };
    smallBannerView->loadAd();
  });
}

void VantrelAdsManager::RequestLargeBanner() {
  guarded("requesting the medium rectangle", [this] {
    if (largeBannerView) {
      largeBannerView.reset();
      return;
    }
    largeBannerView = engine::AdServices::main().createBanner(
        bannerUnitId, engine::BannerSize::MediumRectangle, engine::AdPosition::TopLeft);
    largeBannerView->onAdLoaded = [this] { HandleLargeBannerAdLoaded(); };
    largeBannerView->loadAd();
  });
}

void VantrelAdsManager::RequestInterstitial() {
  guarded("requesting an interstitial", [this] {
    interstitial = engine::AdServices::main().createInterstitial(interstitialUnitId);
    interstitial->loadAd();
  });
}

void VantrelAdsManager::HandleAdLoaded() {
  // Only the first load hides the banner, so a later load cannot hide one that a screen is
  // showing.
  if (bannerOnce) return;
  guarded("hiding the banner", [this] {
    if (smallBannerView) smallBannerView->hide();
  });
  // Outside the guard, so the flag rises even when hiding failed and later show requests still get
  // through.
  bannerOnce = true;
}

void VantrelAdsManager::HandleLargeBannerAdLoaded() {
  if (bannerOnce2) return;
  guarded("hiding the medium rectangle", [this] {
    if (largeBannerView) largeBannerView->hide();
  });
  bannerOnce2 = true;
}

void VantrelAdsManager::ShowSmallAdBanner() {
  if (!IsInternetConnection()) return;
  if (!isAdsInitialized) {
    InitializeAds();
    return;
  }
  if (!bannerOnce) return;
  guarded("showing the banner", [this] {
    if (smallBannerView) smallBannerView->show();
  });
}

// Waits on the first small banner's flag, and like the other show methods it can start the
// networks.
void VantrelAdsManager::ShowSecondSmallAdBanner() {
  if (!IsInternetConnection()) return;
  if (!isAdsInitialized) {
    InitializeAds();
    return;
  }
  if (!bannerOnce) return;
  guarded("showing the second banner", [this] {
    if (smallBannerViewB) smallBannerViewB->show();
  });
}

void VantrelAdsManager::ShowLargeAdBanner() {
  if (!IsInternetConnection()) return;
  if (!isAdsInitialized) {
    InitializeAds();
    return;
  }
  if (!bannerOnce2) return;
  guarded("showing the medium rectangle", [this] {
    if (largeBannerView) largeBannerView->show();
  });
}

bool VantrelAdsManager::ShowInterstitial() {
  if (!IsInternetConnection()) return false;
  if (!isAdsInitialized) {
    InitializeAds();
    return false;
  }
  bool shown = false;
  guarded("showing an interstitial", [this, &shown] {
    if (!interstitial || !interstitial->isLoaded()) return;
    interstitial->show();
    // Reached only if show() did not throw; otherwise the method returns false and requests no
    // replacement.
    shown = true;
  });
  // An interstitial that is still loading is kept rather than replaced by a new request.
  if (shown) RequestInterstitial();
  return shown;
}

// Unlike showing, hiding needs no connection, so a banner can still be put away after the device
// goes offline.
void VantrelAdsManager::HideSmallAdBanner() {
  if (!bannerOnce) return;
  if (!isAdsInitialized) {
    InitializeAds();
    bannerOnce = false;
    return;
  }
  guarded("hiding the banner", [this] {
    if (smallBannerView) smallBannerView->hide();
    if (smallBannerViewB) smallBannerViewB->hide();
  });
}

void VantrelAdsManager::HideLargeAdBanner() {
  if (!bannerOnce2) return;
  if (!isAdsInitialized) {
    InitializeAds();
    bannerOnce2 = false;
    return;
  }
  guarded("hiding the medium rectangle", [this] {
    if (largeBannerView) largeBannerView->hide();
  });
}

void VantrelAdsManager::ShowInterstitialOrVideo(bool showVideo, bool showInterstitial,
                                                delayFunCall then) {
  // The callback runs exactly once whichever way this goes, a failure included.
  guarded("showing an interstitial or a video", [&] {
    // A video is never a fallback for a missing interstitial: with both arguments true and no
    // interstitial loaded, nothing is shown and only the callback runs. With showVideo alone, the
    // video must be ready and the saved TalvoAds value must be 1.
    if (showInterstitial && ShowInterstitial()) return;
    engine::VideoAdNetwork& video = engine::AdServices::video();
    if (!showInterstitial && showVideo && video.isReady() &&
        engine::Prefs::getInt(PrefKeys::TalvoAds) == 1) {
      video.show();
    }
  });
  // Runs as soon as the guarded block ends, without waiting for any signal that the ad was closed.
  // It is outside the guard, so an exception from the callback reaches the caller.
  if (then) then();
}

}  // namespace game

#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The sizes a banner can be requested in.
enum class BannerSize {
  // The standard strip, 320 x 50.
  Banner,
  // The medium rectangle, 300 x 250.
  MediumRectangle,
};

// Where on the screen a banner sits.
enum class AdPosition { Top, TopLeft };

// Class representing one banner placement of an ad network. Its job is to load a banner
// asynchronously (the result arrives as a callback a few frames later) and to show or hide
// it on request. A new view is visible; once loaded it draws until hidden. Every call may
// throw when the network misbehaves: callers swallow the failure.
class BannerView {
 public:
  virtual ~BannerView() = default;
  // Runs on the main thread when a load has succeeded.
  std::function<void()> onAdLoaded;
  // Runs on the main thread when a load has failed, with the reason.
  std::function<void(const std::string& reason)> onAdFailedToLoad;

  // Starts loading a banner; the callbacks report the outcome later.
  virtual void loadAd() = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Loaded and not hidden: the player sees it.
  virtual bool isVisible() const = 0;
};

// Class representing one full-screen interstitial of an ad network: load it, then show it
// once. It stays on screen until the player closes it, even if this handle is dropped.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  // Runs on the main thread when the player has closed the advertisement.
  std::function<void()> onAdClosed;

  virtual void loadAd() = 0;
  virtual bool isLoaded() const = 0;
  // Shows it when loaded; does nothing otherwise.
  virtual void show() = 0;
};

// Class representing the main ad network: banners and interstitials.
class MainAdNetwork {
 public:
  virtual ~MainAdNetwork() = default;
  // Starts the network for this application.
  virtual void initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                                   AdPosition position) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  // The unit ids the network publishes for testing: they serve marked test advertisements.
  virtual std::string testBannerUnitId() const = 0;
  virtual std::string testInterstitialUnitId() const = 0;
};

// Class representing the second ad network, which serves full-screen video.
class VideoAdNetwork {
 public:
  virtual ~VideoAdNetwork() = default;
  // Starts the network for this game; test mode serves marked test advertisements.
  virtual void initialize(const std::string& gameId, bool testMode) = 0;
  // A video has been fetched and can be shown now.
  virtual bool isReady() const = 0;
  // Shows the ready video; does nothing when none is ready.
  virtual void show() = 0;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adnet/ad_network.h"
#include "ui/rect.h"

namespace engine {

class HouseAdOverlay;

// One house advertisement: what it says.
struct HouseCreative {
  std::string title;
  std::string body;
};

// How the house network behaves.
struct HouseAdSettings {
  // Frames between a request and its result.
  int loadFrames = 3;
  // Real seconds before an interstitial's close button appears.
  double closeDelay = 2.0;
  // Real seconds a video plays before it can be closed.
  double videoSeconds = 5.0;
  // Seconds of play (real time with no full-screen advertisement up) before an interstitial
  // is ready, counted from the start and again from each one shown: players accept one
  // now and then, not one at every screen.
  double interstitialSpacing = 120.0;
};

// Class representing the local ad network: it serves the game's own advertisements as
// interface overlays on top of everything (a banner strip at the top, a rectangle at the top
// left, a full-screen interstitial whose close button appears after a moment, a full-screen
// video with a countdown). Requests complete a few frames after they were made and fail
// while the device is offline, as a real network's would; tests can make loads fail.
// It stands behind both network interfaces.
class HouseAds {
 public:
  HouseAds();
  ~HouseAds();
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  MainAdNetwork& main();
  VideoAdNetwork& video();

  HouseAdSettings settings;
  // The advertisements served in turn; a plain one when empty.
  void setCreatives(std::vector<HouseCreative> creatives);
  // The next `count` loads fail.
  void failNextLoads(int count) { failLoads_ += count; }
  // While held, no interstitial is ready however long the spacing has run (a game keeps
  // them away until its player has had a first taste of it).
  void holdInterstitials(bool held) { interstitialsHeld_ = held; }
  bool interstitialsHeld() const { return interstitialsHeld_; }
  // A loaded interstitial may be shown now: not held, and the spacing has run out.
  bool interstitialReady() const;

  // What has happened so far (for tests and the built-in player).
  int requests() const { return requests_; }
  int interstitialsShown() const { return interstitialsShown_; }
  int videosShown() const { return videosShown_; }
  bool mainStarted() const { return mainStarted_; }
  bool videoStarted() const { return videoStarted_; }
  bool testMode() const { return testMode_; }
  // A full-screen advertisement covers the game now.
  bool fullScreenShowing() const;
  // Visible banners of each size.
  int visibleBanners(BannerSize size) const;
  // Where the visible banners cover the screen (pixels, origin bottom left).
  std::vector<Rect> bannerRects() const;

  // Closes the full-screen advertisement as its close button does, when that is showing.
  bool closeFullScreen();

  // Runs once a frame with the frame's real seconds: finishes due requests (calling their
  // callbacks) and moves the full-screen timers and the overlay on.
  void advance(double realSeconds);

  struct Banner;
  struct Interstitial;

 private:
  class Main;
  class Video;
  friend class Main;
  friend class Video;

  struct Pending {
    std::weak_ptr<Banner> banner;
    std::weak_ptr<Interstitial> interstitial;
    bool video = false;
    int framesLeft = 0;
  };
  // Queues a request; false when nothing may be requested now.
  void request(Pending pending);
  void finish(const Pending& pending);
  const HouseCreative& nextCreative();
  void showInterstitial(const std::shared_ptr<Interstitial>& ad);
  void showVideo();
  void refreshOverlay();

  std::unique_ptr<Main> main_;
  std::unique_ptr<Video> video_;
  std::unique_ptr<HouseAdOverlay> overlay_;
  std::vector<HouseCreative> creatives_;
  std::size_t nextCreative_ = 0;
  std::vector<Pending> pending_;
  std::vector<std::weak_ptr<Banner>> banners_;
  // The full-screen advertisement on screen, if any: held here so that it stays up after
  // its handle is dropped.
  std::shared_ptr<Interstitial> shownInterstitial_;
  bool videoShowing_ = false;
  bool videoReady_ = false;
  HouseCreative videoCreative_;
  double fullScreenSeconds_ = 0.0;
  // Seconds of play since the start or since the last interstitial was shown.
  double sinceInterstitial_ = 0.0;
  bool interstitialsHeld_ = false;
  int failLoads_ = 0;
  int requests_ = 0;
  int interstitialsShown_ = 0;
  int videosShown_ = 0;
  bool mainStarted_ = false;
  bool videoStarted_ = false;
  bool testMode_ = false;
};

}  // namespace engine

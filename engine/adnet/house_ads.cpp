/*
 * Acts as two ad networks at once, without a server. Calls on the network interfaces and their
 * handles become queued requests or showings; advance() runs the clocks, completes requests whose
 * frame count has run out and redraws. Results are kept in Banner and Interstitial records owned
 * by the handles, while the queue and the banner list hold weak pointers, so dropping a handle
 * also drops its pending load. refreshOverlay() derives the whole overlay from this state, so code
 * that changes what is visible must change the state first and then refresh.
 */
#include "adnet/house_ads.h"

#include <algorithm>
#include <cmath>

#include "adnet/house_ad_overlay.h"
#include "core/log.h"
#include "services/network.h"

namespace engine {

namespace {

constexpr const char* kTestBannerUnit = "house-test-banner";
constexpr const char* kTestInterstitialUnit = "house-test-interstitial";

const HouseCreative kPlainCreative{"Advertisement", ""};

}  // namespace

// Shared between a view, which owns it, and the network, which lists it weakly. It is drawn only
// with view set, loaded true and hidden false.
struct HouseAds::Banner {
  BannerSize size = BannerSize::Banner;
  bool test = false;
  bool loaded = false;
  bool hidden = false;
  HouseCreative creative;
  // The view's callbacks, reached while the view lives.
  BannerView* view = nullptr;
  // The network, while it lives (a view can outlive it when the engine shuts down).
  HouseAds* owner = nullptr;
};

// Good for one showing: shown is never cleared, so isLoaded() stays false afterwards even if
// another load succeeds. A further showing needs a new handle.
struct HouseAds::Interstitial {
  bool test = false;
  bool loaded = false;
  bool shown = false;
  HouseCreative creative;
  InterstitialAd* handle = nullptr;
  std::function<void()> onClosed;
};

namespace {

class HouseBannerView final : public BannerView {
 public:
  HouseBannerView(std::shared_ptr<HouseAds::Banner> banner,
                  std::function<void(HouseBannerView&)> load)
      : banner_(std::move(banner)), load_(std::move(load)) {
    banner_->view = this;
  }
  // The record is still alive here, so the network's weak pointer can still reach it. Clearing
  // view and setting hidden before the redraw is what makes the overlay skip this banner.
  ~HouseBannerView() override {
    banner_->view = nullptr;
    banner_->hidden = true;
    redraw();
  }
  // load_ goes through the network's Main object, which dies with the network, so owner is tested
  // first.
  void loadAd() override {
    if (banner_->owner) load_(*this);
  }
  void show() override {
    banner_->hidden = false;
    redraw();
  }
  void hide() override {
    banner_->hidden = true;
    redraw();
  }
  bool isVisible() const override { return banner_->loaded && !banner_->hidden; }
  const std::shared_ptr<HouseAds::Banner>& state() const { return banner_; }

 private:
  // Zero seconds makes advance() skip its clocks and its request queue and only refresh the
  // overlay. A positive value here would count an extra frame off every pending load.
  void redraw() {
    if (banner_->owner) banner_->owner->advance(0.0);
  }
  std::shared_ptr<HouseAds::Banner> banner_;
  std::function<void(HouseBannerView&)> load_;
};

class HouseInterstitialAd final : public InterstitialAd {
 public:
  HouseInterstitialAd(std::shared_ptr<HouseAds::Interstitial> ad, const HouseAds& ads,
                      std::function<void()> load, std::function<void()> show)
      : ad_(std::move(ad)), ads_(ads), load_(std::move(load)), show_(std::move(show)) {
    ad_->handle = this;
  }
  ~HouseInterstitialAd() override { ad_->handle = nullptr; }
  void loadAd() override { load_(); }
  // Pacing counts as part of being loaded. With the default spacing of 120, an interstitial that
  // arrives after 5 s of play reports false until 120 s have passed, or longer while interstitials
  // are held.
  bool isLoaded() const override { return ad_->loaded && !ad_->shown && ads_.interstitialReady(); }
  void show() override {
    if (isLoaded()) show_();
  }

 private:
  std::shared_ptr<HouseAds::Interstitial> ad_;
  const HouseAds& ads_;
  std::function<void()> load_;
  std::function<void()> show_;
};

}  // namespace

class HouseAds::Main final : public MainAdNetwork {
 public:
  explicit Main(HouseAds& ads) : ads_(ads) {}
  void initialize(const std::string& appId) override {
    ads_.mainStarted_ = true;
    Log::info("house ads: main network started for {}", appId);
  }
  // The position argument is ignored, since the size alone decides where the banner appears. Only
  // an exact match with the test unit id sets the test mark; other ids are served in the same way.
  std::unique_ptr<BannerView> createBanner(const std::string& unitId, BannerSize size,
                                           AdPosition) override {
    auto banner = std::make_shared<Banner>();
    banner->size = size;
    banner->test = unitId == kTestBannerUnit;
    banner->owner = &ads_;
    ads_.banners_.push_back(banner);
    return std::make_unique<HouseBannerView>(banner, [this](HouseBannerView& view) {
      Pending pending;
      pending.banner = view.state();
      ads_.request(pending);
    });
  }
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override {
    auto ad = std::make_shared<Interstitial>();
    ad->test = unitId == kTestInterstitialUnit;
    // The handle owns both the record and these callbacks, so they need no share of their own, and
    // a queued request does not keep the record alive either.
    std::weak_ptr<Interstitial> weak = ad;
    auto handle = std::make_unique<HouseInterstitialAd>(
        ad, ads_,
        [this, weak] {
          Pending pending;
          pending.interstitial = weak;
          ads_.request(pending);
        },
        [this, weak] {
          if (auto shown = weak.lock()) ads_.showInterstitial(shown);
        });
    return handle;
  }
  std::string testBannerUnitId() const override { return kTestBannerUnit; }
  std::string testInterstitialUnitId() const override { return kTestInterstitialUnit; }

 private:
  HouseAds& ads_;
};

class HouseAds::Video final : public VideoAdNetwork {
 public:
  explicit Video(HouseAds& ads) : ads_(ads) {}
  // Makes the first video request. Later ones come from closeFullScreen() each time a video is
  // closed.
  void initialize(const std::string& gameId, bool testMode) override {
    ads_.videoStarted_ = true;
    ads_.testMode_ = testMode;
    Log::info("house ads: video network started for {}{}", gameId, testMode ? " (test)" : "");
    Pending pending;
    pending.video = true;
    ads_.request(pending);
  }
  // False while an interstitial is up too, so two full-screen advertisements can't overlap. The
  // interstitial hold and spacing don't apply to videos.
  bool isReady() const override { return ads_.videoReady_ && !ads_.fullScreenShowing(); }
  void show() override {
    if (isReady()) ads_.showVideo();
  }

 private:
  HouseAds& ads_;
};

// Main and Video only store the reference, so it does no harm that later members are not yet
// initialized. The overlay's callback ignores the result of closeFullScreen(): a tap that comes
// too early has no effect.
HouseAds::HouseAds()
    : main_(std::make_unique<Main>(*this)),
      video_(std::make_unique<Video>(*this)),
      overlay_(std::make_unique<HouseAdOverlay>([this] { closeFullScreen(); })) {}

HouseAds::~HouseAds() {
  // One line per run, so a run's log tells whether anything was asked of the network.
  Log::info("house ads: {} requests, {} interstitials and {} videos shown", requests_,
            interstitialsShown_, videosShown_);
  // Views that outlive the network lose their owner here, which turns their loads and redraws into
  // no-ops.
  for (const auto& weak : banners_) {
    if (auto banner = weak.lock()) banner->owner = nullptr;
  }
}

MainAdNetwork& HouseAds::main() {
  return *main_;
}

VideoAdNetwork& HouseAds::video() {
  return *video_;
}

// Loaded advertisements hold copies of their creative, so replacing the list doesn't change what
// is already on screen.
void HouseAds::setCreatives(std::vector<HouseCreative> creatives) {
  creatives_ = std::move(creatives);
  nextCreative_ = 0;
}

// Serves the list in rotation: with three creatives, counts 0, 1, 2, 3 pick entries 0, 1, 2, 0.
// The reference may point into creatives_, so callers copy it at once.
const HouseCreative& HouseAds::nextCreative() {
  if (creatives_.empty()) return kPlainCreative;
  const HouseCreative& creative = creatives_[nextCreative_ % creatives_.size()];
  ++nextCreative_;
  return creative;
}

bool HouseAds::fullScreenShowing() const {
  return shownInterstitial_ != nullptr || videoShowing_;
}

bool HouseAds::interstitialReady() const {
  return !interstitialsHeld_ && sinceInterstitial_ >= settings.interstitialSpacing;
}

// Counts every visible banner, although the overlay draws just one per size: two visible strips
// give 2 here.
int HouseAds::visibleBanners(BannerSize size) const {
  int count = 0;
  for (const auto& weak : banners_) {
    auto banner = weak.lock();
    if (banner && banner->view && banner->size == size && banner->loaded && !banner->hidden) {
      ++count;
    }
  }
  return count;
}

std::vector<Rect> HouseAds::bannerRects() const {
  return overlay_->bannerRects();
}

void HouseAds::request(Pending pending) {
  ++requests_;
  // At least one frame, so a result never arrives inside the call that asked for it. With
  // loadFrames at 3, the count goes 2, 1, 0 and the third advancing frame finishes the request.
  pending.framesLeft = std::max(1, settings.loadFrames);
  pending_.push_back(std::move(pending));
}

void HouseAds::finish(const Pending& pending) {
  // Nothing is fetched without a connection; a failure injected by a test is spent first.
  const bool offline = !Network::isOnline();
  const bool failed = offline || failLoads_ > 0;
  // Loads that fail for lack of a connection don't use up an injected failure: after
  // failNextLoads(2), one offline load still leaves two online ones to fail.
  if (!offline && failLoads_ > 0) --failLoads_;
  const std::string reason = offline ? "no connection" : "no fill";
  if (pending.video) {
    videoReady_ = !failed;
    if (!failed) videoCreative_ = nextCreative();
    return;
  }
  if (auto banner = pending.banner.lock()) {
    if (!banner->view) return;
    // loaded and creative are left alone on failure, so a banner that loaded earlier stays up with
    // its old text.
    if (failed) {
      if (banner->view->onAdFailedToLoad) banner->view->onAdFailedToLoad(reason);
      return;
    }
    banner->loaded = true;
    banner->creative = nextCreative();
    // Refreshed before the callback, so a listener that asks for bannerRects() already finds this
    // banner if it isn't hidden.
    refreshOverlay();
    if (banner->view && banner->view->onAdLoaded) banner->view->onAdLoaded();
    return;
  }
  if (auto ad = pending.interstitial.lock()) {
    // No callback reports this failure; the caller can only see that isLoaded() hasn't become
    // true.
    if (failed) return;
    ad->loaded = true;
    ad->creative = nextCreative();
  }
}

void HouseAds::showInterstitial(const std::shared_ptr<Interstitial>& ad) {
  if (fullScreenShowing() || !interstitialReady()) return;
  Log::info("house ads: interstitial shown after {:.0f} s of play", sinceInterstitial_);
  // Reset after the log line that prints it. The clock stands still while a full-screen
  // advertisement is up, so the spacing in effect runs from the closing.
  sinceInterstitial_ = 0.0;
  ad->shown = true;
  // Copied now so that it can still run if the handle is dropped during the showing. A callback
  // set on the handle later is not picked up.
  if (ad->handle) ad->onClosed = ad->handle->onAdClosed;
  shownInterstitial_ = ad;
  fullScreenSeconds_ = 0.0;
  ++interstitialsShown_;
  refreshOverlay();
}

// Expects the caller to have checked isReady(). Clearing videoReady_ uses the video up, and
// sinceInterstitial_ is left as it is, so a video pauses the interstitial spacing without
// restarting it.
void HouseAds::showVideo() {
  videoShowing_ = true;
  videoReady_ = false;
  fullScreenSeconds_ = 0.0;
  ++videosShown_;
  refreshOverlay();
}

bool HouseAds::closeFullScreen() {
  if (shownInterstitial_) {
    if (fullScreenSeconds_ < settings.closeDelay) return false;
    // The state is cleared before the callback runs, so the callback sees no full-screen
    // advertisement. The local pointer keeps the record alive until the call returns.
    const std::shared_ptr<Interstitial> closed = std::move(shownInterstitial_);
    shownInterstitial_.reset();
    refreshOverlay();
    if (closed->onClosed) closed->onClosed();
    return true;
  }
  if (videoShowing_) {
    if (fullScreenSeconds_ < settings.videoSeconds) return false;
    videoShowing_ = false;
    refreshOverlay();
    // The next video is fetched as soon as this one is done.
    Pending pending;
    pending.video = true;
    request(pending);
    return true;
  }
  return false;
}

void HouseAds::advance(double realSeconds) {
  // A frame of zero seconds moves nothing on, not even the frame counts of pending loads.
  if (realSeconds > 0.0) {
    if (fullScreenShowing()) {
      fullScreenSeconds_ += realSeconds;
    } else {
      sinceInterstitial_ += realSeconds;
    }
    // Due requests are copied out and removed before any is finished, because a callback may call
    // request() and grow pending_ during the loop. A request made that way is first counted down
    // in the next frame.
    std::vector<Pending> due;
    for (Pending& pending : pending_) {
      if (--pending.framesLeft <= 0) due.push_back(pending);
    }
    std::erase_if(pending_, [](const Pending& pending) { return pending.framesLeft <= 0; });
    for (const Pending& pending : due) finish(pending);
    std::erase_if(banners_, [](const std::weak_ptr<Banner>& weak) { return weak.expired(); });
  }
  refreshOverlay();
}

void HouseAds::refreshOverlay() {
  // A size with no matching banner yields a default view, which hides its part. The newest banner
  // is the one created last: showing an older one again doesn't move it ahead, and hiding the
  // newest uncovers the one before it.
  auto bannerView = [this](BannerSize size) {
    HouseAdView view;
    // The newest visible banner of this size is the one on screen.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
      auto banner = it->lock();
      if (!banner || !banner->view || banner->size != size || !banner->loaded || banner->hidden) {
        continue;
      }
      view.visible = true;
      view.title = banner->creative.title;
      view.body = banner->creative.body;
      view.note = "Advertisement";
      view.test = banner->test;
      break;
    }
    return view;
  };
  overlay_->setBanner(bannerView(BannerSize::Banner));
  overlay_->setRectangle(bannerView(BannerSize::MediumRectangle));

  HouseAdView full;
  if (shownInterstitial_) {
    full.visible = true;
    full.title = shownInterstitial_->creative.title;
    full.body = shownInterstitial_->creative.body;
    full.test = shownInterstitial_->test;
    // The same test as in closeFullScreen(), so the button appears just when a tap on it would
    // work. Keep the two in step.
    full.closable = fullScreenSeconds_ >= settings.closeDelay;
    full.note = "Advertisement";
  } else if (videoShowing_) {
    full.visible = true;
    full.title = videoCreative_.title;
    full.body = videoCreative_.body;
    full.test = testMode_;
    full.closable = fullScreenSeconds_ >= settings.videoSeconds;
    // Rounded up: 1.2 s into a 5 s video leaves 3.8, shown as 4. The number is used only while
    // time remains, so the countdown ends at 1 and never shows 0.
    const int left = int(std::ceil(settings.videoSeconds - fullScreenSeconds_));
    full.note = full.closable ? "Video ad" : "Video ad - " + std::to_string(left) + " s";
  }
  overlay_->setFullScreen(full);
}

}  // namespace engine

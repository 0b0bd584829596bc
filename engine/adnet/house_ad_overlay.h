#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/ref.h"
#include "ui/rect.h"

namespace engine {

class GameObject;
class Text;

// What one part of the house advertisement overlay shows this frame.
struct HouseAdView {
  bool visible = false;
  std::string title;
  std::string body;
  // A line under the body: a countdown or the advertisement's kind.
  std::string note;
  bool test = false;
  bool closable = false;
};

// Class representing the screen objects of the house advertisements: a canvas above every
// other one, kept across scene loads, holding a banner strip at the top, a rectangle at the
// top left and one full-screen card (interstitial or video) with its close button. It is
// built on first use; the full-screen card catches every touch below it.
class HouseAdOverlay {
 public:
  // `onClose` runs when the player taps the full-screen card's close button.
  explicit HouseAdOverlay(std::function<void()> onClose);

  void setBanner(const HouseAdView& view);
  void setRectangle(const HouseAdView& view);
  void setFullScreen(const HouseAdView& view);
  // The screen rectangles (pixels, origin bottom left) of the banner and the rectangle
  // while they show.
  std::vector<Rect> bannerRects() const;

  // The canvas's name, by which tests and the built-in player find it.
  static constexpr const char* kCanvasName = "HouseAds";
  // The full-screen card's object name, active while it shows.
  static constexpr const char* kFullScreenName = "AdFullScreen";
  // The close button's object name.
  static constexpr const char* kCloseName = "AdClose";

 private:
  struct Part {
    Ref<GameObject> root;
    Ref<Text> title;
    Ref<Text> body;
    Ref<Text> note;
    Ref<GameObject> testMark;
    Ref<GameObject> close;
  };
  void build();
  void apply(Part& part, const HouseAdView& view);

  std::function<void()> onClose_;
  Ref<GameObject> canvas_;
  Part banner_;
  Part rectangle_;
  Part fullScreen_;
};

}  // namespace engine

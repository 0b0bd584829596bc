#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/object.h"
#include "core/system.h"
#include "services/ease.h"
#include "services/tween.h"

namespace engine {

class Engine;
class ScrollRect;

// The tweening service: moves a float from its current value to an end value over a
// duration, through a getter and a setter, with an optional delay, an easing (out-quad by
// default) and a completion action. Each tween has a target object; it lapses, without its
// action, once the target is destroyed, and the target names it for isTweening and kill.
//
// Tweens advance at frame step 5 (with animation), on scaled time unless set to real time.
// Time counts from the frame a tween was made in, as delayed calls do: a tween made during
// frame N shows its start value in frame N and its end value in the first frame at least
// `delay + duration` seconds later, when its action runs. Tweens made by a completion action
// begin moving in the next frame. Several tweens on one target all run; the later made is
// applied last.
class Tweens final : public EngineSystem {
 public:
  explicit Tweens(Engine& engine) : engine_(engine) {}
  ~Tweens() override;

  // The tween service of this engine, added on first use. Add it at start-up: a widget
  // callback (frame step 1) runs while the engine walks its systems, when adding one is not
  // safe.
  static Tweens& of(Engine& engine);
  // The running engine's tween service.
  static Tweens& current();

  // Tweens any float of `target` through `get` and `set` to `end` over `duration` seconds.
  // `get` and `set` are called only while the target exists.
  Tween to(const Object& target, std::function<float()> get, std::function<void(float)> set,
           float end, double duration);
  // Tweens a scroll view's horizontal normalised position to `end` over `duration` seconds.
  Tween horizontalNormalizedPosition(ScrollRect& view, float end, double duration);

  // Whether the target has a running (waiting or moving) tween.
  bool isTweening(const Object& target) const;
  // Stops every tween of the target; with `complete`, each first jumps to its end value and
  // runs its completion action once. Returns how many were stopped.
  int kill(const Object& target, bool complete = false);
  // Number of running tweens.
  std::size_t activeCount() const;

  void animate(double scaledDelta) override;
  void sceneUnloaded() override;

 private:
  friend class Tween;
  struct Entry {
    std::uint64_t id = 0;
    ObjectId target;
    std::function<float()> get;
    std::function<void(float)> set;
    std::function<void()> action;
    float from = 0.0f;
    float end = 0.0f;
    double duration = 0.0;
    double delay = 0.0;
    double made = 0.0;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool started = false;
    bool done = false;
  };
  Entry* find(std::uint64_t id);
  const Entry* find(std::uint64_t id) const;
  double clock(bool realTime) const;
  void finish(Entry& entry, bool runAction);
  void compact();

  Engine& engine_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int walking_ = 0;
};

}  // namespace engine

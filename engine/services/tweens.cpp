#include "services/tweens.h"

#include <algorithm>

#include "core/engine.h"
#include "ui/scroll_rect.h"

namespace engine {

namespace {
constexpr double kTolerance = 1e-9;
}  // namespace

Tweens::~Tweens() = default;

Tweens& Tweens::of(Engine& engine) {
  if (Tweens* existing = engine.system<Tweens>()) return *existing;
  return engine.addSystem<Tweens>(engine);
}

Tweens& Tweens::current() {
  return of(Engine::current());
}

double Tweens::clock(bool realTime) const {
  const TimeState& time = engine_.time();
  return realTime ? time.realTime : time.gameTime;
}

Tween Tweens::to(const Object& target, std::function<float()> get, std::function<void(float)> set,
                 float end, double duration) {
  Entry entry;
  entry.id = nextId_++;
  entry.target = target.id();
  entry.get = std::move(get);
  entry.set = std::move(set);
  entry.end = end;
  entry.duration = duration > 0.0 ? duration : 0.0;
  entry.made = clock(false);
  entries_.push_back(std::move(entry));
  return Tween(this, entries_.back().id);
}

Tween Tweens::horizontalNormalizedPosition(ScrollRect& view, float end, double duration) {
  ScrollRect* target = &view;
  // Called only while the view exists (the target check comes first).
  return to(
      view, [target] { return target->horizontalNormalizedPosition(); },
      [target](float position) { target->setHorizontalNormalizedPosition(position); }, end,
      duration);
}

Tweens::Entry* Tweens::find(std::uint64_t id) {
  for (Entry& entry : entries_) {
    if (entry.id == id) return entry.done ? nullptr : &entry;
  }
  return nullptr;
}

const Tweens::Entry* Tweens::find(std::uint64_t id) const {
  return const_cast<Tweens*>(this)->find(id);
}

bool Tweens::isTweening(const Object& target) const {
  const ObjectId id = target.id();
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return !entry.done && entry.target == id && ObjectTable::lookup(id);
  });
}

std::size_t Tweens::activeCount() const {
  return std::size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
    return !entry.done && ObjectTable::lookup(entry.target);
  }));
}

int Tweens::kill(const Object& target, bool complete) {
  const ObjectId id = target.id();
  // Ids first: a completion action may start new tweens and move the entries.
  std::vector<std::uint64_t> ids;
  for (const Entry& entry : entries_) {
    if (!entry.done && entry.target == id) ids.push_back(entry.id);
  }
  int killed = 0;
  for (std::uint64_t tweenId : ids) {
    if (Entry* entry = find(tweenId)) {
      finish(*entry, complete);
      ++killed;
    }
  }
  compact();
  return killed;
}

void Tweens::finish(Entry& entry, bool runAction) {
  if (entry.done) return;
  // Marked first, so an action that kills its own target's tweens does not run twice.
  entry.done = true;
  const bool alive = ObjectTable::lookup(entry.target) != nullptr;
  if (!runAction || !alive) return;
  // Moved out: running them may add tweens and reallocate the entry list.
  auto set = std::move(entry.set);
  auto action = std::move(entry.action);
  const float end = entry.end;
  const ObjectId target = entry.target;
  if (set) set(end);
  if (action && ObjectTable::lookup(target)) action();
}

void Tweens::animate(double /*scaledDelta*/) {
  ++walking_;
  // Tweens made during the walk (by setters or actions) wait for the next frame.
  for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
    if (entries_[i].done) continue;
    if (!ObjectTable::lookup(entries_[i].target)) {
      entries_[i].done = true;
      continue;
    }
    // Summed frame times drift by a few ulps: 30 frames of 1/60 s may fall just short of
    // 0.5 s, which would push the start a whole frame late.
    const double elapsed = clock(entries_[i].realTime) - entries_[i].made;
    if (elapsed + kTolerance < entries_[i].delay) continue;
    if (!entries_[i].started) {
      entries_[i].started = true;
      // Copied: the getter may add tweens and move the entry list while it runs.
      auto get = entries_[i].get;
      const float from = get ? get() : 0.0f;
      entries_[i].from = from;
    }
    const double moving = std::max(0.0, elapsed - entries_[i].delay);
    if (entries_[i].duration <= 0.0 || moving + kTolerance >= entries_[i].duration) {
      finish(entries_[i], true);
      continue;
    }
    const Entry& entry = entries_[i];
    const float progress = applyEase(entry.ease, float(moving / entry.duration));
    const float value = entry.from + (entry.end - entry.from) * progress;
    // Copied: the setter may add tweens and move the entry list.
    auto set = entry.set;
    if (set) set(value);
  }
  --walking_;
  compact();
}

void Tweens::compact() {
  if (walking_ > 0) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.done; });
}

void Tweens::sceneUnloaded() {
  for (Entry& entry : entries_) {
    if (!ObjectTable::lookup(entry.target)) entry.done = true;
  }
  compact();
}

}  // namespace engine

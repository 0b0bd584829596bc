#include "core/transform_watch.h"

#include <algorithm>

#include "core/transform.h"

namespace engine {

TransformWatch::~TransformWatch() {
  for (Transform* transform : changed_) {
    if (transform) transform->listedAt_ = -1;
  }
  for (Transform* transform : watched_) {
    transform->watch_ = nullptr;
    transform->watchers_ = 0;
  }
}

void TransformWatch::watch(Transform& transform) {
  if (transform.watch_ && transform.watch_ != this) return;
  if (transform.watchers_++ > 0) return;
  // A change reaches the transforms below only from a clean one (a dirty transform's
  // children are dirty already): watching starts from a clean pose.
  (void)transform.localToWorld();
  transform.watch_ = this;
  transform.watchedAt_ = std::int32_t(watched_.size());
  watched_.push_back(&transform);
}

void TransformWatch::unwatch(Transform& transform) {
  if (transform.watch_ != this || --transform.watchers_ > 0) return;
  forget(transform);
}

void TransformWatch::forget(Transform& transform) {
  unlist(transform);
  // Swap-remove keeps the list dense; the moved transform learns its new place.
  const std::size_t at = std::size_t(transform.watchedAt_);
  watched_[at] = watched_.back();
  watched_[at]->watchedAt_ = std::int32_t(at);
  watched_.pop_back();
  transform.watch_ = nullptr;
  transform.watchers_ = 0;
}

void TransformWatch::unlist(Transform& transform) {
  if (transform.watch_ != this || transform.listedAt_ < 0) return;
  changed_[std::size_t(transform.listedAt_)] = nullptr;
  --listed_;
  transform.listedAt_ = -1;
}

void TransformWatch::changed(Transform& transform) {
  transform.listedAt_ = std::int32_t(changed_.size());
  changed_.push_back(&transform);
  ++listed_;
}

void TransformWatch::take(std::vector<Transform*>& into) {
  into.clear();
  into.reserve(listed_);
  for (Transform* transform : changed_) {
    if (!transform) continue;
    transform->listedAt_ = -1;
    into.push_back(transform);
  }
  changed_.clear();
  listed_ = 0;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Transform;

// Class representing a list of watched transforms whose world pose may have changed since
// the list was last taken, so a cache of poses (the physics world's colliders) revisits
// only those instead of asking every transform each step. A transform is listed once
// however often it changes; a change to a parent lists every watched transform below it.
// A transform is watched by at most one list; watch() and unwatch() are counted, so
// several users of the same transform share its place.
class TransformWatch {
 public:
  TransformWatch() = default;
  TransformWatch(const TransformWatch&) = delete;
  TransformWatch& operator=(const TransformWatch&) = delete;
  ~TransformWatch();

  void watch(Transform& transform);
  void unwatch(Transform& transform);

  // Puts the transforms changed since the last take into `into` (replacing what it held),
  // in the order they first changed, and starts the list again. Transforms gone or no
  // longer watched in the meantime are left out.
  void take(std::vector<Transform*>& into);
  // Takes one transform off the list of changed ones, its change already seen to. Its world
  // pose must be up to date (read since the change), so a parent's next change reaches it.
  void unlist(Transform& transform);
  bool empty() const { return listed_ == 0; }

 private:
  friend class Transform;
  void changed(Transform& transform);
  void forget(Transform& transform);

  std::vector<Transform*> changed_;
  std::size_t listed_ = 0;
  std::vector<Transform*> watched_;
};

}  // namespace engine

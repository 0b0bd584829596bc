/*
 * Forwards each handle call to the owning service, looking the tween up by id every time. No entry
 * pointer is kept, because the entry list can move or shrink between calls.
 */
#include "services/tween.h"

#include "services/tweens.h"

namespace engine {

Tween& Tween::setDelay(double seconds) {
  if (auto* entry = owner_ ? owner_->find(id_) : nullptr)
    entry->delay = seconds > 0.0 ? seconds : 0.0;
  return *this;
}

Tween& Tween::setEase(Ease ease) {
  if (auto* entry = owner_ ? owner_->find(id_) : nullptr) entry->ease = ease;
  return *this;
}

Tween& Tween::setRealTime(bool realTime) {
  if (auto* entry = owner_ ? owner_->find(id_) : nullptr) {
    // The two clocks' readings are not comparable, so a tween that has not started is stamped
    // again on the new clock before the flag changes.
    if (entry->realTime != realTime && !entry->started) entry->made = owner_->clock(realTime);
    entry->realTime = realTime;
  }
  return *this;
}

Tween& Tween::onComplete(std::function<void()> action) {
  if (auto* entry = owner_ ? owner_->find(id_) : nullptr) entry->action = std::move(action);
  return *this;
}

bool Tween::isActive() const {
  return owner_ && owner_->find(id_) != nullptr;
}

void Tween::kill(bool complete) {
  if (!owner_) return;
  // The entry is only marked done here; the service erases it later.
  if (auto* entry = owner_->find(id_)) owner_->finish(*entry, complete);
}

}  // namespace engine

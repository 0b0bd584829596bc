/*
 * Forwards to the owning object and to the engine's scheduler, where delayed calls and sequences
 * are filed with this component as owner. All but setEnabled need the component to be attached to
 * an object first.
 */
#include "core/component.h"

#include "core/engine.h"
#include "core/game_object.h"

namespace engine {

Transform* Component::transform() const {
  return gameObject_->transform();
}
const std::string& Component::name() const {
  return gameObject_->name();
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::compareTag(std::string_view tag) const {
  return gameObject_->compareTag(tag);
}

// Before attachment only the flag is stored; afterwards onEnable or onDisable may run inside this
// call.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_) gameObject_->engine().refreshComponent(*this);
}

void Component::invoke(std::string name, double delay, std::function<void()> fn, bool realTime) {
  Engine& engine = gameObject_->engine();
  const TimeState& time = engine.time();
  // The due time is absolute on the chosen clock: at game time 10 a delay of 2 falls due at 12,
  // which takes 4 real seconds at a timeScale of 0.5.
  const double now = realTime ? time.realTime : time.gameTime;
  engine.scheduler().addCall(*this, std::move(name), now + delay, realTime, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
  gameObject_->engine().scheduler().cancelCalls(*this, name);
}

void Component::cancelInvoke() {
  gameObject_->engine().scheduler().cancelCalls(*this);
}

bool Component::isInvoking(std::string_view name) const {
  return gameObject_->engine().scheduler().hasCall(*this, name);
}

void Component::startSequence(Sequence sequence) {
  Engine& engine = gameObject_->engine();
  engine.scheduler().start(*this, std::move(sequence), engine.time());
}

void Component::stopAllSequences() {
  gameObject_->engine().scheduler().stopSequences(*this);
}

}  // namespace engine

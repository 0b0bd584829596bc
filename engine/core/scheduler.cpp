#include "core/scheduler.h"

#include <algorithm>
#include <cmath>

#include "core/component.h"

namespace engine {

namespace {

// True once `now` has reached `until` on a clock that moved by `frameDelta` this frame. Game
// time and real time are sums of frame times in doubles, which land a hair below the exact
// due time (1/60 has no exact double), so a plain comparison ends a wait one frame late.
// The allowance is a millionth of this frame's time, as in the fixed-step accumulator, and
// never less than the rounding of a long sum of times as large as `until`; both stay far
// below one frame, so no wait ends a frame early.
bool reached(double now, double until, double frameDelta) {
  const double allowance = std::max(frameDelta * 1e-6, std::abs(until) * 1e-12);
  return now >= until - allowance;
}

}  // namespace

Scheduler::~Scheduler() {
  for (Running& running : sequences_) {
    if (running.handle) running.handle.destroy();
  }
}

void Scheduler::addCall(Component& owner, std::string name, double due, bool realTime,
                        std::function<void()> fn) {
  calls_.push_back(
      {Ref<Component>(&owner), owner.id(), std::move(name), due, realTime, std::move(fn)});
}

void Scheduler::cancelCalls(const Component& owner, std::string_view name) {
  for (Call& call : calls_) {
    if (call.ownerId == owner.id() && call.name == name) call.cancelled = true;
  }
}

void Scheduler::cancelCalls(const Component& owner) {
  for (Call& call : calls_) {
    if (call.ownerId == owner.id()) call.cancelled = true;
  }
}

bool Scheduler::hasCall(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.ownerId == owner.id() && call.name == name;
  });
}

void Scheduler::start(Component& owner, Sequence sequence, const TimeState& time) {
  Sequence::Handle handle = sequence.release();
  if (!handle) return;
  if (!resume(handle, time)) {
    handle.destroy();
    return;
  }
  sequences_.push_back({Ref<Component>(&owner), owner.id(), handle});
}

void Scheduler::stopSequences(const Component& owner) {
  // Only marked here: the caller may be one of these sequences, still running.
  for (Running& running : sequences_) {
    if (running.ownerId == owner.id()) running.ownerId = {};
  }
}

bool Scheduler::due(const SequenceWait& wait, const TimeState& time) {
  // Every wait lasts into a later frame than the one it began in.
  if (time.frame <= wait.frame) return false;
  switch (wait.kind) {
    case SequenceWait::Kind::ScaledSeconds:
      return reached(time.gameTime, wait.until, time.scaledDelta);
    case SequenceWait::Kind::RealSeconds:
      return reached(time.realTime, wait.until, time.realDelta);
    case SequenceWait::Kind::NextFrame:
    case SequenceWait::Kind::None:
      return true;
  }
  return true;
}

bool Scheduler::resume(Sequence::Handle handle, const TimeState& /*time*/) {
  handle.promise().wait = {};
  handle.resume();
  return !handle.done();
}

void Scheduler::runDue(const TimeState& time) {
  // Calls added while these run wait for the next frame.
  std::vector<std::size_t> dueCalls;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    Call& call = calls_[i];
    if (call.cancelled) continue;
    if (!call.owner) {
      call.cancelled = true;
      continue;
    }
    const bool isDue = call.realTime ? reached(time.realTime, call.due, time.realDelta)
                                     : reached(time.gameTime, call.due, time.scaledDelta);
    if (isDue) dueCalls.push_back(i);
  }
  std::stable_sort(dueCalls.begin(), dueCalls.end(),
                   [&](std::size_t a, std::size_t b) { return calls_[a].due < calls_[b].due; });
  for (std::size_t index : dueCalls) {
    Call& call = calls_[index];
    // A call that ran earlier in this loop may have cancelled this one.
    if (call.cancelled || !call.owner) continue;
    call.cancelled = true;
    std::function<void()> fn = std::move(call.fn);
    fn();
  }

  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Running& running = sequences_[i];
    if (!running.handle || running.ownerId == ObjectId{} || !running.owner) continue;
    if (!due(running.handle.promise().wait, time)) continue;
    Sequence::Handle handle = running.handle;
    if (!resume(handle, time)) {
      handle.destroy();
      sequences_[i].handle = {};
    }
  }
  compact();
}

void Scheduler::dropOwner(const Component& owner) {
  cancelCalls(owner);
  // Called at the end of the frame, never from inside one of the owner's sequences.
  for (Running& running : sequences_) {
    if (running.ownerId == owner.id() && running.handle) {
      running.handle.destroy();
      running.handle = {};
    }
  }
}

void Scheduler::compact() {
  std::erase_if(calls_, [](const Call& call) { return call.cancelled; });
  std::erase_if(sequences_, [](Running& running) {
    const bool finished = !running.handle || running.ownerId == ObjectId{} || !running.owner;
    if (finished && running.handle) running.handle.destroy();
    return finished;
  });
}

}  // namespace engine

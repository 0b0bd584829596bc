#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ref.h"
#include "core/sequence.h"
#include "core/time.h"

namespace engine {

class Component;

// Owns the delayed calls and timed sequences of every component. Each has an owner and a
// clock (scaled or real); both lapse when the owner is destroyed. Due work runs at one
// point of the frame: delayed calls first, then timed sequences.
class Scheduler {
 public:
  ~Scheduler();

  void addCall(Component& owner, std::string name, double due, bool realTime,
               std::function<void()> fn);
  void cancelCalls(const Component& owner, std::string_view name);
  void cancelCalls(const Component& owner);
  bool hasCall(const Component& owner, std::string_view name) const;

  // Runs the sequence up to its first wait; keeps it if it did not finish.
  void start(Component& owner, Sequence sequence, const TimeState& time);
  void stopSequences(const Component& owner);

  // Runs the calls, then the sequences, that are due. Work added meanwhile waits for the
  // next frame.
  void runDue(const TimeState& time);
  // Forgets everything owned by a component being destroyed.
  void dropOwner(const Component& owner);

  std::size_t pendingCalls() const { return calls_.size(); }
  std::size_t runningSequences() const { return sequences_.size(); }

 private:
  struct Call {
    Ref<Component> owner;
    ObjectId ownerId;
    std::string name;
    double due;
    bool realTime;
    std::function<void()> fn;
    bool cancelled = false;
  };
  struct Running {
    Ref<Component> owner;
    ObjectId ownerId;
    Sequence::Handle handle;
  };
  static bool due(const SequenceWait& wait, const TimeState& time);
  // Resumes until the next wait; false when the sequence has finished.
  static bool resume(Sequence::Handle handle, const TimeState& time);
  void compact();

  std::vector<Call> calls_;
  std::vector<Running> sequences_;
};

}  // namespace engine

#pragma once

#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "anim/animator_controller.h"
#include "anim/pose_blender.h"
#include "core/component.h"

namespace engine {

class AnimationSystem;

// What an animator reports about the state a layer is in.
struct AnimatorStateInfo {
  std::string name;             // "" when the layer has no states
  float normalizedTime = 0.0f;  // 1 per pass through the state; keeps counting past 1
  float length = 0.0f;          // seconds
};

// Class representing a state-machine animation player on a model. It runs an animator
// controller: parameters set by name from game code, and on each layer one current state
// whose clip poses the model's named parts, changing state when a transition's conditions
// hold. It advances in the animation step of every frame, on scaled time, while the
// component is enabled; enabling it starts every layer afresh in its default state, with
// the parameters kept. Unknown parameter and state names are reported once per name.
class Animator final : public Component {
  ENGINE_COMPONENT(Animator)
  // Passed as a normalised time to play(): keep the time if the state is already current.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator() = default;
  explicit Animator(AnimatorControllerPtr controller);
  // Copies the controller, parameter values and speed; the copy starts afresh.
  Animator(const Animator& other);
  ~Animator() override;

  // Sets the state machine to run; parameters take its defaults, layers their default
  // states.
  void setController(AnimatorControllerPtr controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters by name. Setting an unknown name, or one of another type, does nothing.
  void setFloat(std::string_view name, float value);
  void setInteger(std::string_view name, int value);
  void setBool(std::string_view name, bool value);
  // Sets a trigger; it stays set until a transition consumes it or resetTrigger clears it.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  float getFloat(std::string_view name) const;
  int getInteger(std::string_view name) const;
  bool getBool(std::string_view name) const;
  // True while the trigger is set and not consumed.
  bool getTrigger(std::string_view name) const;

  // Jumps to a state at once, ending any transition. `layer` -1 searches every layer;
  // `normalizedTime` 0 is the start and 1 the end (kKeepTime: unchanged when the state is
  // already current, 0 otherwise). False for an unknown state.
  bool play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);

  std::size_t layerCount() const { return layers_.size(); }
  // The layer's current state; while a transition runs, the state it leaves.
  AnimatorStateInfo currentState(int layer = 0) const;
  // The state a running transition leads to (name "" when none runs).
  AnimatorStateInfo nextState(int layer = 0) const;
  bool isInTransition(int layer = 0) const;

  // Speed factor on the scaled frame time for the whole animator.
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }

  // Advances by `seconds` of scaled time: transitions first, then the pose. The animation
  // system calls this once per frame.
  void advance(double seconds);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct Playing {
    int state = -1;
    double time = 0.0;  // seconds within the state
  };
  struct LayerRun {
    Playing current;
    Playing next;
    double transitionTime = 0.0;
    float transitionDuration = 0.0f;
    bool transitioning = false;
  };
  // A transition with its names turned into indices once, when the controller is set.
  struct Condition {
    int parameter = -1;  // -1: unknown, never holds
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0.0f;
  };
  struct Transition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<Condition> conditions;
    float exitTime = -1.0f;  // below 0: none
    float duration = 0.0f;
  };

  int findParameter(std::string_view name, ParameterType type) const;
  int findState(int layer, std::string_view name) const;
  float lengthOf(int layer, int state) const;
  float speedOf(int layer, int state) const;
  AnimatorStateInfo infoOf(int layer, const Playing& playing) const;
  bool holds(const Transition& transition, const LayerRun& run, int layer) const;
  void evaluateTransitions(int layer);
  void resolveTransitions();
  void restartLayers();
  void report(std::string_view what, std::string_view name) const;
  void bind();
  void applyPose();
  void sample(int layer, const Playing& playing, float weight);

  AnimatorControllerPtr controller_;
  std::vector<double> values_;  // per parameter; bools and triggers 0 or 1
  std::vector<LayerRun> layers_;
  std::vector<std::vector<Transition>> transitions_;  // per layer, in firing priority
  float speed_ = 1.0f;
  PoseBlender blender_;
  std::vector<std::vector<std::vector<int>>> bindings_;  // [layer][state] -> part per curve
  bool bound_ = false;
  mutable std::set<std::string, std::less<>> reported_;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine

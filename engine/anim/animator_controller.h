#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anim/animation_clip.h"

namespace engine {

// The kinds of animator parameter.
enum class ParameterType { Float, Integer, Bool, Trigger };

// How a transition condition tests its parameter.
enum class ConditionMode {
  Greater,    // number above the threshold
  Less,       // number below the threshold
  Equals,     // number equal to the threshold
  NotEquals,  // number different from the threshold
  IsTrue,     // bool set
  IsFalse,    // bool clear
  Trigger,    // trigger set (and consumed by the transition it fires)
};

// Class representing the state machine an animator runs, as data: its parameters, and
// layers of named states with the transitions between them. Like clips, a controller is
// built once and shared by every animator that runs it.
class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
  };

  struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Trigger;
    float threshold = 0.0f;
  };

  // A move from one state to another. It fires when every condition holds and, when an
  // exit time is given, once the state's normalised time has reached it; a transition with
  // neither fires at normalised time 1.
  struct Transition {
    std::string from;  // "" for "from any state" (never to the state already playing)
    std::string to;
    std::vector<Condition> conditions;
    std::optional<float> exitTime;
    float duration = 0.0f;  // cross-fade in seconds of scaled time
  };

  // A state plays its clip in a loop or holds its end, as the clip's wrap mode says; an
  // empty state has no clip and a nominal length of 1 s.
  struct State {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1.0f;
  };

  struct Layer {
    std::string name;
    std::vector<State> states;
    std::string defaultState;  // "" for the first state
    std::vector<Transition> transitions;
    float weight = 1.0f;  // layers after the first mix over the ones before by this
    // Only for the picture (a flinch): the parts this layer moves get the pose of the layers
    // below back after drawing, so the game's steps never see this layer's pose.
    bool drawnOnly = false;
  };

  void addParameter(std::string name, ParameterType type, float defaultValue = 0.0f);
  // Adds a layer and returns it for filling in.
  Layer& addLayer(std::string name);

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Layer>& layers() const { return layers_; }
  std::vector<Layer>& layers() { return layers_; }
  // Index of a parameter, or -1.
  int parameterIndex(std::string_view name) const;

 private:
  std::vector<Parameter> parameters_;
  std::vector<Layer> layers_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine

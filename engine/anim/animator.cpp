/*
 * Runs a layered state machine whose states play clips, and mixes the result onto a model.
 * setController turns the controller's names into indices and sizes values_, layers_ and
 * transitions_ to match it, so those indices hold only until the next controller. Each advance
 * moves every layer's times, finishes or starts transitions from the parameter values, and then
 * poses the model layer by layer, each over the earlier ones. Setters only store values, so a
 * change takes effect at the next advance. Parameters are shared by all layers.
 */
#include "anim/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/ranges.h>

#include "anim/animation_system.h"
#include "core/engine.h"
#include "core/log.h"

namespace engine {

namespace {

// Seconds an empty state lasts for its normalised time and exit times.
constexpr float kEmptyStateLength = 1.0f;
// Frame times add up with rounding; a time this close to a mark has reached it.
constexpr double kTolerance = 1e-6;

const char* typeWord(ParameterType type) {
  switch (type) {
    case ParameterType::Float:
      return "float parameter";
    case ParameterType::Integer:
      return "integer parameter";
    case ParameterType::Bool:
      return "bool parameter";
    case ParameterType::Trigger:
      return "trigger";
  }
  return "parameter";
}

}  // namespace

Animator::Animator(AnimatorControllerPtr controller) {
  setController(std::move(controller));
}

// setController fills values_ with the defaults, so the other animator's values must be copied
// after it. Layers start in their default states; the other's playback is not taken over.
Animator::Animator(const Animator& other) : Component(other) {
  setController(other.controller_);
  values_ = other.values_;
  speed_ = other.speed_;
}

// The animation system is gone by the time an engine tears down its objects, so leaving it
// happens in onDisable only.
Animator::~Animator() = default;

// Everything indexed by the old controller is dropped first. layers_ must have its new size before
// restartLayers, which assigns by index. A null controller leaves no layers, so advance does
// nothing and parameter calls only report.
void Animator::setController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  values_.clear();
  layers_.clear();
  transitions_.clear();
  bindings_.clear();
  bound_ = false;
  blender_.reset();
  if (!controller_) return;
  for (const auto& parameter : controller_->parameters()) {
    // All types share one list of doubles in parameter order; a bool or trigger default is reduced
    // to 0 or 1, so 0.5 becomes 1.
    values_.push_back(parameter.type == ParameterType::Float ||
                              parameter.type == ParameterType::Integer
                          ? double(parameter.defaultValue)
                          : (parameter.defaultValue != 0.0f ? 1.0 : 0.0));
  }
  layers_.resize(controller_->layers().size());
  resolveTransitions();
  restartLayers();
}

void Animator::resolveTransitions() {
  const auto& layers = controller_->layers();
  transitions_.assign(layers.size(), {});
  for (std::size_t l = 0; l < layers.size(); ++l) {
    std::vector<Transition> anyState;
    std::vector<Transition> fromState;
    for (const auto& authored : layers[l].transitions) {
      Transition transition;
      // -1 means two things here: any state when the authored name is empty, an unknown state
      // otherwise. The check below drops the second kind, which would otherwise act as a
      // transition from any state.
      transition.from = authored.from.empty() ? -1 : findState(int(l), authored.from);
      transition.to = findState(int(l), authored.to);
      if ((!authored.from.empty() && transition.from < 0) || transition.to < 0) {
        report("state", transition.to < 0 ? authored.to : authored.from);
        continue;
      }
      for (const auto& condition : authored.conditions) {
        const int parameter = controller_->parameterIndex(condition.parameter);
        // The condition stays with index -1 so that holds() refuses the transition; leaving the
        // condition out would let it fire more easily.
        if (parameter < 0) report("parameter", condition.parameter);
        transition.conditions.push_back({parameter, condition.mode, condition.threshold});
      }
      if (authored.exitTime) {
        transition.exitTime = *authored.exitTime;
      } else if (authored.conditions.empty()) {
        // Without conditions a transition would fire every frame; it waits for the end.
        transition.exitTime = 1.0f;
      }
      transition.duration = authored.duration;
      (authored.from.empty() ? anyState : fromState).push_back(std::move(transition));
    }
    // Transitions from any state go first.
    transitions_[l] = std::move(anyState);
    // evaluateTransitions takes the first match, so this order is priority; within each group the
    // authored order is kept.
    for (auto& transition : fromState) transitions_[l].push_back(std::move(transition));
  }
}

void Animator::restartLayers() {
  if (!controller_) return;
  const auto& layers = controller_->layers();
  for (std::size_t l = 0; l < layers.size(); ++l) {
    LayerRun run;
    const auto& layer = layers[l];
    if (!layer.states.empty()) {
      const int byName = layer.defaultState.empty() ? -1 : findState(int(l), layer.defaultState);
      if (!layer.defaultState.empty() && byName < 0) report("state", layer.defaultState);
      run.current.state = std::max(byName, 0);
    }
    layers_[l] = run;
  }
}

void Animator::report(std::string_view what, std::string_view name) const {
  std::string key = fmt::format("{}:{}", what, name);
  if (!reported_.insert(std::move(key)).second) return;
  Log::warning("Animator on '{}': no {} named '{}'", gameObject() ? this->name() : "", what, name);
}

// A parameter of another type counts as unknown: setFloat on an integer parameter changes nothing,
// and getFloat on it returns 0.
int Animator::findParameter(std::string_view name, ParameterType type) const {
  const int index = controller_ ? controller_->parameterIndex(name) : -1;
  if (index < 0 || controller_->parameters()[std::size_t(index)].type != type) {
    report(typeWord(type), name);
    return -1;
  }
  return index;
}

int Animator::findState(int layer, std::string_view name) const {
  const auto& states = controller_->layers()[std::size_t(layer)].states;
  for (std::size_t s = 0; s < states.size(); ++s) {
    if (states[s].name == name) return int(s);
  }
  return -1;
}

void Animator::setFloat(std::string_view name, float value) {
  const int index = findParameter(name, ParameterType::Float);
  if (index >= 0) values_[std::size_t(index)] = value;
}

void Animator::setInteger(std::string_view name, int value) {
  const int index = findParameter(name, ParameterType::Integer);
  if (index >= 0) values_[std::size_t(index)] = value;
}

void Animator::setBool(std::string_view name, bool value) {
  const int index = findParameter(name, ParameterType::Bool);
  if (index >= 0) values_[std::size_t(index)] = value ? 1.0 : 0.0;
}

// The trigger stays set across frames until a transition uses it or resetTrigger clears it.
void Animator::setTrigger(std::string_view name) {
  const int index = findParameter(name, ParameterType::Trigger);
  if (index >= 0) values_[std::size_t(index)] = 1.0;
}

void Animator::resetTrigger(std::string_view name) {
  const int index = findParameter(name, ParameterType::Trigger);
  if (index >= 0) values_[std::size_t(index)] = 0.0;
}

float Animator::getFloat(std::string_view name) const {
  const int index = findParameter(name, ParameterType::Float);
  return index >= 0 ? float(values_[std::size_t(index)]) : 0.0f;
}

int Animator::getInteger(std::string_view name) const {
  const int index = findParameter(name, ParameterType::Integer);
  return index >= 0 ? int(values_[std::size_t(index)]) : 0;
}

bool Animator::getBool(std::string_view name) const {
  const int index = findParameter(name, ParameterType::Bool);
  return index >= 0 && values_[std::size_t(index)] != 0.0;
}

bool Animator::getTrigger(std::string_view name) const {
  const int index = findParameter(name, ParameterType::Trigger);
  return index >= 0 && values_[std::size_t(index)] != 0.0;
}

bool Animator::play(std::string_view state, int layer, float normalizedTime) {
  int foundLayer = -1;
  int foundState = -1;
  if (controller_) {
    // A negative layer searches all of them in order and takes the first that has the state. A
    // layer past the end makes an empty range, so the name is reported as unknown.
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? int(layers_.size()) - 1 : std::min(layer, int(layers_.size()) - 1);
    for (int l = first; l <= last && foundState < 0; ++l) {
      foundState = findState(l, state);
      if (foundState >= 0) foundLayer = l;
    }
  }
  if (foundState < 0) {
    report("state", state);
    return false;
  }
  LayerRun& run = layers_[std::size_t(foundLayer)];
  double time = 0.0;
  // kKeepTime is a marker compared exactly. It keeps the time only if the state is already
  // current; otherwise the state starts at 0. Any other value is a fraction of the length: 0.5 of
  // a 2 s clip is 1 s.
  if (normalizedTime == kKeepTime) {
    if (run.current.state == foundState) time = run.current.time;
  } else {
    time = double(normalizedTime) * lengthOf(foundLayer, foundState);
  }
  run.current = {foundState, time};
  run.next = {};
  run.transitioning = false;
  return true;
}

float Animator::lengthOf(int layer, int state) const {
  const auto& clip = controller_->layers()[std::size_t(layer)].states[std::size_t(state)].clip;
  return clip ? clip->length() : kEmptyStateLength;
}

float Animator::speedOf(int layer, int state) const {
  return controller_->layers()[std::size_t(layer)].states[std::size_t(state)].speed;
}

AnimatorStateInfo Animator::infoOf(int layer, const Playing& playing) const {
  AnimatorStateInfo info;
  if (!controller_ || playing.state < 0) return info;
  info.name = controller_->layers()[std::size_t(layer)].states[std::size_t(playing.state)].name;
  info.length = lengthOf(layer, playing.state);
  // Not wrapped: 5 s into a 2 s clip gives 2.5, so whole loops count towards exit times.
  info.normalizedTime = info.length > 0.0f ? float(playing.time / info.length) : 0.0f;
  return info;
}

AnimatorStateInfo Animator::currentState(int layer) const {
  if (layer < 0 || std::size_t(layer) >= layers_.size()) return {};
  return infoOf(layer, layers_[std::size_t(layer)].current);
}

AnimatorStateInfo Animator::nextState(int layer) const {
  if (layer < 0 || std::size_t(layer) >= layers_.size()) return {};
  const LayerRun& run = layers_[std::size_t(layer)];
  return run.transitioning ? infoOf(layer, run.next) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const {
  return layer >= 0 && std::size_t(layer) < layers_.size() &&
         layers_[std::size_t(layer)].transitioning;
}

bool Animator::holds(const Transition& transition, const LayerRun& run, int layer) const {
  if (transition.from >= 0 && transition.from != run.current.state) return false;
  // Without this, a transition from any state with a lasting condition, such as a bool, would
  // restart its own target again and again.
  if (transition.from < 0 && transition.to == run.current.state) return false;
  // A negative exit time means none. With 0.9 and a 2 s clip this passes from 1.8 s on, and stays
  // passed in later loops because the time is not wrapped.
  if (transition.exitTime >= 0.0f &&
      infoOf(layer, run.current).normalizedTime < transition.exitTime - kTolerance) {
    return false;
  }
  for (const Condition& condition : transition.conditions) {
    if (condition.parameter < 0) return false;
    const double value = values_[std::size_t(condition.parameter)];
    const double threshold = condition.threshold;
    bool ok = false;
    switch (condition.mode) {
      case ConditionMode::Greater:
        ok = value > threshold;
        break;
      case ConditionMode::Less:
        ok = value < threshold;
        break;
      case ConditionMode::Equals:
        ok = value == threshold;
        break;
      case ConditionMode::NotEquals:
        ok = value != threshold;
        break;
      case ConditionMode::IsTrue:
      case ConditionMode::Trigger:
        ok = value != 0.0;
        break;
      case ConditionMode::IsFalse:
        ok = value == 0.0;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::evaluateTransitions(int layer) {
  LayerRun& run = layers_[std::size_t(layer)];
  if (run.current.state < 0) return;
  for (const Transition& transition : transitions_[std::size_t(layer)]) {
    if (!holds(transition, run, layer)) continue;
    // Each trigger is used up by the one transition it fires.
    for (const Condition& condition : transition.conditions) {
      // A trigger is cleared only when every condition held. Layers are evaluated in order and
      // share the values, so a trigger used in layer 0 is already 0 for layer 1.
      if (condition.mode == ConditionMode::Trigger) {
        values_[std::size_t(condition.parameter)] = 0.0;
      }
    }
    // A zero duration switches at once, which also keeps applyPose from dividing by it.
    if (transition.duration <= 0.0f) {
      run.current = {transition.to, 0.0};
    } else {
      run.next = {transition.to, 0.0};
      run.transitioning = true;
      run.transitionTime = 0.0;
      run.transitionDuration = transition.duration;
    }
    return;
  }
}

void Animator::advance(double seconds) {
  if (!controller_) return;
  // speed_ scales transitions too, while a state's speed scales only its clip. With a 0.1 s frame,
  // speed_ 2 and a state speed of 0.5, the clip moves 0.1 s and the transition 0.2 s.
  const double step = seconds * speed_;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& run = layers_[l];
    if (run.current.state < 0) continue;
    run.current.time += step * speedOf(int(l), run.current.state);
    if (run.transitioning) {
      run.next.time += step * speedOf(int(l), run.next.state);
      run.transitionTime += step;
      if (run.transitionTime >= run.transitionDuration - kTolerance) {
        // The target keeps the time it gathered while fading in, so its pose does not jump.
        run.current = run.next;
        run.next = {};
        run.transitioning = false;
      }
    }
    // Nothing is evaluated during a transition, so only play() or a restart can cut one short;
    // triggers set meanwhile wait. A layer that has just finished one is evaluated in the same
    // frame.
    if (!run.transitioning) evaluateTransitions(int(l));
  }
  applyPose();
}

void Animator::bind() {
  bound_ = true;
  Transform* root = transform();
  const auto& layers = controller_->layers();
  bindings_.assign(layers.size(), {});
  std::vector<std::string> missing;
  for (std::size_t l = 0; l < layers.size(); ++l) {
    for (const auto& state : layers[l].states) {
      // A state without a clip still gets an empty entry, so state indices also index the
      // bindings.
      bindings_[l].push_back(state.clip ? blender_.bind(*root, *state.clip, &missing)
                                        : std::vector<int>{});
    }
  }
  if (!missing.empty()) {
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    Log::warning("Animator on '{}': its clips move parts the model lacks: {}", name(),
                 fmt::join(missing, ", "));
  }
}

void Animator::sample(int layer, const Playing& playing, float weight) {
  const auto& state = controller_->layers()[std::size_t(layer)].states[std::size_t(playing.state)];
  if (!state.clip) return;
  blender_.add(*state.clip, bindings_[std::size_t(layer)][std::size_t(playing.state)],
               state.clip->wrapTime(playing.time), weight);
}

void Animator::applyPose() {
  if (!transform()) return;
  if (!bound_) bind();
  const auto& layers = controller_->layers();
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const LayerRun& run = layers_[l];
    if (run.current.state < 0) continue;
    blender_.begin();
    if (run.transitioning) {
      // 0.1 s into a 0.25 s transition, progress is 0.4, so the current state weighs 0.6 and the
      // next 0.4.
      const float progress =
          std::clamp(float(run.transitionTime / run.transitionDuration), 0.0f, 1.0f);
      sample(int(l), run.current, 1.0f - progress);
      sample(int(l), run.next, progress);
    } else {
      sample(int(l), run.current, 1.0f);
    }
    // Holding records the parts as the earlier layers left them, so it must come before this layer
    // is applied.
    if (layers[l].drawnOnly && system_) {
      blender_.forEachTouched([this](Transform& part) { system_->holdUntilDrawn(part); });
    }
    // The first layer mixes over the rest pose, later ones over what the earlier wrote.
    blender_.apply(l == 0 ? PoseBlender::Base::Rest : PoseBlender::Base::Current,
                   l == 0 ? 1.0f : layers[l].weight);
  }
}

void Animator::onEnable() {
  system_ = &AnimationSystem::of(gameObject()->engine());
  system_->add(*this);
  // Enabling again starts every layer in its default state, dropping a state chosen by play()
  // while disabled; parameter values are kept.
  restartLayers();
}

void Animator::onDisable() {
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

}  // namespace engine

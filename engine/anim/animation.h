#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "anim/animation_clip.h"
#include "anim/animation_state.h"
#include "anim/pose_blender.h"
#include "core/component.h"

namespace engine {

class AnimationSystem;

// Which other states a play or a cross-fade stops.
enum class PlayMode {
  StopAll,     // every other state stops (or fades out, for a cross-fade)
  KeepOthers,  // the others keep playing and blending
};

// Class representing a clip player on a model: named clips, each with its own playing
// state, mixed by weight onto the named parts of the model during the animation step of
// every frame (on scaled time). One clip can be the default, played with play() and, when
// "play automatically" is set, whenever the component is enabled. A clip can wait in a
// queue until the playing ones have finished. Unknown clip names are reported once per
// name in the log and otherwise ignored.
class Animation final : public Component {
  ENGINE_COMPONENT(Animation)
  // Fade time in seconds of a cross-fade that names none.
  static constexpr float kDefaultFadeSeconds = 0.3f;
  // Fade in and out of a one-shot that names none.
  static constexpr float kDefaultOneShotFadeSeconds = 0.08f;

  Animation() = default;
  // Copies the clips and settings; the copy starts with nothing playing.
  Animation(const Animation& other);
  ~Animation() override;

  // Adds a clip under its own name (or `name`), replacing a clip of that name.
  void addClip(AnimationClipPtr clip);
  void addClip(AnimationClipPtr clip, std::string name);
  bool hasClip(std::string_view name) const;
  std::size_t clipCount() const { return states_.size(); }
  // The state of a clip, or nullptr (with a log line the first time) for an unknown name.
  AnimationState* state(std::string_view name);
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

  // The default clip's name ("" for none); it need not exist yet.
  const std::string& defaultClip() const { return defaultClip_; }
  void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
  // Whether enabling the component plays the default clip.
  bool playAutomatically() const { return playAutomatically_; }
  void setPlayAutomatically(bool play) { playAutomatically_ = play; }
  // Whether the model keeps animating when no camera sees it (read by the renderer's
  // culling; the animation step itself always runs).
  bool animateOffScreen() const { return animateOffScreen_; }
  void setAnimateOffScreen(bool animate) { animateOffScreen_ = animate; }

  // Plays a clip at full weight from its current time (0 after a stop or its end);
  // false for an unknown name. With no name, plays the default clip.
  bool play(PlayMode mode = PlayMode::StopAll);
  bool play(std::string_view name, PlayMode mode = PlayMode::StopAll);
  // Fades a clip in to full weight over `seconds` (from its current time, as play) and
  // fades the others out, stopping each when its weight reaches 0.
  bool crossFade(std::string_view name, float seconds = kDefaultFadeSeconds,
                 PlayMode mode = PlayMode::StopAll);
  // Plays a clip once every playing clip has finished; at once if nothing plays.
  bool playQueued(std::string_view name);
  // Stops and rewinds every clip and empties the queue.
  void stop();
  // Stops and rewinds one clip.
  void stop(std::string_view name);
  // True while the clip plays; with no name, while any clip plays.
  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;
  // Plays a clip once from its start on top of whatever else plays (a flinch over a walk):
  // it fades in over `fadeSeconds`, fades out over its last `fadeSeconds` and then leaves
  // the model to the other clips. Plays, cross-fades and stops of the other clips leave it
  // running; playing it again restarts it. It is only for the picture: the parts it moves
  // get the other clips' pose back after drawing (AnimationSystem::holdUntilDrawn), so
  // colliders on them stay where the other clips put them. False for an unknown name.
  bool playOneShot(std::string_view name, float fadeSeconds = kDefaultOneShotFadeSeconds);
  // The clip playOneShot() is playing ("" for none).
  const std::string& oneShot() const;
  // Names waiting in the queue, oldest first.
  const std::vector<std::string>& queue() const { return queue_; }

  // Finds the parts again (after the model's hierarchy changed).
  void rebind();
  // Advances every playing state by `seconds` of scaled time and poses the model. The
  // animation system calls this once per frame.
  void advance(double seconds);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  AnimationState* find(std::string_view name) const;
  void reportUnknown(std::string_view name);
  void startQueued();
  void applyPose();
  void advanceOneShot(double seconds);
  void applyOneShot(Transform& root);

  std::vector<std::unique_ptr<AnimationState>> states_;
  // The one-shot plays in a state of its own, so the other clips' plays never touch it.
  std::unique_ptr<AnimationState> oneShot_;
  float oneShotFade_ = kDefaultOneShotFadeSeconds;
  std::string defaultClip_;
  bool playAutomatically_ = true;
  bool animateOffScreen_ = false;
  std::vector<std::string> queue_;
  std::set<std::string, std::less<>> reported_;
  PoseBlender blender_;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine

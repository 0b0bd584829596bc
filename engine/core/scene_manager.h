#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// Builds one scene's objects; the only code that knows how that scene is put together.
using SceneBuilder = std::function<void(Engine&)>;

// A scene load in progress: progress rises to 0.9 while loading, and the scene activates
// (progress 1, done) at the end of the first frame in which activation is allowed.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowActivation = true;

 private:
  friend class SceneManager;
  int index_ = -1;
  float progress_ = 0.0f;
  bool done_ = false;
};

// The build list (index to name and builder) and scene changes. Every change happens at
// the end of the frame in which it was asked for.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // Appends a scene to the build list; its index is its position in the list.
  int addScene(std::string name, SceneBuilder builder);
  int sceneCount() const { return int(scenes_.size()); }
  // -1 when there is no such scene.
  int indexOf(std::string_view name) const;
  const std::string& nameOf(int index) const;

  // Replace the active scene at the end of this frame; false (and a log line) if the
  // build list has no such scene.
  bool load(int index);
  bool load(std::string_view name);
  bool reloadActive();
  // Loads in the background; nullptr if there is no such scene.
  std::shared_ptr<AsyncLoad> loadAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadAsync(int index);

  int activeIndex() const { return active_; }
  // Empty before the first scene.
  const std::string& activeName() const;

  // Engine side: advances async loads and performs a requested change.
  void endFrame();
  const SceneBuilder& builderOf(int index) const { return scenes_.at(std::size_t(index)).builder; }

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  void change(int index);

  Engine& engine_;
  std::vector<Entry> scenes_;
  int active_ = -1;
  int requested_ = -1;
  std::vector<std::shared_ptr<AsyncLoad>> loads_;
};

}  // namespace engine

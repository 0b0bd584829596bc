#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/options.h"

namespace engine {
class Engine;
}

namespace app {

class Display;
class KeyMomentWatcher;
class MenuMomentWatcher;
class RunLoop;

// Class representing the game set up for one run: the engine with its save, the game's
// systems and scenes, the display the options ask for (a window, an off-screen picture or
// none) and the run loop in the mode they ask for: a person playing, the built-in player, or
// a preview of levels for pictures. Its job ends at the frame: whoever owns it calls step once
// per frame (a desktop loop, or a browser's animation frames), then finish.
class GameApp {
 public:
  // The save lives in `folder`; `stopped` is asked before every frame and, once it says yes,
  // ends the run at the next frame (the built-in player prints what it played first).
  GameApp(std::filesystem::path folder, Options options, std::function<bool()> stopped);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Runs one frame; false once the run is over.
  bool step();
  // Whether the frames should keep to real time: a person plays in a window.
  bool realTime() const;
  // Once the run is over: finishes its pictures and returns the exit status.
  int finish();
  // Frames run so far.
  std::uint64_t frames() const;

 private:
  Options options_;
  std::unique_ptr<engine::Engine> engine_;
  // Made after the engine, so it goes first and takes its GPU objects with it.
  std::unique_ptr<Display> display_;
  KeyMomentWatcher* watcher_ = nullptr;
  MenuMomentWatcher* menuWatcher_ = nullptr;
  std::unique_ptr<RunLoop> loop_;
};

// Runs the game with these options until it quits, is interrupted (SIGINT, SIGTERM) or
// has run the asked number of frames; returns the process exit status.
int runGame(const Options& options);

}  // namespace app

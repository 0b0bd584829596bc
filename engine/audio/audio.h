#pragma once

namespace engine {

// Class representing the global audio pause, the switch the whole game's sound hangs on.
// While paused no voice sounds or advances, and sounds asked for meanwhile (play,
// playOneShot, playClipAtPoint) wait and start from their beginning on resume, unless
// their source stops or goes away first. Process-wide; starts unpaused.
class Audio {
 public:
  static void setPaused(bool paused);
  static bool paused();
};

}  // namespace engine

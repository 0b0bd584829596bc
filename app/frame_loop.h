#pragma once

#include <functional>

namespace app {

// The length of a frame of the game's clock.
inline constexpr double kFrameSeconds = 1.0 / 60.0;

// How the frames of a run follow each other: paced to real time (a player watching, 60 a
// second), or one after another as fast as they come (the built-in player, a headless run).
enum class FramePace { RealTime, Fast };

// Runs `frame` once a frame until it returns false, then `finished` once. On the desktop this is
// a loop that returns when done. In a browser the page calls back once per animation frame (a
// fast run fits as many frames as it can into each), so this returns never: the caller's locals
// stay alive for the frames, and what must happen after the last frame goes into `finished`.
void runEachFrame(FramePace pace, std::function<bool()> frame, std::function<void()> finished);

}  // namespace app

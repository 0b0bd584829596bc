#pragma once

namespace engine {

// An engine module with work at fixed points of the frame (physics, animation, audio,
// interface, rendering). The Engine calls every added system, in the order they were
// added, at each point.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Frame step 1: read devices, deliver input events and widget callbacks.
  virtual void processInput() {}
  // Frame step 2, once per fixed step after every component's fixed step: simulate
  // `step` seconds, then deliver trigger events.
  virtual void physicsStep(double /*step*/) {}
  // Frame step 5: advance animation by the scaled frame time.
  virtual void animate(double /*scaledDelta*/) {}
  // Frame step 7, after the components' overlay pass.
  virtual void render() {}
  // Frame step 8, after destructions and any scene change.
  virtual void endFrame() {}
  // The scene's objects are gone; drop whatever belonged to them.
  virtual void sceneUnloaded() {}
  // A scene was just built and its objects created.
  virtual void sceneLoaded() {}
};

}  // namespace engine

#pragma once

#include <string>
#include <vector>

#include "core/engine.h"
#include "core/time.h"

namespace engine::testing {

// A behaviour that writes every lifecycle call it receives, with the frame number, into a
// shared journal, so tests can assert the exact order.
class Recorder : public Behaviour {
  ENGINE_COMPONENT(Recorder)
  std::string label = "r";
  std::vector<std::string>* journal = nullptr;
  int fixedSteps = 0;
  std::vector<float> fixedDeltas;
  Ref<GameObject> spawnOnUpdate;  // copied once, in this behaviour's first update

 protected:
  void note(const char* what) {
    if (journal) journal->push_back(label + "." + what + "@" + std::to_string(Time::frameCount()));
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void onStart() override { note("start"); }
  void update() override {
    note("update");
    if (spawnOnUpdate) {
      Engine::current().instantiate(*spawnOnUpdate);
      spawnOnUpdate = nullptr;
    }
  }
  void fixedUpdate() override {
    ++fixedSteps;
    fixedDeltas.push_back(Time::deltaTime());
  }
  void lateUpdate() override { note("late"); }
};

}  // namespace engine::testing

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/system.h"

namespace engine {

class Engine;

// The analytics event service. Events are kept locally: in memory for the run and, once a
// log file is set, appended to it one name per line. Nothing is recorded until collection
// is enabled. Reached through static functions that speak for the running Engine.
class Analytics final : public EngineSystem {
 public:
  // The service of this engine, added on first use.
  static Analytics& of(Engine& engine);

  // Records an event by name; dropped while collection is off.
  static void logEvent(std::string_view name);
  static void setCollectionEnabled(bool enabled);
  static bool collectionEnabled();
  // Checks the service's dependencies; `done` runs at the end of the next frame with the
  // result (the local service always has what it needs).
  static void checkDependencies(std::function<void(bool available)> done);
  // Every event recorded in this run, oldest first.
  static const std::vector<std::string>& events();
  // Appends later events to this file too; false (and a log line) if it can't be opened.
  static bool setLogFile(const std::string& path);

  void endFrame() override;

 private:
  bool enabled_ = false;
  std::vector<std::string> events_;
  std::vector<std::function<void(bool)>> pendingChecks_;
  std::string logPath_;
};

}  // namespace engine

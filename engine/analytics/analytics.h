#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/system.h"

namespace engine {

class Engine;
class AnalyticsLog;

// The analytics event service. Events are kept locally: in memory for the run and, once a
// log file is set, appended to it as one JSON line each ({"time", "session", "event"}) by a
// writer that never holds up a frame. Nothing is recorded until collection is enabled.
// Reached through static functions that speak for the running Engine.
class Analytics final : public EngineSystem {
 public:
  Analytics();
  ~Analytics() override;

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
  // Appends later events to this file too (created on the first event), rotating it when
  // it passes `maxBytes`.
  static void setLogFile(const std::string& path, std::uintmax_t maxBytes = 1024 * 1024);
  // Waits until every event so far is on disk.
  static void flushLog();
  // This run's session id, written with every event.
  static const std::string& sessionId();
  static void setSessionId(std::string id);

  // The line written for one event: {"time":"<UTC ISO 8601>","session":"...","event":"..."}.
  static std::string jsonLine(std::string_view time, std::string_view session,
                              std::string_view event);

  void endFrame() override;

 private:
  bool enabled_ = false;
  std::vector<std::string> events_;
  std::vector<std::function<void(bool)>> pendingChecks_;
  std::string session_;
  std::unique_ptr<AnalyticsLog> log_;
};

}  // namespace engine

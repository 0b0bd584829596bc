/*
 * Records named events for the running engine. The static functions look up the engine's one
 * Analytics system, adding it if needed, and work on its state. logEvent() keeps the name in
 * memory and, once a log is set, passes a JSON line to AnalyticsLog, which writes it on its own
 * thread. endFrame() passes that writer's problems to the game's log and answers the dependency
 * checks queued since the last frame.
 */
#include "analytics/analytics.h"

#include <chrono>
#include <ctime>
#include <random>

#include <fmt/format.h>

#include "analytics/detail/analytics_log.h"
#include "core/engine.h"
#include "core/log.h"

namespace engine {

namespace {

Analytics& service() {
  return Analytics::of(Engine::current());
}

// A fresh id per run, from the system's entropy (the game's seeded generator stays untouched,
// so a seeded run plays the same with or without analytics).
std::string newSessionId() {
  std::random_device device;
  // Two draws of eight hex digits each; the zero padding keeps the id at 16 characters.
  return fmt::format("{:08x}{:08x}", device(), device());
}

std::string utcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // strftime has no field for milliseconds, so they are taken from the same instant and padded: 7
  // ms becomes .007.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{}.{:03d}Z", stamp, int(millis));
}

void appendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", int(c));
        } else {
          out += c;
        }
    }
  }
}

}  // namespace

Analytics::Analytics() : session_(newSessionId()) {}

Analytics::~Analytics() = default;

Analytics& Analytics::of(Engine& engine) {
  if (auto* existing = engine.system<Analytics>()) return *existing;
  return engine.addSystem<Analytics>();
}

std::string Analytics::jsonLine(std::string_view time, std::string_view session,
                                std::string_view event) {
  std::string line = "{\"time\":\"";
  appendEscaped(line, time);
  line += "\",\"session\":\"";
  appendEscaped(line, session);
  line += "\",\"event\":\"";
  appendEscaped(line, event);
  line += "\"}";
  return line;
}

void Analytics::logEvent(std::string_view name) {
  Analytics& self = service();
  if (!self.enabled_) return;
  self.events_.emplace_back(name);
  // Events recorded before a log was set stay in memory only; they are not written later.
  if (self.log_) self.log_->append(jsonLine(utcNow(), self.session_, name));
}

void Analytics::setCollectionEnabled(bool enabled) {
  service().enabled_ = enabled;
}

bool Analytics::collectionEnabled() {
  return service().enabled_;
}

void Analytics::checkDependencies(std::function<void(bool available)> done) {
  service().pendingChecks_.push_back(std::move(done));
}

const std::vector<std::string>& Analytics::events() {
  return service().events_;
}

void Analytics::setLogFile(const std::string& path, std::uintmax_t maxBytes) {
  Analytics& self = service();
  // Destroying the old log first writes out its queue and joins its thread, so setting the same
  // path again never leaves two writers on one file.
  self.log_.reset();
  self.log_ = std::make_unique<AnalyticsLog>(path, maxBytes);
}

void Analytics::flushLog() {
  Analytics& self = service();
  if (self.log_) self.log_->flush();
}

const std::string& Analytics::sessionId() {
  return service().session_;
}

void Analytics::setSessionId(std::string id) {
  // Lines already handed to the log keep the old id, since it is written into them by logEvent().
  service().session_ = std::move(id);
}

void Analytics::endFrame() {
  if (log_) {
    for (const std::string& problem : log_->takeProblems()) Log::warning("{}", problem);
  }
  // Callbacks may queue further checks; those complete a frame later.
  std::vector<std::function<void(bool)>> due = std::move(pendingChecks_);
  // Emptied before the callbacks run, so only checks they add themselves are left for the next
  // frame.
  pendingChecks_.clear();
  for (auto& done : due) done(true);
}

}  // namespace engine

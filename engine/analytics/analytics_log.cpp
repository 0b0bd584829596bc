#include "analytics/detail/analytics_log.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fmt/format.h>

#include "core/append_file.h"

namespace engine {

AnalyticsLog::AnalyticsLog(std::string path, std::uintmax_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes), writer_([this] { run(); }) {}

AnalyticsLog::~AnalyticsLog() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  writer_.join();
  closeFile();
}

void AnalyticsLog::append(std::string line) {
  bool idle = false;
  {
    std::lock_guard lock(mutex_);
    // A busy writer looks at the queue again before it sleeps, so only an idle one needs
    // waking; that keeps the frame's share to a lock and a push.
    idle = queue_.empty() && !writing_;
    queue_.push_back(std::move(line));
  }
  if (idle) wake_.notify_one();
}

void AnalyticsLog::flush() {
  std::unique_lock lock(mutex_);
  drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void AnalyticsLog::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty() && stopping_) break;
    std::deque<std::string> batch;
    batch.swap(queue_);
    writing_ = true;
    lock.unlock();
    for (const std::string& line : batch) write(line);
    lock.lock();
    writing_ = false;
    drained_.notify_all();
  }
}

void AnalyticsLog::report(std::string problem) {
  std::lock_guard lock(mutex_);
  if (problems_.size() < kMaxProblems) problems_.push_back(std::move(problem));
}

std::vector<std::string> AnalyticsLog::takeProblems() {
  std::lock_guard lock(mutex_);
  return std::exchange(problems_, {});
}

bool AnalyticsLog::openFile() {
  if (file_) return true;
  if (failed_) return false;
  // Like the save and the game log: owner-only, never through a planted link, only a plain
  // file, not inherited by the browser the game may start.
  std::string problem;
  file_ = openPrivateAppend(path_, problem);
  if (!file_) {
    // Reported once; later events are dropped rather than retried every frame.
    failed_ = true;
    report(fmt::format("can't open the analytics log {} ({}); events are not kept on disk", path_,
                       problem));
    return false;
  }
  struct stat info {};
  size_ = ::fstat(::fileno(file_), &info) == 0 ? std::uintmax_t(info.st_size) : 0;
  return true;
}

void AnalyticsLog::closeFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void AnalyticsLog::write(const std::string& text) {
  if (!openFile()) return;
  const std::string line = text + "\n";
  if (size_ > 0 && size_ + line.size() > maxBytes_) {
    closeFile();
    if (std::rename(path_.c_str(), rotatedPath(path_).c_str()) != 0) {
      report(fmt::format("can't rotate the analytics log {} ({})", path_, std::strerror(errno)));
    }
    if (!openFile()) return;
  }
  // One line, flushed at once: a crash loses at most the line being written.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
    report(fmt::format("analytics log {}: write failed ({})", path_, std::strerror(errno)));
    return;
  }
  size_ += line.size();
}

}  // namespace engine

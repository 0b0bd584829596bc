#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Class representing the analytics event log on disk: one JSON object per line, appended by
// a writer thread so that a frame only ever hands a line over. The file is created
// owner-only and never through a link; when the next line would take it past the size
// limit, it becomes the one old file (the name with ".1" added, replacing any older one)
// and a fresh file is started, so the log cannot fill the device.
class AnalyticsLog {
 public:
  // Writes to `path`; nothing is opened until the first line arrives.
  explicit AnalyticsLog(std::string path, std::uintmax_t maxBytes = kDefaultMaxBytes);
  // Writes what is still queued, then stops the writer.
  ~AnalyticsLog();
  AnalyticsLog(const AnalyticsLog&) = delete;
  AnalyticsLog& operator=(const AnalyticsLog&) = delete;

  static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

  // Queues one line (without its line break).
  void append(std::string line);
  // Waits until every queued line is written (tests, shutdown).
  void flush();
  const std::string& path() const { return path_; }
  // What went wrong in the writer since the last call, for the main thread to log (the
  // engine log is the main thread's).
  std::vector<std::string> takeProblems();
  // The old file's name for a log at `path`.
  static std::string rotatedPath(const std::string& path) { return path + ".1"; }

 private:
  void run();
  void write(const std::string& line);
  bool openFile();
  void closeFile();
  void report(std::string problem);
  static constexpr std::size_t kMaxProblems = 8;

  std::string path_;
  std::uintmax_t maxBytes_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  bool failed_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable drained_;
  std::deque<std::string> queue_;
  std::vector<std::string> problems_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace engine

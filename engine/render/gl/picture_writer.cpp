/*
 * Compresses and writes pictures as PNG files on worker threads fed from a queue. One mutex guards
 * the queue, the busy count, the stop flag and the failures, and one condition variable announces
 * their changes to workers and waiting callers alike.
 */
#include "render/gl/picture_writer.h"

#include <algorithm>
#include <utility>

#include "render/png_encoder.h"

namespace engine {

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width,
              int height) {
  return writeFramePng(path, rgb, width, height, 3);
}

PictureWriter::PictureWriter(int threads) {
  for (int i = 0; i < std::max(threads, 1); ++i) workers_.emplace_back([this] { work(); });
}

PictureWriter::~PictureWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool PictureWriter::hasRoom() const {
  // With a limit of 1, a single picture, queued or being written, makes this 1 < 1, so the next
  // caller waits.
  return waiting_.size() + std::size_t(busy_) < kMostInFlight;
}

void PictureWriter::waitForRoom() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return hasRoom(); });
}

void PictureWriter::write(std::string path, std::vector<std::uint8_t> rgb, int width, int height) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return hasRoom(); });
  waiting_.push_back({std::move(path), std::move(rgb), width, height});
  lock.unlock();
  // Workers and callers wait on the same variable for different conditions; waking just one could
  // pick a thread that cannot go on.
  changed_.notify_all();
}

void PictureWriter::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && busy_ == 0; });
}

std::vector<std::string> PictureWriter::takeFailures() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(failures_, {});
}

void PictureWriter::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    // Stopping still writes what was handed in.
    if (waiting_.empty()) return;
    Picture picture = std::move(waiting_.front());
    waiting_.pop_front();
    // Raised under the same lock as the pop, so `finish` cannot see an empty queue and a zero
    // count while this picture is unwritten.
    ++busy_;
    lock.unlock();
    changed_.notify_all();
    const bool ok = writePng(picture.path, picture.rgb, picture.width, picture.height);
    lock.lock();
    --busy_;
    if (!ok) failures_.push_back("cannot write " + picture.path);
    changed_.notify_all();
  }
}

}  // namespace engine

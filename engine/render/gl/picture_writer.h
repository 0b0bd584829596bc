#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes an RGB picture given bottom row first, as GL reads it, as a PNG file top row first;
// false if the file cannot be written.
bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height);

// Class representing the PNG files of a run written beside the frames: a worker thread
// compresses and writes the pictures handed to it, so the frame that took a picture goes on at
// once. A run that saves hundreds of pictures would otherwise spend most of its time in the
// compressor. Failures wait, one line each, until the owner takes them.
class PictureWriter {
 public:
  // At most this many pictures are held at once, those being compressed included: with that
  // many handed in and not yet written, `write` waits for a worker. Each is a whole frame
  // (2.8 MB at 1280 x 720), so a picture run holds the one being written and the frame waiting
  // to be handed in, no more.
  static constexpr std::size_t kMostInFlight = 1;

  explicit PictureWriter(int threads = 1);
  // Writes every picture handed in before it goes.
  ~PictureWriter();
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

  // Hands over a picture (RGB, bottom row first) to be written to `path`.
  void write(std::string path, std::vector<std::uint8_t> rgb, int width, int height);
  // Waits until a picture can be handed in without waiting: read a frame after this, and its
  // pixels go straight to a worker rather than waiting in a buffer of their own.
  void waitForRoom();
  // Waits until every picture handed in is written or has failed.
  void finish();
  // The failures since the last call ("cannot write PATH"), in the order they happened.
  std::vector<std::string> takeFailures();

 private:
  struct Picture {
    std::string path;
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
  };

  void work();
  // Whether a picture can be handed in now (the lock held).
  bool hasRoom() const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Picture> waiting_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::string> failures_;
  std::vector<std::thread> workers_;
};

}  // namespace engine

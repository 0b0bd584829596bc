#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/statics.h"

namespace engine::testing {

// Starts and ends each test with the process-wide state of a fresh process, and collects
// the log lines written meanwhile.
class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    StaticReset::resetAll();
    Log::setStderr(false);
    sink_ = Log::addSink([this](Log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  ~DeviceTest() override {
    Log::removeSink(sink_);
    Log::setStderr(true);
    StaticReset::resetAll();
  }

  std::vector<std::string> lines;

 private:
  int sink_ = 0;
};

}  // namespace engine::testing

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"

namespace engine::testing {

// A fresh temporary data folder per test, and the log lines the test produced.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path file() const { return folder / "prefs.txt"; }
  static std::string readFile(const std::filesystem::path& path);
  static void writeFile(const std::filesystem::path& path, const std::string& contents);
  // Files in the folder whose names start with `prefix`.
  std::vector<std::filesystem::path> filesStartingWith(const std::string& prefix) const;

  std::filesystem::path root;
  std::filesystem::path folder;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;

 private:
  int sink_ = -1;
};

}  // namespace engine::testing

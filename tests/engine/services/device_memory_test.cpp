/*
 * Checks how the system memory size in megabytes is found. A positive size in the settings comes
 * first, then the MemTotal line of the configured memory file, then the system's page count if
 * that file can't be read. The parser is tested on plain text, and the rest through applied
 * settings, which the fixture resets around each test.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "device_fixture.h"
#include "services/device_settings.h"
#include "services/system_info.h"

namespace engine {
namespace {

using MemoryTest = testing::DeviceTest;

TEST_F(MemoryTest, MemTotalIsReadInWholeMegabytes) {
  struct Case {
    const char* text;
    std::optional<int> megabytes;
  };
  // Kilobytes are divided by 1024 and rounded down: 16318412 / 1024 = 15935.9 gives 15935. The
  // line may stand anywhere in the text and end with or without a line break, but a unit other
  // than kB gives no value.
  const Case cases[] = {
      {"MemTotal:       16318412 kB\nMemFree:  1 kB\n", 15935},
      {"MemFree:         100 kB\nMemTotal: 2097152 kB\n", 2048},
      {"MemTotal:\t1536000 kB\r\n", 1500},
      {"MemTotal: 2048575 kB", 2000},
      {"MemFree: 100 kB\n", std::nullopt},
      {"MemTotal: lots kB\n", std::nullopt},
      {"MemTotal: 2048 MB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemInfo::parseMemInfo(c.text), c.megabytes) << c.text;
  }
}

TEST_F(MemoryTest, SettingOverridesTheSystem) {
  DeviceSettings settings;
  settings.memoryMb = 1501;
  // A path that doesn't exist rules out the file as the source of the 1501.
  settings.memInfoPath = "/nonexistent/meminfo";
  DeviceSettings::apply(settings);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 1501);
}

TEST_F(MemoryTest, ReadsTheConfiguredMemoryFile) {
  const auto path = std::filesystem::path(::testing::TempDir()) / "scopehunt_meminfo";
  std::ofstream(path) << "MemTotal:        5734400 kB\n";
  DeviceSettings settings;
  settings.memInfoPath = path.string();
  DeviceSettings::apply(settings);
  // 5734400 kB / 1024 = 5600 MB.
  EXPECT_EQ(SystemInfo::systemMemorySize(), 5600);
  std::filesystem::remove(path);
}

TEST_F(MemoryTest, FallsBackToThePageCountWhenTheFileIsUnreadable) {
  DeviceSettings settings;
  settings.memInfoPath = "/nonexistent/meminfo";
  DeviceSettings::apply(settings);
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
}

TEST_F(MemoryTest, RealSystemReportsSomeMemory) {
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace engine

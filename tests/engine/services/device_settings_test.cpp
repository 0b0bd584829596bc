/*
 * Checks where device settings come from: built-in defaults, a base struct adjusted by environment
 * variables, and the settings applied for the process. Reading the environment returns a new
 * result and doesn't apply it; `apply` is the separate step that changes what `current` reports. A
 * process reset brings the defaults back.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "device_fixture.h"
#include "services/device_settings.h"

namespace engine {
namespace {

// Sets an environment variable for the lifetime of the scope.
class ScopedEnv {
 public:
  // The final 1 makes `setenv` replace a value that already exists. The name is kept as a bare
  // pointer, so it has to outlive this object, as the string literals used here do.
  ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedEnv() { unsetenv(name_); }
  // A copy would unset the variable when it was destroyed, while the other object still counted on
  // it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};

using DeviceSettingsTest = testing::DeviceTest;

TEST_F(DeviceSettingsTest, DefaultsReadTheSystemAndNeverStartABrowser) {
  const DeviceSettings& settings = DeviceSettings::current();
  // Zero stands for no override, in which case the memory size is asked of the system.
  EXPECT_EQ(settings.memoryMb, 0);
  EXPECT_EQ(settings.network, NetworkMode::Detect);
  EXPECT_EQ(settings.links, LinkMode::Record);
  EXPECT_EQ(settings.memInfoPath, "/proc/meminfo");
}

TEST_F(DeviceSettingsTest, NetworkModesParseInAnyCase) {
  struct Case {
    const char* text;
    std::optional<NetworkMode> mode;
  };
  // Case is ignored but the whole word must match: a prefix such as `on` or a trailing space gives
  // no mode.
  const Case cases[] = {{"online", NetworkMode::Online},
                        {"OFFLINE", NetworkMode::Offline},
                        {"Detect", NetworkMode::Detect},
                        {"", std::nullopt},
                        {"on", std::nullopt},
                        {"online ", std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceSettings::parseNetworkMode(c.text), c.mode) << '"' << c.text << '"';
  }
}

TEST_F(DeviceSettingsTest, EnvironmentOverridesTheBase) {
  ScopedEnv network("SCOPEHUNT_NETWORK", "offline");
  ScopedEnv memory("SCOPEHUNT_MEMORY_MB", "1500");
  DeviceSettings base;
  base.browser = "my-browser";
  const DeviceSettings settings = DeviceSettings::withEnvironment(base);
  EXPECT_EQ(settings.network, NetworkMode::Offline);
  EXPECT_EQ(settings.memoryMb, 1500);
  // No variable is set for the browser, so the value from the base passes through unchanged.
  EXPECT_EQ(settings.browser, "my-browser");
  EXPECT_TRUE(lines.empty());
}

TEST_F(DeviceSettingsTest, UnparsableEnvironmentValuesAreIgnoredWithALogLineEach) {
  // Zero is refused along with negative numbers, and `2048MB` is refused whole rather than read as
  // 2048.
  for (const char* memory : {"lots", "-1", "0", "2048MB", ""}) {
    lines.clear();
    ScopedEnv network("SCOPEHUNT_NETWORK", "sometimes");
    ScopedEnv memoryEnv("SCOPEHUNT_MEMORY_MB", memory);
    DeviceSettings base;
    base.memoryMb = 3000;
    const DeviceSettings settings = DeviceSettings::withEnvironment(base);
    EXPECT_EQ(settings.network, NetworkMode::Detect) << memory;
    EXPECT_EQ(settings.memoryMb, 3000) << memory;
    // One line for the network value and one for the memory value. The base keeps its 3000 and the
    // network mode its default.
    EXPECT_EQ(lines.size(), 2u) << memory;
  }
}

TEST_F(DeviceSettingsTest, AppliedSettingsAreCurrentUntilTheProcessReset) {
  DeviceSettings settings;
  settings.links = LinkMode::Launch;
  DeviceSettings::apply(settings);
  EXPECT_EQ(DeviceSettings::current().links, LinkMode::Launch);
  StaticReset::resetAll();
  EXPECT_EQ(DeviceSettings::current().links, LinkMode::Record);
}

}  // namespace
}  // namespace engine

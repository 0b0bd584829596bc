#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "prefs/pref_store.h"
#include "prefs_fixture.h"

namespace engine::testing {
namespace {

using PrefStoreKillTest = PrefsTest;

// How many kills: 200 here, more through SCOPEHUNT_KILLS (the soak run asks 10,000).
int killCount() {
  const char* asked = std::getenv("SCOPEHUNT_KILLS");
  const int count = asked ? std::atoi(asked) : 0;
  return count > 0 ? count : 200;
}

// The child: reads the save, then counts up in it for ever, saving each value and telling the
// parent which ones the store acknowledged.
[[noreturn]] void saveInALoop(const std::filesystem::path& folder, int acks) {
  PrefStore store(folder);
  std::int32_t value = store.getInt("Counter");
  while (true) {
    store.setInt("Counter", ++value);
    if (store.save() && ::write(acks, &value, sizeof value) != sizeof value) ::_exit(3);
  }
}

// A game killed at any moment of a save never loses an acknowledged value and never leaves a
// save that does not read back: after each kill, the save holds the last value the store
// acknowledged, or the one it was writing.
TEST_F(PrefStoreKillTest, SaveSurvivesBeingKilledAtAnyMoment) {
  std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
  std::uniform_int_distribution<int> runOfSaves(1, 2);
  std::uniform_int_distribution<int> wait(0, 2000);
  std::int32_t known = 0;
  int savesSeen = 0;
  const int kills = killCount();
  for (int kill = 0; kill < kills; ++kill) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      saveInALoop(folder, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    // The acknowledgements say the child is in its loop; after one or two of them, the
    // kill lands at a random moment of the saves that follow.
    std::int32_t acked = known;
    std::int32_t value = 0;
    for (int ack = runOfSaves(random); ack > 0; --ack) {
      ASSERT_EQ(::read(pipeEnds[0], &value, sizeof value), sizeof value);
      ASSERT_EQ(value, acked + 1);
      acked = value;
      ++savesSeen;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

    while (::read(pipeEnds[0], &value, sizeof value) == sizeof value) {
      ASSERT_EQ(value, acked + 1) << "acknowledged out of order";
      acked = value;
      ++savesSeen;
    }
    ::close(pipeEnds[0]);

    const std::string text = std::filesystem::exists(file()) ? readFile(file()) : std::string();
    const PrefParse onDisk = PrefFormat::parse(text);
    ASSERT_FALSE(onDisk.damaged()) << "kill " << kill << ": " << text;
    const auto it = onDisk.values.find("Counter");
    const std::int32_t saved = it == onDisk.values.end() ? 0 : it->second;
    ASSERT_TRUE(saved == acked || saved == acked + 1)
        << "kill " << kill << ": saved " << saved << ", last acknowledged " << acked;
    known = saved;
  }
  // Kills fell amid runs of saves, not only right after the first.
  EXPECT_GT(savesSeen, kills);
}

}  // namespace
}  // namespace engine::testing

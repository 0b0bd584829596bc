#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "adnet/house_ads.h"
#include "ads/VantrelAdsManager.h"
#include "core/engine.h"
#include "input/input_system.h"
#include "services/network.h"

namespace game::testing {

// An engine with the game's systems, a fresh save folder and the network pinned online or
// offline; the ad manager is built by the game's own builder, as the start scene does.
class AdsTest : public ::testing::Test {
 protected:
  AdsTest();
  ~AdsTest() override;

  // A fresh engine and process state, keeping the save folder.
  void restart();

  // Builds a manager object and runs `frames` frames, so its start-up and first loads run.
  // Unless `paced` is set, the house network has an interstitial ready at every ask, so a
  // test of the manager need not wait out the network's spacing.
  VantrelAdsManager& startManager(bool online, int frames = 6);
  void setOnline(bool online);
  // No spacing and no first-start hold: the network has an interstitial at every ask.
  void readyAtEveryAsk();
  engine::HouseAds& house();
  // The close button of the full-screen advertisement when it is showing, else nullptr.
  engine::GameObject* closeButton() const;
  // Presses and releases at the centre of `object`'s rectangle through the pointer path.
  void tap(engine::GameObject* object);
  void runRealSeconds(double seconds);

  bool paced = false;
  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  engine::InputSystem* input = nullptr;
};

}  // namespace game::testing

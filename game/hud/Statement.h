#pragma once

#include <string>
#include <vector>

#include "audio/audio_clip.h"
#include "core/component.h"
#include "core/ref.h"
#include "core/sequence.h"
#include "ui/text.h"

namespace engine {
class GameObject;
}

namespace game {

// Class representing the mission briefing of the play scene: its job is to type the current
// level's sentence into the briefing label letter by letter, and to close the briefing when
// the player presses its start button. The interface reaches it through `instance` to put
// its own sentence in place of the first level's before the typing reads it.
class Statement : public engine::Behaviour {
  ENGINE_COMPONENT(Statement)

  // The live briefing; set when it is created.
  static inline engine::Ref<Statement> instance;

  // The briefing sentence of every level, indexed by level index.
  std::vector<std::string> headstatements;
  // The label the sentence is typed into.
  engine::Ref<engine::Text> missionhead;
  // The level this scene plays, set by the scene builder.
  int levelIndex = 0;
  // The level index taken when the briefing starts.
  int n = 0;
  // The briefing panel, closed by the start button.
  engine::Ref<engine::GameObject> statementPanel;
  // The click of the start button.
  engine::AudioClipPtr buttonSound;

  // Bound to the briefing's start button: clicks, closes the panel and settles the
  // briefing's animation at the end of its idle state.
  void startMissionBottom();

  // Types the sentence: half a second of quiet, then one character every 0.07 s of scaled
  // time, then a second's pause.
  engine::Sequence missionheadread();
  // Whether the whole sentence stands in the label: the typing is done.
  bool headTyped() const { return headTyped_; }

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  bool headTyped_ = false;
};

}  // namespace game

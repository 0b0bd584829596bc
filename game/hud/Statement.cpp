#include "hud/Statement.h"

#include <cstddef>

#include "anim/animator.h"
#include "audio/audio_source.h"
#include "core/game_object.h"
#include "core/log.h"
#include "core/statics.h"
#include "core/time.h"

namespace game {

namespace {

const engine::StaticReset reset{[] { Statement::instance = nullptr; }};

// Quiet before the first letter, time per letter and the pause after the last, in seconds
// of scaled time.
constexpr double kLeadIn = 0.5;
constexpr double kPerLetter = 0.07;
constexpr double kTail = 1.0;
// Rounding of the clock's sums must not hold a due letter back to the next frame.
constexpr double kSlack = 1e-9;

// Byte length of the UTF-8 character that starts at `at`, so that a letter is typed whole.
std::size_t characterLength(const std::string& text, std::size_t at) {
  std::size_t length = 1;
  while (at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

}  // namespace

void Statement::onCreate() {
  instance = this;
}

void Statement::onStart() {
  n = levelIndex;
  if (missionhead && n >= 0 && std::size_t(n) < headstatements.size()) {
    missionhead->setText(headstatements[std::size_t(n)]);
  }
  startSequence(missionheadread());
}

engine::Sequence Statement::missionheadread() {
  headTyped_ = false;
  if (missionhead) missionhead->setText("");
  // Letters fall due on a fixed timeline from here, so frame boundaries never add up to a
  // slower typing than 0.07 s a letter.
  double due = engine::Time::time() + kLeadIn;
  co_await engine::waitSeconds(kLeadIn);

  // Read only now: the interface may have replaced the sentence in the meantime.
  std::string sentence;
  if (n >= 0 && std::size_t(n) < headstatements.size()) {
    sentence = headstatements[std::size_t(n)];
  } else {
    engine::Log::warning("briefing: no sentence for level index {}", n);
  }

  std::size_t at = 0;
  auto typeNext = [&] {
    const std::size_t length = characterLength(sentence, at);
    if (missionhead) missionhead->setText(missionhead->text() + sentence.substr(at, length));
    at += length;
  };
  while (at < sentence.size()) {
    // Type every letter that is due: a long frame may pass the times of several.
    while (at < sentence.size() && engine::Time::time() + kSlack >= due + kPerLetter) {
      due += kPerLetter;
      typeNext();
    }
    if (at < sentence.size()) co_await engine::waitSeconds(due + kPerLetter - engine::Time::time());
  }
  headTyped_ = true;
  co_await engine::waitSeconds(kTail);
}

void Statement::startMissionBottom() {
  if (auto* source = getComponent<engine::AudioSource>(); source && buttonSound) {
    source->playOneShot(buttonSound);
  }
  if (statementPanel) statementPanel->setActive(false);
  if (auto* animator = getComponent<engine::Animator>()) animator->play("Idle", 0, 1.0f);
}

}  // namespace game

/*
 * Checks the mission briefing: which sentence it picks, how it types that sentence letter by
 * letter, and what its start button does. The briefing() helper builds a panel, a label and a
 * Statement wired to both; running frames then makes the Statement fill the label, which the tests
 * compare with the sentence or a prefix of it. Typing follows scaled time, so clock and time scale
 * are set before the first frame. Statement::instance is process-wide state that other components
 * write through and that a static reset clears.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "anim/animator.h"
#include "anim/animator_controller.h"
#include "audio/audio_source.h"
#include "core/log.h"
#include "hud/Statement.h"
#include "panels_fixture.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/text.h"

namespace game {
namespace {

// Stands in for the interface, which puts its own sentence in place of the first level's
// when it starts.
class FirstSentenceWriter : public engine::Behaviour {
  ENGINE_COMPONENT(FirstSentenceWriter)

 protected:
  void onStart() override {
    // Replaces entry 0 without checking the size, so the briefing needs at least one sentence. The
    // write comes at start, not at construction, so the briefing must not settle on its text
    // before then.
    if (Statement::instance) Statement::instance->headstatements[0] = "Kill 1 Tiger";
  }
};

class StatementTest : public testing::PanelsFixture {
 protected:
  // A briefing panel with its label, and the briefing of `level` on an object of its own.
  Statement* briefing(std::vector<std::string> sentences, int level) {
    engine::Engine::BuildScope scope(engine);
    panel = box("StatementPanel", {0, 0, 1280, 720});
    label = box("missionhead", {100, 500, 1000, 100}, panel)->addComponent<engine::Text>();
    engine::GameObject* object = engine.createObject("Briefing");
    auto* statement = object->addComponent<Statement>();
    // A zero-based index into headstatements: level 2 types the third sentence.
    statement->levelIndex = level;
    statement->headstatements = std::move(sentences);
    statement->missionhead = label;
    statement->statementPanel = panel;
    return statement;
  }

  // Both point at the parts of the briefing built last.
  engine::GameObject* panel = nullptr;
  engine::Text* label = nullptr;
};

struct TypingCase {
  const char* what;
  float timeScale;
  // Real length of a frame; the typing sees this times timeScale, so 1/60 s at 0.5 counts as 1/120
  // s.
  double frameSeconds;
};
void PrintTo(const TypingCase& c, std::ostream* os) {
  *os << c.what;
}

class StatementTyping : public StatementTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(StatementTyping, LettersAppearOnTheirOwnTimelineWhateverTheFrames) {
  const TypingCase c = GetParam();
  const std::string sentence = "Kill 3 Bears in time";  // 20 characters
  Statement* statement = briefing({"first", "second", sentence, "fourth"}, 2);
  engine.setClock(std::make_unique<engine::FixedClock>(c.frameSeconds));
  engine::Time::setTimeScale(c.timeScale);

  engine.runFrame();  // the briefing starts typing in its first frame
  const double start = engine::Time::time();
  const double realStart = engine::Time::realtimeSinceStartup();
  EXPECT_EQ(label->text(), "");

  // Letter k is due 0.5 + 0.07 k seconds of scaled time after the start.
  auto lettersDueBy = [&](double now, double slack) {
    std::size_t count = 0;
    // Due times rise with k, so the last match is the count. With frames of 1/3 s, 2/3 s after the
    // start two letters are due (0.57 and 0.64) and the third, at 0.71, is not.
    for (std::size_t k = 1; k <= sentence.size(); ++k) {
      if (now + slack >= start + 0.5 + 0.07 * double(k)) count = k;
    }
    return count;
  };
  // Negative means not finished yet; if the sentence never completes, the lower bound of 1.9 below
  // fails.
  double completedAt = -1.0;
  double completedAtReal = -1.0;
  // The last letter is due at 0.5 + 20 * 0.07 = 1.9 s. Running to 2.5 s leaves room for the
  // longest frame and shows that the finished text stays put.
  while (engine::Time::time() < start + 2.5) {
    engine.runFrame();
    const double now = engine::Time::time();
    const std::string& shown = label->text();
    // substr stops at the sentence's end, so a label with extra characters fails here too.
    ASSERT_EQ(shown, sentence.substr(0, shown.size())) << c.what << ": a prefix, in order";
    // The two slacks form a lower and an upper bound. They differ only when a letter falls due
    // almost exactly at this frame's time, where rounding may decide either way.
    EXPECT_GE(shown.size(), lettersDueBy(now, -1e-6)) << c.what << " at " << now - start;
    EXPECT_LE(shown.size(), lettersDueBy(now, 1e-6)) << c.what << " at " << now - start;
    EXPECT_EQ(statement->headTyped(), shown == sentence) << c.what << " at " << now - start;
    if (completedAt < 0.0 && shown == sentence) {
      completedAt = now - start;
      completedAtReal = engine::Time::realtimeSinceStartup() - realStart;
    }
  }
  const double scaledFrame = c.frameSeconds * c.timeScale;
  EXPECT_GE(completedAt, 1.9 - 1e-6) << c.what;
  // A letter can only appear at a frame, so completion may lag by up to one scaled frame: with
  // frames of 1/3 s it comes at 2.0 s.
  EXPECT_LT(completedAt, 1.9 + scaledFrame + 1e-6) << c.what;
  EXPECT_NEAR(completedAtReal, 1.9 / c.timeScale, c.frameSeconds + 1e-6) << c.what;
}

// At 7 Hz and half speed a frame covers 1/14 s, just over the 0.07 s between letters, so now and
// then two appear together; with frames of 1/3 s up to five do.
INSTANTIATE_TEST_SUITE_P(ScalesAndFrameLengths, StatementTyping,
                         ::testing::Values(TypingCase{"briefing speed at 60 Hz", 0.5f,
                                                      1.0 / 60.0},  // 3.8 s real
                                           TypingCase{"normal speed at 60 Hz", 1.0f, 1.0 / 60.0},
                                           TypingCase{"briefing speed at 7 Hz", 0.5f, 1.0 / 7.0},
                                           TypingCase{"longest frames", 1.0f, 1.0 / 3.0}));

TEST_F(StatementTest, FirstLevelTypesTheInterfacesSentence) {
  struct Order {
    const char* what;
    bool interfaceFirst;
  };
  // Start order must not matter: the replaced sentence has to be typed whether its writer was
  // created before or after the briefing.
  for (const Order order :
       {Order{"interface built first", true}, Order{"interface built after the briefing", false}}) {
    engine::GameObject* interface = nullptr;
    if (order.interfaceFirst) {
      interface = engine.createObject("Interface");
      interface->addComponent<FirstSentenceWriter>();
    }
    Statement* statement = briefing({"Kill 2 Lions", "second"}, 0);
    if (!order.interfaceFirst) {
      interface = engine.createObject("Interface");
      interface->addComponent<FirstSentenceWriter>();
    }
    EXPECT_EQ(Statement::instance.get(), statement) << order.what;
    // Twelve letters need 0.5 + 12 * 0.07 = 1.34 s, so 5 s is ample.
    runUntilReal(engine::Time::realtimeSinceStartup(), 5.0);
    EXPECT_EQ(label->text(), "Kill 1 Tiger") << order.what;
    EXPECT_EQ(statement->n, 0);
    engine.destroy(statement->gameObject());
    engine.destroy(panel);
    engine.destroy(interface);
    engine.runFrame();
  }
}

TEST_F(StatementTest, CharactersOfSeveralBytesAreTypedWhole) {
  // Nine characters in 15 bytes, mixing lengths of one, two and three bytes, so typing byte by
  // byte would show broken text in between.
  const std::string sentence = "Ça\u00a0va \u2014 \u72d0";
  briefing({sentence}, 0);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 240; ++frame) {
    engine.runFrame();
    // Keeps one entry per change of the label, not one per frame.
    if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
  }
  ASSERT_EQ(seen.back(), sentence);
  for (const std::string& shown : seen) {
    ASSERT_EQ(shown, sentence.substr(0, shown.size()));
    if (shown.size() < sentence.size()) {
      // UTF-8 continuation bytes have the top bits 10. If the first byte not yet shown is one of
      // these, the label ends in the middle of a character.
      EXPECT_NE(static_cast<unsigned char>(sentence[shown.size()]) & 0xC0, 0x80)
          << "cut inside a character after \"" << shown << "\"";
    }
  }
  EXPECT_EQ(seen.size(), 10u) << "empty, then one step for each of the 9 characters";
}

TEST_F(StatementTest, LevelWithoutSentenceTypesNothing) {
  std::vector<std::string> lines;
  const int sink = engine::Log::addSink(
      [&](engine::Log::Level, std::string_view line) { lines.emplace_back(line); });
  engine::Log::setStderr(false);
  briefing({"only", "two"}, 5);
  engine.runFrames(180);
  // Restored before the assertions, because a failing ASSERT returns at once and would leave a
  // sink holding a reference to the destroyed `lines`.
  engine::Log::setStderr(true);
  engine::Log::removeSink(sink);
  EXPECT_EQ(label->text(), "");
  // One line in 180 frames: the problem is reported once, not on every frame.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("level index 5"), std::string::npos) << lines[0];
}

TEST_F(StatementTest, StartButtonClicksClosesTheBriefingAndSettlesItsAnimation) {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorController::Layer& layer = controller->addLayer("Base");
  layer.states = {{"Typing", nullptr, 1.0f}, {"Idle", nullptr, 1.0f}};
  layer.defaultState = "Typing";

  Statement* statement = briefing({"Kill 1 Tiger"}, 0);
  statement->buttonSound = clip("click");
  // Without play on awake, the one counted play can only come from the button.
  statement->gameObject()->addComponent<engine::AudioSource>()->setPlayOnAwake(false);
  auto* animator = statement->gameObject()->addComponent<engine::Animator>(controller);
  engine::GameObject* start = box("Start", {540, 100, 200, 80}, panel);
  start->addComponent<engine::Image>();
  start->addComponent<engine::Button>()->onClick.addListener(*statement,
                                                             &Statement::startMissionBottom);
  engine.runFrames(3);
  ASSERT_EQ(animator->currentState(0).name, "Typing");

  // The middle of the start button, which covers 540 to 740 by 100 to 180.
  tap({640, 140});
  EXPECT_EQ(sounds().playCount("click"), 1);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(animator->currentState(0).name, "Idle");
  EXPECT_NEAR(animator->currentState(0).normalizedTime, 1.0f, 0.05f) << "at the state's end";
}

TEST_F(StatementTest, StartButtonWorksWithoutSoundOrAnimation) {
  Statement* statement = briefing({"Kill 1 Tiger"}, 0);
  engine.runFrame();
  statement->startMissionBottom();
  EXPECT_FALSE(panel->activeSelf());
  // One more frame after closing, to show that the briefing keeps running with its panel hidden.
  engine.runFrame();
}

TEST_F(StatementTest, ResetForgetsTheBriefing) {
  briefing({"x"}, 0);
  ASSERT_TRUE(Statement::instance);
  // The object still exists here; only the static reference is cleared. The fixture's constructor
  // makes the same call, so no test starts with an earlier test's briefing.
  engine::StaticReset::resetAll();
  EXPECT_FALSE(Statement::instance);
}

}  // namespace
}  // namespace game

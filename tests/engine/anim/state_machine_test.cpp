// The animator's state machine without a body: triggers, conditions, exit times, speeds,
// cross-fades, layers, explicit switches and listeners.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/core/log.h"

namespace rs_test {
namespace {

using engine::Animator;

// Idle is listed first and no defaultState is named, so a machine built from this starts in Idle.
// Nothing leads to Slow, so tests reach it with Play or CrossFade. The defaults 0.25 for Speed and
// 1 for Mode are what the re-enabling test reads back, and changing a length, speed or fade
// duration shifts the times worked out in the tests below.
const char* kMachine = R"({
  "parameters": [
    {"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"},
    {"name": "Grounded", "type": "bool", "default": true}, {"name": "Speed", "type": "float", "default": 0.25},
    {"name": "Mode", "type": "int", "default": 1}
  ],
  "layers": [{
    "name": "Base",
    "states": [
      {"name": "Idle", "length": 1,
       "transitions": [{"to": "Walk", "conditions": [{"parameter": "Go"}], "duration": 0.2}]},
      {"name": "Walk", "length": 0.5,
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Back"}], "duration": 0}]},
      {"name": "Slow", "length": 2, "speed": 0.5}
    ]
  }]
})";

class StateMachineTest : public AnimTest {};

// Follows one trigger through a whole fade. The step that sees Go only starts the fade, and the
// fade's own clock begins with the next step. Walk's time runs during the fade, so it is already
// 0.2 s old when it becomes current.
TEST_F(StateMachineTest, TriggerCrossFadesIntoItsStateAndIsConsumedOnce) {
  Animator* a = MakeAnimator(Controller(kMachine));
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");
  a->SetTrigger("Go");
  EXPECT_TRUE(a->GetBool("Go"));

  a->Advance(0.05f);
  EXPECT_FALSE(a->GetBool("Go")) << "the transition consumes its trigger";
  EXPECT_TRUE(a->IsInTransition());
  EXPECT_EQ(a->GetCurrentStateName(), "Idle") << "the state being left stays current while fading";
  EXPECT_EQ(a->GetNextStateInfo().name, "Walk");

  // The earlier 0.05 s does not count towards the fade: 0.1 of 0.2 s gives weight 0.5, where
  // counting it would give 0.75.
  a->Advance(0.1f);
  EXPECT_NEAR(a->GetTransitionWeight(), 0.5f, 1e-5f);
  a->Advance(0.1f);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.2f / 0.5f, 1e-5f)
      << "Walk played during the fade";

  a->SetTrigger("Back");
  a->Advance(0.01f);
  EXPECT_TRUE(a->IsInState("Idle")) << "a zero-length transition switches at once";
  // Half a second gives a leftover Go the chance to start Idle's fade to Walk again.
  a->Advance(0.5f);
  EXPECT_TRUE(a->IsInState("Idle")) << "Go was used up and does not fire again";
}

// A trigger that no transition tests stays set across steps and can fire much later, from another
// state. Clearing it beforehand takes ResetTrigger.
TEST_F(StateMachineTest, UnusedTriggerWaitsUntilATransitionTestsIt) {
  Animator* a = MakeAnimator(Controller(kMachine));
  a->SetTrigger("Back");  // nothing leaves Idle on Back
  a->Advance(0.3f);
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_TRUE(a->GetBool("Back"));

  a->SetTrigger("Go");
  // The first step starts the fade and the next four fill its 0.2 s. Walk then takes the waiting
  // Back with a zero-length switch, so Idle is current again by the end of the fifth step.
  for (int i = 0; i < 5; ++i) a->Advance(0.05f);  // through the 0.2 s fade
  EXPECT_TRUE(a->IsInState("Idle")) << "the waiting Back fired as soon as Walk could take it";

  a->SetTrigger("Back");
  a->ResetTrigger("Back");
  a->SetTrigger("Go");
  // One step more than the fade needs, so a Back that had survived the reset would have had time
  // to leave Walk.
  for (int i = 0; i < 6; ++i) a->Advance(0.05f);
  EXPECT_TRUE(a->IsInState("Walk")) << "a reset trigger is gone";
}

// Normalised time is seconds times animator speed times state speed, divided by the state's
// length. For Slow at animator speed 4 that is 0.25 * 4 * 0.5 / 2 = 0.25, and for Walk at speed 1
// it is 0.25 / 0.5 = 0.5.
TEST_F(StateMachineTest, SpeedScalesNormalizedTime) {
  struct Case {
    const char* state;
    float animatorSpeed;
    float expected;  // normalised time after 0.25 s
  } cases[] = {
      {"Idle", 1.0f, 0.25f}, {"Idle", 2.0f, 0.5f},    {"Idle", 0.0f, 0.0f},
      {"Walk", 1.0f, 0.5f},  {"Slow", 1.0f, 0.0625f}, {"Slow", 4.0f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state) + " at animator speed " + std::to_string(c.animatorSpeed));
    Animator* a = MakeAnimator(Controller(kMachine));
    a->Play(c.state, 0, 0.0f);
    a->speed = c.animatorSpeed;
    a->Advance(0.125f);
    a->Advance(0.125f);
    EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), c.expected, 1e-5f);
  }
  // The whole part of the normalised time counts finished loops: 2.5 means two loops of Idle and
  // half of a third. Code that needs a position within the clip has to wrap it itself.
  Animator* a = MakeAnimator(Controller(kMachine));
  a->Advance(2.5f);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 2.5f, 1e-5f) << "loops keep counting";
}

// An infinite or NaN speed must not reach the state's time, because a time that became NaN could
// not recover. The step is held instead, and time goes on from 0.25 once the speed is finite
// again.
TEST_F(StateMachineTest, NonFiniteSpeedHoldsTimeAndIsReportedOnce) {
  Animator* a = MakeAnimator(Controller(kMachine));
  a->Advance(0.25f);
  engine::LogCapture logs;
  // No finite speed comes between the two bad values, so four held steps across infinity and NaN
  // count as one bad spell and give one warning.
  for (float bad : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
    a->speed = bad;
    a->Advance(0.1f);
    a->Advance(0.1f);
    EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.25f, 1e-6f);
  }
  EXPECT_EQ(logs.lines().size(), 1u) << "one warning while the speed stays bad";
  // The step taken at a finite speed ends the bad spell, which is what lets the NaN below be
  // reported anew.
  a->speed = 1.0f;
  a->Advance(0.25f);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.5f, 1e-6f);
  a->speed = std::nanf("");
  a->Advance(0.1f);
  EXPECT_EQ(logs.lines().size(), 2u) << "a speed that goes bad again is reported again";
}

// Each row builds a machine with one parameter and one conditional, zero-length transition, sets
// the parameter and takes a single step. The rows that sit on the threshold pin down that the
// comparisons are strict: 0.5 is not greater than 0.5, and 2 is not less than 2.
TEST_F(StateMachineTest, ConditionsOfEveryMode) {
  struct Case {
    const char* parameter;
    const char* type;
    const char* mode;
    float threshold;
    std::function<void(Animator&)> set;
    bool fires;
  } cases[] = {
      {"B", "bool", "if", 0, [](Animator& a) { a.SetBool("B", true); }, true},
      {"B", "bool", "if", 0, [](Animator& a) { a.SetBool("B", false); }, false},
      {"B", "bool", "ifNot", 0, [](Animator& a) { a.SetBool("B", false); }, true},
      {"F", "float", "greater", 0.5f, [](Animator& a) { a.SetFloat("F", 0.6f); }, true},
      {"F", "float", "greater", 0.5f, [](Animator& a) { a.SetFloat("F", 0.5f); }, false},
      {"F", "float", "less", 0.5f, [](Animator& a) { a.SetFloat("F", 0.4f); }, true},
      {"I", "int", "equals", 2, [](Animator& a) { a.SetInteger("I", 2); }, true},
      {"I", "int", "equals", 2, [](Animator& a) { a.SetInteger("I", 3); }, false},
      {"I", "int", "notEqual", 2, [](Animator& a) { a.SetInteger("I", 3); }, true},
      {"I", "int", "greater", 2, [](Animator& a) { a.SetInteger("I", 3); }, true},
      {"I", "int", "less", 2, [](Animator& a) { a.SetInteger("I", 2); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parameter) + " " + c.mode + " " + std::to_string(c.threshold));
    // The JSON is pieced together around the row's values. std::to_string writes the threshold as
    // a plain decimal such as 0.500000, which is a valid JSON number for int parameters too.
    const std::string text = std::string(R"({"parameters": [{"name": ")") + c.parameter +
                             R"(", "type": ")" + c.type +
                             R"("}], "layers": [{"name": "Base", "states": [
        {"name": "A", "transitions": [{"to": "B2", "duration": 0, "conditions": [
          {"parameter": ")" + c.parameter +
                             R"(", "mode": ")" + c.mode + R"(", "threshold": )" +
                             std::to_string(c.threshold) + R"(}]}]},
        {"name": "B2"}]}]})";
    Animator* a = MakeAnimator(Controller(text));
    c.set(*a);
    a->Advance(0.01f);
    EXPECT_EQ(a->IsInState("B2"), c.fires);
  }
}

// The exit time of a looping state comes round once per loop, at 0.5, 1.5 and so on, and the
// condition is tested only in the step that passes it. The non-looping Half has a single exit
// point, at its end.
TEST_F(StateMachineTest, ExitTimesFireWhereTheyAreReached) {
  Animator* a = MakeAnimator(Controller(R"({"parameters": [{"name": "Ready", "type": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Loop", "length": 1, "transitions": [
        {"to": "Half", "exitTime": 0.5, "duration": 0, "conditions": [{"parameter": "Ready"}]}]},
      {"name": "Half", "length": 1, "loop": false, "transitions": [{"to": "Done", "exitTime": 1, "duration": 0}]},
      {"name": "Done"}]}]})"));
  a->SetBool("Ready", true);
  a->Advance(0.4f);
  EXPECT_TRUE(a->IsInState("Loop")) << "before the exit point";
  a->SetBool("Ready", false);
  // This step goes from 0.4 to 0.6 and passes 0.5 while Ready is false, so the chance is lost
  // until 1.5. Setting Ready at 0.6 does not bring it back.
  a->Advance(0.2f);
  EXPECT_TRUE(a->IsInState("Loop")) << "the condition failed at the exit point";
  a->SetBool("Ready", true);
  a->Advance(0.2f);
  EXPECT_TRUE(a->IsInState("Loop")) << "a looping exit point is only tested as it is passed";
  a->Advance(0.8f);  // passes 1.5
  EXPECT_TRUE(a->IsInState("Half"));
  // The step before ended at 1.6, 0.1 past the exit point, yet Half is still playing after a
  // further 0.99 s. The overshoot is therefore not carried into the new state, which starts from
  // zero.
  a->Advance(0.99f);
  EXPECT_TRUE(a->IsInState("Half"));
  a->Advance(0.02f);
  EXPECT_TRUE(a->IsInState("Done"));
}

// In a fade the new state's enter comes first and the old state's exit follows when the fade is
// complete. A direct Play reports the other way round, exit then enter, and does so inside the
// call without waiting for a step.
TEST_F(StateMachineTest, ListenersSeeEnterAtFadeStartAndExitAtFadeEnd) {
  Animator* a = MakeAnimator(Controller(kMachine));
  std::vector<std::string> log;
  a->AddStateEnterListener(
      [&](Animator&, int, const engine::AnimatorState& s) { log.push_back("enter " + s.name); });
  a->AddStateExitListener(
      [&](Animator&, int, const engine::AnimatorState& s) { log.push_back("exit " + s.name); });
  a->SetTrigger("Go");
  a->Advance(0.01f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Walk"}));
  a->Advance(0.1f);
  EXPECT_EQ(log.size(), 1u);
  a->Advance(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Walk", "exit Idle"}));
  a->Play("Idle");
  EXPECT_EQ(log, (std::vector<std::string>{"enter Walk", "exit Idle", "exit Walk", "enter Idle"}));
}

// A listener may change the machine that is calling it, so the animator has to cope with its
// listener list and its current fade changing in the middle of a notification.
TEST_F(StateMachineTest, ListenerMaySwitchStatesAndRemoveItself) {
  Animator* a = MakeAnimator(Controller(kMachine));
  int calls = 0;
  int id = 0;
  // The lambda captures id by reference because the value is known only once AddStateEnterListener
  // has returned. After RemoveListener the body uses just its self parameter and no captures, so
  // it does not depend on the removed callable still existing.
  id = a->AddStateEnterListener([&](Animator& self, int, const engine::AnimatorState& s) {
    if (s.name != "Walk") return;
    ++calls;
    self.RemoveListener(id);
    self.Play("Slow", 0, 0.0f);
  });
  a->SetTrigger("Go");
  a->Advance(0.01f);
  EXPECT_TRUE(a->IsInState("Slow"));
  EXPECT_FALSE(a->IsInTransition()) << "Play inside the listener ended the fade it started";
  // Entering Walk a second time shows the removal held: the fade now runs to its end, and calls
  // stays at 1.
  a->Play("Idle");
  a->SetTrigger("Go");
  for (int i = 0; i < 5; ++i) a->Advance(0.05f);
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_EQ(calls, 1);
}

TEST_F(StateMachineTest, PlayKeepsOrRestartsAndCrossFadeBlends) {
  Animator* a = MakeAnimator(Controller(kMachine));
  a->Advance(0.4f);
  a->Play("Idle");
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.4f, 1e-5f)
      << "no time given: a playing state carries on";
  a->Play("Idle", 0, 0.0f);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.0f, 1e-6f);
  // Layer -1 picks no particular layer, and Walk is still found by its name.
  a->Play("Walk", -1, 0.5f);
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.5f, 1e-6f);

  // Unlike a triggered transition, CrossFade starts its fade within the call, so the next step
  // already counts: 0.1 of 0.4 s gives weight 0.25.
  a->CrossFade("Slow", 0.4f);
  a->Advance(0.1f);
  EXPECT_NEAR(a->GetTransitionWeight(), 0.25f, 1e-5f);
  a->Play("Slow");
  EXPECT_TRUE(a->IsInState("Slow")) << "Play promotes the state being faded into";
  EXPECT_FALSE(a->IsInTransition());
  // The promoted state keeps the time it gained while fading in: 0.1 s at state speed 0.5 over a
  // length of 2 is 0.025.
  EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 0.1f * 0.5f / 2.0f, 1e-5f);

  engine::LogCapture logs;
  a->Play("Nowhere");
  EXPECT_TRUE(logs.Contains("no state \"Nowhere\""));
  EXPECT_TRUE(a->IsInState("Slow"));
}

// Parameters are shared by the layers, while each layer has its own current state. On Upper,
// defaultState wins over the order of the list, so it starts in Rest though Wave comes first, and
// the anyState entry leads to Wave without Rest having a transition of its own.
TEST_F(StateMachineTest, LayersRunTheirOwnMachines) {
  Animator* a = MakeAnimator(Controller(R"({"parameters": [{"name": "Wave", "type": "trigger"}],
    "layers": [
      {"name": "Base", "states": [{"name": "Idle"}]},
      {"name": "Upper", "weight": 0.5, "mask": ["UpperArmR", "HandR"], "defaultState": "Rest",
       "states": [{"name": "Wave", "length": 0.5}, {"name": "Rest"}],
       "anyState": [{"to": "Wave", "conditions": [{"parameter": "Wave"}], "duration": 0}]}]})"));
  ASSERT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
  EXPECT_EQ(a->GetCurrentStateName(1), "Rest");
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
  a->SetTrigger("Wave");
  a->Advance(0.1f);
  EXPECT_TRUE(a->IsInState("Wave", 1));
  EXPECT_TRUE(a->IsInState("Idle", 0));
  EXPECT_FALSE(a->IsInState("Wave", 0));

  // Weights above 1 are clamped, and on layer 0 a new weight has no effect.
  a->SetLayerWeight(1, 3.0f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1.0f);
  a->SetLayerWeight(0, 0.2f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f) << "the base layer always plays fully";
  a->Play("Rest");  // found on layer 1
  EXPECT_TRUE(a->IsInState("Rest", 1));
  // A layer index out of range gives an empty name.
  EXPECT_EQ(a->GetCurrentStateName(5), "");
}

// Switching the object off and on puts both the current state and the parameters back to their
// defaults, unless keepStateOnDisable is set. Grounded and Mode are never changed here, so they
// must read as their defaults either way.
TEST_F(StateMachineTest, ReEnablingRestartsFromDefaultsUnlessAskedToKeep) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keep" : "reset");
    Animator* a = MakeAnimator(Controller(kMachine));
    a->keepStateOnDisable = keep;
    a->Play("Walk", 0, 0.0f);
    a->SetFloat("Speed", 3.0f);
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(a->IsInState("Walk"), keep);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), keep ? 3.0f : 0.25f);
    EXPECT_TRUE(a->GetBool("Grounded"));
    EXPECT_EQ(a->GetInteger("Mode"), 1);
  }
}

// A wrong name and a wrong type are both logged and change nothing, so the float write to Go
// leaves the trigger unset. An animator with no controller ignores the same kinds of call without
// logging.
TEST_F(StateMachineTest, BadNamesAreLoggedAndAMissingControllerIsQuiet) {
  Animator* a = MakeAnimator(Controller(kMachine));
  engine::LogCapture logs;
  a->SetTrigger("Jump");
  a->SetFloat("Go", 1.0f);  // a trigger, not a float
  EXPECT_TRUE(logs.Contains("no trigger parameter \"Jump\""));
  EXPECT_TRUE(logs.Contains("no float parameter \"Go\""));
  EXPECT_FALSE(a->GetBool("Go"));

  Animator* empty = MakeAnimator(nullptr, "Empty");
  // Cleared after the second animator is made, so that only the three calls below can add lines.
  logs.Clear();
  empty->SetTrigger("Go");
  empty->Play("Idle");
  empty->Tick(0.1f);
  EXPECT_TRUE(logs.lines().empty());
  EXPECT_EQ(empty->GetCurrentStateName(), "");
  EXPECT_FALSE(empty->IsInState("Idle"));
}

// Here the frame loop drives the animators in place of direct Advance calls. Thirty frames bring
// the one-second Idle to 0.5, so a frame is 1/60 s of game time, and a disabled animator gets none
// of it.
TEST_F(StateMachineTest, FrameLoopStepsEnabledAnimatorsWithGameTime) {
  Animator* a = MakeAnimator(Controller(kMachine));
  Animator* paused = MakeAnimator(Controller(kMachine), "Paused");
  paused->setEnabled(false);
  StepFrames(30);
  EXPECT_NEAR(a->GetCurrentStateNormalizedTime(), 0.5f, 1e-4f);
  EXPECT_NEAR(paused->GetCurrentStateNormalizedTime(), 0.0f, 1e-6f);

  a->SetTrigger("Go");
  StepFrames(1);
  EXPECT_TRUE(a->IsInTransition()) << "a trigger set before the frame takes effect in it";
}

}  // namespace
}  // namespace rs_test

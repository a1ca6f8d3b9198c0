/*
 * Builds one character in a fresh scene for each test and steps it at a fixed rate. The hand pose
 * flows from the proxies, which ease toward their targets, through the hand IK on the avatar to
 * the animator's IK pass and the rig's bones. SetUp stops short of the state machine: a test that
 * needs it adds its states first, then calls AddMachine, then steps frames. The scene owns the
 * objects, and the fixture only keeps plain pointers to them, which are not valid after TearDown.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/character_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/mesh_renderer.h"
#include "game/views/animation/ik_controller.h"
#include "game/views/animation/lerp_to.h"
#include "game/views/animation/player_animation_controller.h"

namespace animation_test {

// Step passes 1.0f / kFps as the frame time, so an easing speed of 5 covers 5/60, about 0.083, of
// the remaining way in one frame, and Step(kFps) is one second.
inline constexpr int kFps = 60;

// The character's animator states; each plays a built-in motion.
inline const char* kController = R"({
  "layers": [{"name": "Base", "ikPass": true, "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"},
    {"name": "FastRun", "clip": "Run", "speed": 1.5}, {"name": "Fly", "clip": "Fly"},
    {"name": "Stumble", "clip": "Jump"},
    {"name": "Win_01", "clip": "Dance"}, {"name": "Win_02", "clip": "Dance"},
    {"name": "Win_03", "clip": "Dance"}, {"name": "Win_04", "clip": "Dance"},
    {"name": "Lose_01", "clip": "Idle"}, {"name": "Lose_02", "clip": "Idle"},
    {"name": "Lose_03", "clip": "Idle"}, {"name": "Lose_04", "clip": "Idle"}]}]})";

// A character as content builds it: the state machine on the root, the animator, rig and
// hand IK on "Avatar" over a skeleton, hand proxies and targets, and a ball prop.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::AnimatorController::ClearCache();
    root = Make("Character");
    avatar = Make("Avatar", &root->transform());
    animator = avatar->AddComponent<engine::Animator>();
    std::string error;
    animator->SetController(
        engine::AnimatorController::FromJson(nlohmann::json::parse(kController), "test", error));
    // If the JSON is not accepted, the parser's message is printed here. EXPECT does not stop
    // SetUp, so the rest of the character is still built.
    EXPECT_TRUE(animator->controller()) << error;
    rig = avatar->AddComponent<engine::CharacterRig>();
    engine::BuildCharacterBody(*avatar, engine::Vec4(1));
    leftProxy = MakeProxy("LeftProxy");
    rightProxy = MakeProxy("RightProxy");
    ik = avatar->AddComponent<IkController>();
    ik->leftHandTarget = leftProxy;
    ik->rightHandTarget = rightProxy;
    // The two targets mirror each other across x. They are not connected to the proxies here: a
    // proxy holds still until it is given a target.
    rightTarget = &Make("RightTarget", &root->transform())->transform();
    rightTarget->setLocalPosition(engine::Vec3(0.3f, 1.3f, 0.4f));
    leftTarget = &Make("LeftTarget", &root->transform())->transform();
    leftTarget->setLocalPosition(engine::Vec3(-0.3f, 1.3f, 0.4f));
    ball = Make("Ball", &root->transform())->AddComponent<engine::MeshRenderer>();
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }

  engine::GameObject* Make(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::Scene::Active().CreateObject(name, parent);
  }
  LerpTo* MakeProxy(const std::string& name) {
    auto* p = Make(name, &root->transform())->AddComponent<LerpTo>();
    // A new LerpTo follows only y and ignores rotation, but a hand proxy has to take on the whole
    // pose of its target.
    p->axis = LerpToAxis::All;
    p->includeRotation = true;
    p->rotationSlerpSpeed = 5.0f;
    return p;
  }
  template <class S>
  S* AddState() {
    return root->AddComponent<S>();
  }
  // After the states: the machine collects them when it is enabled.
  PlayerAnimationController* AddMachine() {
    machine = root->AddComponent<PlayerAnimationController>();
    machine->ballRenderer = ball;
    return machine;
  }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / kFps);
  }

  engine::GameObject* root = nullptr;
  engine::GameObject* avatar = nullptr;
  engine::Animator* animator = nullptr;
  engine::CharacterRig* rig = nullptr;
  IkController* ik = nullptr;
  LerpTo* leftProxy = nullptr;
  LerpTo* rightProxy = nullptr;
  engine::Transform* leftTarget = nullptr;
  engine::Transform* rightTarget = nullptr;
  engine::MeshRenderer* ball = nullptr;
  // Stays null until AddMachine, so the IK and bone tests run without a state machine.
  PlayerAnimationController* machine = nullptr;
};

}  // namespace animation_test

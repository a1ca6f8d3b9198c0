/*
 * Runs the element controllers one by one against the fixture's runtime and checks what they leave
 * on their objects. Collision and trigger handlers are called directly with hand-made input, while
 * flights, spins and delays run through Step, so frame counts stand for seconds. Prefabs that the
 * pool or a board needs are written to the temporary folder before the object that uses them is
 * asked for. Several tests first put a field into the opposite state, so that a call which should
 * do nothing, or should clear it, can be told apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "elements_fixture.h"
#include "engine/core/contact.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/destruction/destructible_body.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/tween/tween.h"
#include "game/services/core/dbg.h"
#include "game/views/elements/box_view_controller.h"
#include "game/views/elements/cube_view_controller.h"
#include "game/views/elements/endboard_piece_view_controller.h"
#include "game/views/elements/endboard_view_controller.h"
#include "game/views/elements/particle_view_controller.h"
#include "game/views/elements/pick_up_view_controller.h"
#include "game/views/elements/thunderbolt_view_controller.h"
#include "game/views/elements/vl_blade.h"

namespace elements_test {
namespace {

// Returns the controller and hands the object back through go. The renderer gets its shared
// material before Show, so a test can give two boxes the same material and see whether they stay
// apart.
BoxViewController* MakeBox(engine::GameObject*& go,
                           const std::shared_ptr<engine::Material>& shared) {
  go = engine::Scene::Active().CreateObject("Box");
  go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
  auto* box = go->AddComponent<BoxViewController>();
  box->Show();
  return box;
}

// Fills in just the touching object; the contact list and the other fields keep their defaults, so
// the box has to decide by that object.
engine::Collision TouchedBy(engine::GameObject& other) {
  engine::Collision c;
  c.gameObject = &other;
  return c;
}

TEST_F(ElementsTest, BoxesExplodeOnBallsAndPlayersAndHighlightTheirOwnMaterial) {
  auto shared = std::make_shared<engine::Material>();
  engine::GameObject* a = nullptr;
  engine::GameObject* b = nullptr;
  BoxViewController* box = MakeBox(a, shared);
  BoxViewController* other = MakeBox(b, shared);
  ASSERT_NE(box->mat, nullptr);
  // Both boxes were given one shared material, so different pointers show that each now has its
  // own and a highlight cannot spread to the other.
  EXPECT_NE(box->mat, other->mat);

  box->SetHighlighted(true);
  EXPECT_TRUE(box->mat->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(other->mat->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
  // Switched off behind the controller's back: if the second SetHighlighted(true) did any work,
  // the keyword would be on again.
  box->mat->DisableKeyword("_EMISSION");
  box->SetHighlighted(true);  // already highlighted: nothing happens
  EXPECT_FALSE(box->mat->IsKeywordEnabled("_EMISSION"));
  // The mirror case: the keyword is on while the controller still counts as not highlighted, so
  // SetHighlighted(false) must leave it on.
  other->mat->EnableKeyword("_EMISSION");
  other->SetHighlighted(false);  // not highlighted: nothing happens
  EXPECT_TRUE(other->mat->IsKeywordEnabled("_EMISSION"));

  // These tags must not set the box off; all three touch the same box, which the Player tag then
  // explodes.
  for (const char* tag : {"Untagged", "Enemy", "Ground"}) {
    engine::GameObject* toucher = engine::Scene::Active().CreateObject(tag);
    toucher->setTag(tag);
    box->OnCollisionEnter(TouchedBy(*toucher));
  }
  EXPECT_FALSE(box->IsExploded());
  engine::GameObject* player = engine::Scene::Active().CreateObject("P");
  player->setTag("Player");
  box->OnCollisionEnter(TouchedBy(*player));
  EXPECT_TRUE(box->IsExploded());
  engine::GameObject* ball = engine::Scene::Active().CreateObject("B");
  ball->setTag("Ball");
  other->OnCollisionEnter(TouchedBy(*ball));
  EXPECT_TRUE(other->IsExploded());

  box->Show();  // drawn again: the flags stay
  EXPECT_TRUE(box->IsExploded());
  EXPECT_TRUE(box->isHighlighted);
}

TEST_F(ElementsTest, CubesFlyOverTheMidpointAndSettleKinematic) {
  engine::Vec3 first, second;
  // The midpoint of the two ends is (2, 2, 5). The first control point keeps its x and z but lifts
  // y to 8; the second is the midpoint itself.
  CubeViewController::FlightControls({0.0f, 1.0f, 0.0f}, {4.0f, 3.0f, 10.0f}, first, second);
  EXPECT_EQ(first, engine::Vec3(2.0f, 8.0f, 5.0f));  // M.y = 2: 2 x 2 + 4
  EXPECT_EQ(second, engine::Vec3(2.0f, 2.0f, 5.0f));

  engine::GameObject* go = engine::Scene::Active().CreateObject("Cube");
  go->transform().setPosition({0.0f, 1.0f, 0.0f});
  go->transform().setEulerAngles({10.0f, 20.0f, 30.0f});
  auto* cube = go->AddComponent<CubeViewController>();
  cube->collider = go->AddComponent<engine::BoxCollider>();
  cube->rigid = go->AddComponent<engine::RigidBody>();
  cube->rigid->setUseGravity(false);
  // Starts out kinematic so that the check after Show proves that Show released the body.
  cube->rigid->setIsKinematic(true);
  cube->Show();
  EXPECT_FALSE(cube->rigid->isKinematic());
  std::vector<CubeViewController*> list;
  // Place adds the cube to the caller's list and turns its collider off for the flight; the checks
  // after the loop expect it back on.
  cube->Place({4.0f, 3.0f, 10.0f}, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_FALSE(cube->collider->enabled());
  float highest = 0.0f;
  // 40 frames are about 0.67 s, by which time the flight must have ended. The height is sampled
  // after each frame because the final position says nothing about the path.
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    highest = std::max(highest, go->transform().position().y);
  }
  // The ends lie at y 1 and y 3, so a straight path would never rise above 3.
  EXPECT_GT(highest, 3.5f);  // over the curve's rise
  const engine::Vec3 p = go->transform().position();
  EXPECT_NEAR(p.x, 4.0f, 1e-3f);
  EXPECT_NEAR(p.y, 3.0f, 1e-3f);
  EXPECT_NEAR(p.z, 10.0f, 1e-3f);
  EXPECT_TRUE(cube->rigid->isKinematic());
  EXPECT_TRUE(cube->collider->enabled());
  // The cube began at 10, 20 and 30 degrees, so landing must also have turned it upright.
  EXPECT_NEAR(glm::length(go->transform().eulerAngles()), 0.0f, 1e-3f);
}

TEST_F(ElementsTest, PickUpsSpinAboutTheWorldUp) {
  engine::GameObject* go = engine::Scene::Active().CreateObject("PickUp");
  auto* pickUp = go->AddComponent<PickUpViewController>();
  // Set by hand so that Show can be seen to clear it.
  pickUp->isDirty = true;
  pickUp->Show();
  EXPECT_EQ(pickUp->rotateVector, engine::Vec3(0.0f, 45.0f, 0.0f));
  EXPECT_FALSE(pickUp->isDirty);
  // 60 frames are 1 s, and 45 degrees a second gives about 45 degrees; the tolerance of 1 degree
  // allows for frame timing.
  Step(60);
  EXPECT_NEAR(go->transform().eulerAngles().y, 45.0f, 1.0f);
}

TEST_F(ElementsTest, ABoltReportsOneBoostWhenItIsHomeAndGoesBackToThePool) {
  // The pool loads this by the path "Prefabs/Bolt", so it has to be on disk before GetObject.
  Write("Prefabs/Bolt", R"({"name":"Bolt","components":[{"type":"ThunderboltViewController"}]})");
  int boosts = 0;
  // Counts the events and ignores their payload; the total lives in the test's own variable, which
  // the checks read directly.
  struct Counter {
    int* n;
    void On(const EventPayload*) { ++*n; }
  } counter{&boosts};
  MiniBus::SubscribeToEvent(GameEvent::UPDATE_BOOST, GameEventHandler(&counter, &Counter::On));
  engine::GameObject* go = ObjectPool::GetInstance().GetObject("Prefabs/Bolt");
  go->transform().setLocalPosition({0.0f, 2.0f, 5.0f});
  auto* bolt = go->GetComponent<ThunderboltViewController>();
  bolt->Show();
  Step(60);  // 1 s of the 1.4 s
  EXPECT_EQ(boosts, 0);
  EXPECT_TRUE(go->activeSelf());
  // 60 + 30 frames make 1.5 s, just past the 1.4 s, so the boost must have arrived by now.
  Step(30);
  EXPECT_EQ(boosts, 1);
  EXPECT_FALSE(go->activeSelf());              // returned
  EXPECT_EQ(engine::Tween::ActiveCount(), 0);  // the endless spin went with it
  // Two more seconds show that the returned bolt does not report a second time.
  Step(120);
  EXPECT_EQ(boosts, 1);
}

// Counts each reset and then runs the real one. Reset is virtual, so resets called by the base
// class after its delay are counted as well as those the test calls.
struct CountingParticles : ParticleViewController {
  int resets = 0;
  void Reset() override {
    ++resets;
    ParticleViewController::Reset();
  }
};

TEST_F(ElementsTest, ParticleEffectsReturnAfterTheirDelayUnlessResetBefore) {
  engine::GameObject* go = engine::Scene::Active().CreateObject("Sparkles");
  auto* fx = go->AddComponent<CountingParticles>();
  fx->Show();
  Step(12);  // 0.2 s
  fx->Reset();
  EXPECT_TRUE(fx->isDestroyed);
  // 12 + 30 frames are 0.7 s after Show, beyond the 0.5 s delay. The count stays at 1, so the
  // delay does not reset an effect that is already destroyed.
  Step(30);  // past 0.5 s
  EXPECT_EQ(fx->resets, 1);

  // Shown again within an earlier delay: the earlier delay resets it.
  fx->Show();
  Step(12);
  fx->Reset();
  fx->Show();
  Step(24);  // 0.6 s after the first Show, 0.4 s after the second
  // The count was 1 before this part; the reset by hand makes 2 and the first Show's delay, which
  // ends at 0.5 s, makes 3. The second Show's own delay would end 0.7 s after the first Show, so
  // it cannot be the cause.
  EXPECT_EQ(fx->resets, 2 + 1);
  EXPECT_TRUE(fx->isDestroyed);
}

TEST_F(ElementsTest, EndBoardPiecesAreNumberedAndColouredAlongTheBoard) {
  // The renderer and the text sit on separate children, after one that has no components, so a
  // piece cannot count on its first child.
  Write("Prefabs/EndboardPiece", R"({"name":"EndboardPiece","components":[
      {"type":"EndboardPieceViewController"}],"children":[
      {"name":"Edge"},
      {"name":"Slab","components":[{"type":"MeshRenderer","fields":{"mesh":"Box"}}]},
      {"name":"Label","components":[{"type":"WorldText"}]}]})");
  // Set before Show, which lays the pieces out; it is both the spacing along z and the z scale of
  // a piece.
  Config().boardLength = 2.0f;
  engine::GameObject* go = engine::Scene::Active().CreateObject("Board");
  go->transform().setPosition({0.0f, 0.0f, 100.0f});
  auto* board = go->AddComponent<EndboardViewController>();
  board->Count = 3;
  board->startColor = engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  board->endColor = engine::Vec4(0.9f, 0.3f, 0.6f, 1.0f);
  board->Show();
  ASSERT_EQ(board->pieces.size(), 3u);
  const char* labels[] = {"+100", "+200", "+300"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EndboardPieceViewController* piece = board->pieces[static_cast<std::size_t>(i)];
    EXPECT_EQ(piece->transform().parent(), &go->transform());
    const engine::Vec3 local = piece->transform().localPosition();
    // Pieces are placed by their centres, half a length in: 1, 3 and 5 for a length of 2.
    EXPECT_NEAR(local.z, 1.0f + 2.0f * static_cast<float>(i), 1e-5f);
    EXPECT_NEAR(local.y, -1.5f, 1e-5f);
    EXPECT_EQ(piece->transform().localScale(), engine::Vec3(22.0f, 3.0f, 2.0f));
    EXPECT_EQ(piece->label->text, labels[i]);
    // The blend divides by the count, not by the count less one, so the last of three pieces stops
    // at 2/3: its red is 0.6, not the end colour's 0.9.
    const float t = static_cast<float>(i) / 3.0f;
    EXPECT_NEAR(piece->rend->color().x, 0.9f * t, 1e-5f);
    EXPECT_NEAR(piece->rend->color().y, 0.3f * t, 1e-5f);
    EXPECT_TRUE(piece->rend->hasColorOverride());
  }
  // The piece reached along the board.
  EXPECT_EQ(board->PieceIndexAt({0.0f, 0.0f, 99.0f}), -1);
  // The board begins at z 100, so a point at 99 has no piece and earns nothing.
  EXPECT_EQ(board->RewardAt({0.0f, 0.0f, 99.0f}), 0);
  // 0.5 along the board falls in the first piece, which covers 0 to 2; the sideways offset of 5
  // does not matter.
  EXPECT_EQ(board->PieceIndexAt({5.0f, 0.0f, 100.5f}), 0);
  // 3.2 along divided by the length of 2 gives 1.6, so index 1 and the second label's 200.
  EXPECT_EQ(board->RewardAt({0.0f, 0.0f, 103.2f}), 200);
  // 40 along would be index 20, which is held to the last index, 2.
  EXPECT_EQ(board->RewardAt({0.0f, 0.0f, 140.0f}), 300);  // past the end: the last piece

  board->Reset();
  EXPECT_FALSE(board->alive);
  EXPECT_TRUE(board->pieces.empty());
  EXPECT_EQ(go->GetComponentsInChildren<EndboardPieceViewController>(false).size(), 0u);
  // This point lay on the first piece before the reset; with no pieces the answer must be -1
  // rather than a held index.
  EXPECT_EQ(board->PieceIndexAt({0.0f, 0.0f, 101.0f}), -1);

  // A count of zero and a negative one both give an empty board, and Show must cope with each.
  board->Count = 0;
  board->Show();
  EXPECT_TRUE(board->pieces.empty());
  board->Count = -2;
  board->Show();
  EXPECT_TRUE(board->pieces.empty());
}

}  // namespace
}  // namespace elements_test

namespace elements_test {
namespace {

TEST_F(ElementsTest, ABladeQueuesCutsOnlyOnItsSliceLayers) {
  // The fixture does not register the destruction components, so this test does it before any are
  // added.
  engine::RegisterDestructionComponents();
  // Created inactive so that the layer mask and force are set before activation; targetLayer is
  // checked straight after it and must already hold the mask, 1 << 8 = 256.
  engine::GameObject* bladeObject = engine::Scene::Active().CreateInactiveObject("Blade");
  bladeObject->transform().setPosition({1.5f, 2.0f, 3.0f});
  auto* blade = bladeObject->AddComponent<VLBlade>();
  blade->sliceLayer = 1u << 8;
  blade->force = 5.0f;
  blade->affectInactive = true;
  bladeObject->SetActive(true);
  EXPECT_EQ(blade->targetLayer, 256);
  const auto plane = blade->GetSlicePlane();
  // The plane is a pair: a point, which is the blade's position, and a normal, which for an
  // unrotated blade points along -x.
  EXPECT_EQ(plane.first, engine::Vec3(1.5f, 2.0f, 3.0f));
  EXPECT_EQ(plane.second, engine::Vec3(-1.0f, 0.0f, 0.0f));

  // Makes a target with all the parts a cut needs and returns its collider, which is what the
  // trigger handler takes. The layer number goes into the name, so the test can look for the
  // target and its half later.
  auto target = [](int layer) {
    engine::GameObject* go = engine::Scene::Active().CreateObject("Target" + std::to_string(layer));
    go->setLayer(layer);
    go->transform().setPosition({1.7f, 2.0f, 3.0f});  // the blade's plane cuts it
    go->AddComponent<engine::MeshRenderer>()->SetMesh("Box");
    auto* collider = go->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::RigidBody>()->setUseGravity(false);
    go->AddComponent<engine::DestructibleBody>();
    return collider;
  };
  engine::BoxCollider* onLayer = target(8);
  engine::BoxCollider* offLayer = target(9);
  // Its layer number equals the mask's value. It must not be cut, because the mask stands for
  // layer 8 and not for layer 256.
  engine::BoxCollider* maskValue = target(256);
  // The plane is logged while this flag is on. It is static, so it is turned off again after the
  // triggers to keep it from carrying over into later tests.
  Dbg::isLoggable = true;
  engine::LogCapture log;
  for (engine::BoxCollider* c : {onLayer, offLayer, maskValue}) blade->OnTriggerEnter(*c);
  Dbg::isLoggable = false;
  auto* cut = onLayer->gameObject().GetComponent<engine::DestructibleBody>();
  // The trigger only queues the plane; the body is cut in the next Step, and until then the queue
  // can be inspected.
  ASSERT_EQ(cut->pendingPlanes().size(), 1u);
  EXPECT_EQ(cut->sliceForce, 5.0f);
  EXPECT_TRUE(cut->affectInactive);
  EXPECT_TRUE(log.Contains("plane : (1.50, 2.00, 3.00)  (-1.00, 0.00, 0.00)"));
  EXPECT_TRUE(
      offLayer->gameObject().GetComponent<engine::DestructibleBody>()->pendingPlanes().empty());
  EXPECT_TRUE(
      maskValue->gameObject().GetComponent<engine::DestructibleBody>()->pendingPlanes().empty());

  // A body that is not ready is left alone; one without the kit too.
  Step();
  // After the cut the target is gone under its old name, and a half is found with "_A" added to
  // it.
  EXPECT_EQ(engine::Scene::Active().Find("Target8"), nullptr);
  engine::GameObject* half = engine::Scene::Active().Find("Target8_A");
  ASSERT_NE(half, nullptr);
  blade->Slice(half, blade->GetSlicePlane());
  EXPECT_TRUE(
      half->GetComponent<engine::DestructibleBody>()->pendingPlanes().empty());  // cooling down
  // There is nothing to check on an object without a destructible body: the call just has to
  // return.
  blade->Slice(engine::Scene::Active().CreateObject("Plain"), blade->GetSlicePlane());
}

}  // namespace
}  // namespace elements_test

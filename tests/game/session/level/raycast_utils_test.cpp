/*
 * Checks the RaycastUtils probes against hand-placed box colliders, and the first-frame set-up of
 * GlobalReferences. No Main is needed: the probes work on the active scene, which holds just what
 * a test puts there. Box faces follow from centre and size, so a box at z 5 with size 2 has its
 * near face at z 4, and hits and misses are chosen close to the reach of a probe.
 */
#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/session/level/global_references.h"
#include "game/session/level/raycast_utils.h"

namespace {

using engine::Vec3;

class RaycastUtilsTest : public ::testing::Test {
 protected:
  // The runtime is shared by the whole process, so without a reset on both sides boxes from one
  // test could be hit in the next.
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override { engine::Runtime::Get().Reset(); }

  // A unit-scaled box of `size` centred at `center` on the named layer.
  static engine::GameObject* Box(const char* layer, Vec3 center, Vec3 size) {
    // The layer name doubles as the object name.
    engine::GameObject* go = engine::Scene::Active().CreateObject(layer);
    go->setLayer(engine::Layers::NameToLayer(layer));
    go->transform().setPosition(center);
    go->AddComponent<engine::BoxCollider>()->setSize(size);
    return go;
  }
  // Adds a new object per call. It has no collider, so probes left from earlier calls do not get
  // in the way of a ray.
  static engine::Transform& Probe(Vec3 at) {
    engine::GameObject* go = engine::Scene::Active().CreateObject("Probe");
    go->transform().setPosition(at);
    return go->transform();
  }
};

TEST_F(RaycastUtilsTest, ObstacleForceIsTheHitPointRelativeToTheObstacle) {
  Box("Obstacle", Vec3(0, 0, 5), Vec3(2));
  // The sphere (radius 0.5) touches the box face at z 4 after travelling 1.5 of its 2 units.
  const Vec3 force =
      RaycastUtils::GetForceFromObstacles(Probe(Vec3(0, 0, 2.5f)), Vec3(0, 0, 1), "Obstacle");
  // The hit at z 4 less the obstacle's centre at z 5 gives -1, a push back toward the probe.
  EXPECT_NEAR(force.z, -1.0f, 1e-3f);
  EXPECT_NEAR(force.x, 0.0f, 1e-3f);

  struct Miss {
    Vec3 from, dir;
    const char* layer;
  };
  const Miss misses[] = {
      {Vec3(0, 0, 1), Vec3(0, 0, 1), "Obstacle"},      // 2.5 away: out of reach
      {Vec3(0, 0, 2.5f), Vec3(0, 0, -1), "Obstacle"},  // looking away
      {Vec3(0, 0, 2.5f), Vec3(0, 0, 1), "Ground"},     // another layer
  };
  for (const Miss& m : misses) {
    EXPECT_EQ(RaycastUtils::GetForceFromObstacles(Probe(m.from), m.dir, m.layer), Vec3(0))
        << m.layer;
  }
  // The overload that takes a layer mask: the obstacle is within reach, but its layer is not in
  // the mask.
  EXPECT_EQ(RaycastUtils::GetForceFromObstacles(Probe(Vec3(0, 0, 2.5f)), Vec3(0, 0, 1),
                                                engine::Layers::GetMask({"Enemy"})),
            Vec3(0));
}

TEST_F(RaycastUtilsTest, GroundProbeLooksDownFromHeightTen) {
  Box("Ground", Vec3(0, -1, 0), Vec3(20, 2, 20));    // top at 0
  Box("Ground", Vec3(0, -13, 40), Vec3(20, 2, 20));  // top at -12: beyond the 20 units from 10
  Box("Obstacle", Vec3(0, 3, 0), Vec3(2));           // not ground

  const engine::RaycastHit hit =
      RaycastUtils::GetGroundRayCastAtPos(Vec3(0, -50, 0));  // y is ignored
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  // From height 10 a 20 unit ray ends at y -10, two short of this top at -12.
  EXPECT_EQ(RaycastUtils::GetGroundRayCastAtPos(Vec3(0, 0, 40)).collider, nullptr);
  // No box lies under z 100, since the farther one ends at z 50.
  EXPECT_EQ(RaycastUtils::GetGroundRayCastAtPos(Vec3(0, 0, 100)).collider, nullptr);
}

TEST_F(RaycastUtilsTest, EndboardProbeStartsFiveAboveAndReachesThirty) {
  Box("EndBoard", Vec3(0, -1, 0), Vec3(10, 2, 10));  // top at 0
  engine::RaycastHit hit;
  // The ray starts at 2 + 5 = 7 and meets the top after 7 units.
  EXPECT_TRUE(RaycastUtils::GetEndboardTopHit(Probe(Vec3(0, 2, 0)), hit));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_TRUE(RaycastUtils::GetEndboardTopHit(Probe(Vec3(0, -4, 0)),
                                              hit));  // below it: 5 up clears the top
  EXPECT_FALSE(RaycastUtils::GetEndboardTopHit(Probe(Vec3(0, 26, 0)), hit));  // 31 above the top
  // The board spans x -5 to 5, so a ray at x 20 passes beside it.
  EXPECT_FALSE(RaycastUtils::GetEndboardTopHit(Probe(Vec3(20, 2, 0)), hit));
}

TEST(GlobalReferencesTest, FirstFrameOpensTenIdleWaveSlots) {
  engine::Runtime::Get().Reset();
  engine::GameObject* go = engine::Scene::Active().CreateObject("Globals");
  auto* refs = go->AddComponent<GlobalReferences>();
  // Values set after AddComponent show that the frame step below overwrites them, including a
  // timer list of the wrong length.
  refs->waveCounter = 4;
  refs->waveTimers = {1.0f};
  engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  EXPECT_EQ(refs->waveCounter, 0);
  EXPECT_EQ(refs->wavesIsMoving, std::vector<bool>(10, false));
  EXPECT_EQ(refs->waveTimers, std::vector<float>(10, 0.0f));
  EXPECT_EQ(refs->collisionWaveOffsets, std::vector<float>(10, 0.0f));
  EXPECT_EQ(refs->collisionVectors, std::vector<engine::Vec4>(10, engine::Vec4(0.0f)));
  engine::Runtime::Get().Reset();
}

}  // namespace

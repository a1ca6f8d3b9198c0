/*
 * Checks a walker that moves along a path at constant speed, drops onto the ground below it and
 * stops after one path length. The fixture lays a closed square path at height 5 over a box whose
 * top is at 2. The tests step frames and compare the walker with the path seen from above.
 */
#include "game/debug/behaviours/path_follower_test.h"

#include "behaviours_fixture.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/path/course_path.h"
#include "engine/physics/collider.h"

namespace behaviours_test {
namespace {

using engine::Vec3;

class PathFollowerTestTest : public BehavioursTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the runtime; objects made before it would not
    // survive.
    BehavioursTest::SetUp();
    ASSERT_TRUE(engine::Layers::Load(std::string(RS_CONTENT_DIR) + "/layers.json"));
    engine::GameObject* ground = Make("Ground");
    ground->setLayer(engine::Layers::NameToLayer("Ground"));
    ground->transform().setPosition(Vec3(0, 1, 0));
    ground->AddComponent<engine::BoxCollider>()->setSize(Vec3(100, 2, 100));  // top at y = 2
    engine::GameObject* p = Make("Path");
    path = p->AddComponent<engine::CoursePath>();
    path->points = {{0, 5, 0}, {10, 5, 0}, {10, 5, 10}, {0, 5, 10}};
    path->closed = true;
    walker = Make("Walker")->AddComponent<PathFollowerTest>();
    walker->path = path;
    walker->speed = 6.0f;
    walker->shouldRun = true;
  }
  engine::CoursePath* path = nullptr;
  PathFollowerTest* walker = nullptr;
};

TEST_F(PathFollowerTestTest, WalksThePathOnTheGroundAndStopsAfterItsLength) {
  engine::LogCapture log;
  Step();
  EXPECT_NEAR(walker->pathLength, path->length(), 1e-4f);
  // The mask has one bit set, at the position given by the layer's number.
  EXPECT_EQ(walker->groundMask, 1u << engine::Layers::NameToLayer("Ground"));
  EXPECT_TRUE(log.Contains("hit ground at 2"));
  // Ground height 2 plus a gap of 0.2.
  EXPECT_NEAR(walker->transform().position().y, 2.2f, 1e-4f);
  Step(kFps);
  // On the path (seen from above), heading along it.
  const Vec3 p = walker->transform().position();
  // The walker is down on the ground, so its height is replaced by the path's 5 before looking for
  // the closest point.
  const float d = path->ClosestDistanceAlongPath(Vec3(p.x, 5, p.z));
  // 61 frames have run, 1 + 60, so the distance is 6 * 61 / 60 = 6.1.
  EXPECT_NEAR(d, 6.0f * 61.0f / kFps, 0.3f);
  const Vec3 onPath = path->PointAtDistance(d);
  EXPECT_LT(engine::Distance(Vec3(p.x, 5, p.z), onPath), 0.3f);
  EXPECT_GT(glm::dot(walker->transform().forward(), path->DirectionAtDistance(d)), 0.95f);
  // Past the whole length it stands still for good.
  Step(static_cast<int>(path->length() / 6.0f * kFps) + 5);
  // The walker itself sets its speed to zero, so further frames add no distance.
  EXPECT_EQ(walker->speed, 0.0f);
  const Vec3 stopped = walker->transform().position();
  Step(10);
  ExpectNear(walker->transform().position(), stopped, 1e-5f);
}

TEST_F(PathFollowerTestTest, WithoutGroundBelowItKeepsThePathHeight) {
  walker->heightOffset = -10.0f;  // the ray starts under the ground and finds nothing
  Step(2);
  // The ray starts at 5 - 10 = -5, below the box, so the height is left at the path's own 5.
  EXPECT_NEAR(walker->transform().position().y, 5.0f, 1e-4f);
  walker->dstTravelled = 5.0f;
  walker->heightOffset = 10.0f;
  // Called directly, it places the walker at distance 5 without a frame. The ray now starts above
  // the box, so the height is 2.2 again.
  walker->OnValidate();
  ExpectNear(walker->transform().position(),
             Vec3(path->PointAtDistance(5.0f).x, 2.2f, path->PointAtDistance(5.0f).z));
}

}  // namespace
}  // namespace behaviours_test

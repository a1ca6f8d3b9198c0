#include <cmath>
#include <vector>

#include "engine/render/line_renderer.h"
#include "game/effects/launch_arc_renderer.h"
#include "tests/game/effects/effects_fixture.h"

namespace effects_test {
namespace {

using engine::Vec3;

class LaunchArcTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    engine::Physics::setGravity(Vec3(0.0f, -9.81f, 0.0f));
    LaunchArcRenderer::OnColliderHit().AddListener(
        LaunchArcRenderer::ColliderHitEvent::Listener(this, &LaunchArcTest::OnHit));
  }
  void TearDown() override {
    LaunchArcRenderer::OnColliderHit().RemoveListener(
        LaunchArcRenderer::ColliderHitEvent::Listener(this, &LaunchArcTest::OnHit));
    EffectsTest::TearDown();
  }
  void OnHit(engine::GameObject* hit) { hits_.push_back(hit); }

  // An arc at `origin`, elevation `angle`, with the shipped ground marker.
  LaunchArcRenderer* Arc(Vec3 origin, float angle) {
    engine::GameObject* go = scene().CreateInactiveObject("Arc");
    go->transform().setPosition(origin);
    go->AddComponent<engine::LineRenderer>();
    auto* arc = go->AddComponent<LaunchArcRenderer>();
    arc->angle = angle;
    arc->groundProjectionTemplate = "Effects/ArcMarker";
    go->SetActive(true);
    return arc;
  }
  static const std::vector<Vec3>& Points(const LaunchArcRenderer* arc) {
    return arc->lineRenderer->positions();
  }

  std::vector<engine::GameObject*> hits_;
};

TEST_F(LaunchArcTest, SamplesTheProjectilePathAlongTheHeading) {
  const Vec3 p(1.0f, 2.0f, 3.0f);
  LaunchArcRenderer* arc = Arc(p, 45.0f);
  EXPECT_FLOAT_EQ(arc->g, 9.81f);
  ASSERT_NE(arc->projection, nullptr);
  EXPECT_FALSE(arc->projection->activeSelf()) << "hidden until the curve is drawn";
  EXPECT_EQ(arc->lineRenderer, arc->GetComponent<engine::LineRenderer>());

  arc->UpdateRenderArc(10.0f, 90.0f);
  EXPECT_TRUE(Points(arc).empty()) << "drawn on the next frame";
  Step();
  // Nothing in reach: all 500 samples, the first one the launch point, no hit raised.
  const std::vector<Vec3>& pts = Points(arc);
  ASSERT_EQ(pts.size(), 500u);
  EXPECT_TRUE(hits_.empty());
  EXPECT_EQ(pts[0], p);
  // Heading 90: along +z. At d = 5 the sample is 5 - 9.81 x 25 / 100 above the start.
  EXPECT_NEAR(pts[50].x, p.x, 1e-4f);
  EXPECT_NEAR(pts[50].z, p.z + 5.0f, 1e-4f);
  EXPECT_NEAR(pts[50].y - p.y, 5.0f - 9.81f * 25.0f / 100.0f, 1e-3f);
  EXPECT_NEAR(pts.back().z - p.z, 49.9f, 1e-3f);
  const Vec3 dir = glm::normalize(pts[1] - pts[0]);
  EXPECT_NEAR(glm::length(arc->GetLaunchDiretion() - dir), 0.0f, 1e-5f);
  EXPECT_EQ(arc->GetLastPoint(), pts.back());
  // The marker slides under the end at its own height.
  const Vec3 marker = arc->projection->transform().position();
  EXPECT_TRUE(arc->projection->activeSelf());
  EXPECT_FLOAT_EQ(marker.x, pts.back().x);
  EXPECT_FLOAT_EQ(marker.z, pts.back().z);
  EXPECT_FLOAT_EQ(marker.y, 0.03f);

  // Heading 0: along +x; the curve follows a moved launcher on the next frame.
  arc->transform().setPosition(Vec3(0.0f));
  arc->UpdateRenderArc(10.0f, 0.0f);
  Step();
  EXPECT_NEAR(Points(arc)[50].x, 5.0f, 1e-4f);
  EXPECT_NEAR(Points(arc)[50].z, 0.0f, 1e-4f);
}

TEST_F(LaunchArcTest, TheFirstColliderCutsTheCurve) {
  // A wall across the path, its face 9.55 units ahead (between two samples); one on the ignore
  // layer nearer is passed through.
  engine::GameObject* wall = Box("Wall", Vec3(0, 0, 10.05f), Vec3(20, 40, 1));
  Box("Ghost", Vec3(0, 0, 5), Vec3(20, 40, 1), "Ignore Raycast");
  LaunchArcRenderer* arc = Arc(Vec3(0, 1, 0), 30.0f);
  arc->UpdateRenderArc(12.0f, 90.0f);
  Step();
  const std::vector<Vec3>& pts = Points(arc);
  ASSERT_EQ(hits_.size(), 1u);
  EXPECT_EQ(hits_[0], wall);
  EXPECT_NEAR(pts.back().z, 9.55f, 1e-3f) << "the hit point on the wall's near face";
  EXPECT_EQ(pts.size(), 97u) << "the samples d = 0 .. 9.5, then the hit point";
  const Vec3 marker = arc->projection->transform().position();
  EXPECT_FLOAT_EQ(marker.z, pts.back().z);

  // A surface that a sample lands on exactly still cuts the curve there.
  hits_.clear();
  engine::GameObject::Destroy(wall);
  Step();
  LaunchArcRenderer* steep = Arc(Vec3(8, 1, 0), 40.0f);
  Box("Face", Vec3(8, 2, 20), Vec3(10, 4, 0.8f));  // near face at z = 19.6, the 196th sample
  steep->UpdateRenderArc(15.0f, 90.0f);
  Step();
  EXPECT_NEAR(Points(steep).back().z, 19.6f, 1e-3f);
  EXPECT_EQ(hits_.size(), 1u);
  engine::GameObject::Destroy(&steep->gameObject());

  // A collider across the first segment: exactly the start and the hit point, and the
  // launch direction points at the hit.
  hits_.clear();
  Box("Close", Vec3(0, 1, 0.06f), Vec3(20, 40, 0.02f));
  Step();
  ASSERT_EQ(Points(arc).size(), 2u);
  EXPECT_EQ(Points(arc)[0], Vec3(0, 1, 0));
  EXPECT_NEAR(Points(arc)[1].z, 0.05f, 1e-4f);
  const Vec3 expected = glm::normalize(Points(arc)[1] - Points(arc)[0]);
  EXPECT_NEAR(glm::length(arc->lastCalculatedLaunchDirection - expected), 0.0f, 1e-5f);
  EXPECT_EQ(hits_.size(), 1u);
}

TEST_F(LaunchArcTest, RemovedArcStaysEmptyAndHidden) {
  LaunchArcRenderer* arc = Arc(Vec3(0.0f), 45.0f);
  arc->UpdateRenderArc(10.0f, 90.0f);
  Step(2);
  ASSERT_FALSE(Points(arc).empty());
  arc->RemoveRenderArc();
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_TRUE(Points(arc).empty());
    EXPECT_FALSE(arc->projection->activeSelf());
  }
  EXPECT_EQ(arc->GetLastPoint(), Vec3(0.0f)) << "nothing drawn: the launch point";
}

// Speed 0 and a vertical elevation divide by zero in the arc formula: the line shows the
// straight fall instead, down to the ground, and nothing on it is not a number.
TEST_F(LaunchArcTest, ArcsWithoutHorizontalExtentShowTheFall) {
  Box("Ground", Vec3(0, -0.5f, 0), Vec3(100, 1, 100));
  struct Case {
    float speed, angle;
    Vec3 direction;
  };
  const Case cases[] = {{0.0f, 45.0f, {0, -1, 0}},     {10.0f, 90.0f, {0, 1, 0}},
                        {10.0f, -90.0f, {0, -1, 0}},   {0.0f, 90.0f, {0, -1, 0}},
                        {INFINITY, 45.0f, {0, -1, 0}}, {NAN, 10.0f, {0, -1, 0}}};
  for (const Case& c : cases) {
    LaunchArcRenderer* arc = Arc(Vec3(2, 3, 4), c.angle);
    arc->UpdateRenderArc(c.speed, 30.0f);
    Step();
    const std::vector<Vec3>& pts = Points(arc);
    ASSERT_GE(pts.size(), 2u) << c.speed << " " << c.angle;
    for (const Vec3& p : pts) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      EXPECT_FLOAT_EQ(p.x, 2.0f);
      EXPECT_FLOAT_EQ(p.z, 4.0f);
    }
    EXPECT_NEAR(pts.back().y, 0.0f, 1e-4f) << "cut at the ground";
    EXPECT_EQ(arc->lastCalculatedLaunchDirection, c.direction) << c.speed << " " << c.angle;
    const Vec3 marker = arc->projection->transform().position();
    EXPECT_FLOAT_EQ(marker.x, 2.0f);
    EXPECT_FLOAT_EQ(marker.z, 4.0f);
    engine::GameObject::Destroy(&arc->gameObject());
    Step();
  }
}

}  // namespace
}  // namespace effects_test

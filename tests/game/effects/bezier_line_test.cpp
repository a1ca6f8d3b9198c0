/*
 * Checks the aiming line: how it samples a quadratic curve, where it puts its marker, and which
 * enemies and boxes it lists as touched. Line() builds a line by hand with its renderer and
 * marker; the tests then call the draw methods and read the results straight from the line,
 * without stepping a frame. Only the last test steps the runtime, because it counts the renderer's
 * draw calls.
 */
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/effects/bezier_curve_3_point_line_renderer.h"
#include "game/effects/launch_arc_renderer.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/elements/box_view_controller.h"
#include "tests/game/effects/effects_fixture.h"

namespace effects_test {
namespace {

using engine::Vec3;

class BezierLineTest : public EffectsTest {
 protected:
  // The renderer and the marker are assigned before Init, after which the tests expect the layer
  // masks to be set, the line to have no width and the marker to be inactive.
  BezierCurve3PointLineRenderer* Line() {
    engine::GameObject* go = scene().CreateObject("AimLine");
    auto* line = go->AddComponent<BezierCurve3PointLineRenderer>();
    line->lineRenderer = go->AddComponent<engine::LineRenderer>();
    engine::GameObject* marker = scene().CreateObject("Indicator", &go->transform());
    line->indicator = marker->AddComponent<engine::ParticleSystem>();
    line->Init();
    return line;
  }
  // A target of `layer` with its view: a sphere at `at`.
  template <class View>
  View* Target(const char* layer, Vec3 at, float radius) {
    engine::GameObject* go = scene().CreateObject(layer);
    go->setLayer(engine::Layers::NameToLayer(layer));
    go->transform().setPosition(at);
    go->AddComponent<engine::SphereCollider>()->setRadius(radius);
    return go->AddComponent<View>();
  }
  // Returns a copy, so points taken from one drawing stay as they were when the line is drawn
  // again.
  static std::vector<Vec3> Points(const BezierCurve3PointLineRenderer* line) {
    return line->lineRenderer->positions();
  }
};

TEST_F(BezierLineTest, SamplesTheQuadraticCurve) {
  BezierCurve3PointLineRenderer* line = Line();
  EXPECT_EQ(line->enemyLayerMask, 1 << engine::Layers::NameToLayer("Enemy"));
  EXPECT_EQ(line->boxLayerMask, 1 << engine::Layers::NameToLayer("Boxes"));
  EXPECT_EQ(line->lineRenderer->startWidth, 0.0f) << "invisible until drawn";
  EXPECT_FALSE(line->indicator->gameObject().activeSelf());

  // For these three points the curve is y = 4t(1 - t), z = 4t. Twelve steps give 13 points: at t =
  // 1/12 y is 44/144 = 0.3056 and z is 0.3333, and at t = 1/2 the point is (0, 1, 2).
  line->DrawLine(Vec3(0, 0, 0), Vec3(0, 2, 2), Vec3(0, 0, 4), Vec3(0, 1, 0), true);
  const std::vector<Vec3> pts = Points(line);
  ASSERT_EQ(pts.size(), 13u);
  EXPECT_NEAR(glm::length(pts[6] - Vec3(0, 1, 2)), 0.0f, 1e-5f);
  EXPECT_NEAR(pts[1].y, 0.3056f, 1e-4f);
  EXPECT_NEAR(pts[1].z, 0.3333f, 1e-4f);
  EXPECT_NEAR(glm::length(pts.back() - Vec3(0, 0, 4)), 0.0f, 1e-5f);
  // The launch direction is the normalised chord from the first sample to the second: (0.3056,
  // 0.3333) / 0.4522. The tangent at the start would give 0.7071 for both.
  EXPECT_NEAR(line->GetLaunchDirection().y, 0.6757f, 1e-4f);
  EXPECT_NEAR(line->GetLaunchDirection().z, 0.7372f, 1e-4f);
  EXPECT_FLOAT_EQ(line->lineRenderer->startWidth, 0.08f);
  EXPECT_FLOAT_EQ(line->lineRenderer->endWidth, 0.08f);

  // Counts whose summed step lands just above 1 stop one step short of the end.
  struct Case {
    int count;
    std::size_t points;
  };
  // In float, 0.1 added ten times gives 1.0000001, so count 10 loses its end point and keeps the
  // ten samples from t = 0 to about 0.9. The sum for 12 does not overshoot and gives 13. Zero and
  // negative counts give two points, as count 1 does.
  for (const Case c :
       {Case{10, 10}, Case{20, 20}, Case{12, 13}, Case{1, 2}, Case{0, 2}, Case{-3, 2}}) {
    line->vertexCount = c.count;
    line->DrawFeverLine(Vec3(0, 0, 0), Vec3(0, 2, 2), Vec3(0, 0, 4));
    EXPECT_EQ(Points(line).size(), c.points) << "vertexCount " << c.count;
  }
  EXPECT_FLOAT_EQ(line->lineRenderer->startWidth, 0.15f);
  // The DrawLine call above had asked for the marker, so this shows that the fever line hides it.
  EXPECT_FALSE(line->indicator->gameObject().activeSelf()) << "the fever line has no marker";
}

// Without a layer of that name the index is -1, and the shift, taken modulo 32, sets bit 31.
TEST_F(BezierLineTest, AMissingLayerSelectsTheTopBit) {
  // A layer's index is its place in this array: "Boxes" is at 11, and "Enemy" is left out.
  const std::string table = ::testing::TempDir() + "rs_effects_layers.json";
  nlohmann::json names =
      nlohmann::json::array({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
                             "Ground", "Player", "", "Obstacle", "", "Boxes"});
  while (names.size() < 32) names.push_back("");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Load reads it.
  std::ofstream(table) << names.dump();
  ASSERT_TRUE(engine::Layers::Load(table));
  // Built after the table is loaded, since the masks are worked out from the names while the line
  // is set up.
  BezierCurve3PointLineRenderer* line = Line();
  // Compared as unsigned because a mask with bit 31 set is negative as an int.
  EXPECT_EQ(static_cast<std::uint32_t>(line->enemyLayerMask), 1u << 31);
  EXPECT_EQ(line->boxLayerMask, 1 << 11);
  // Puts the shipped table back for the tests that follow; the fixture's SetUp does not call Load
  // itself.
  ASSERT_TRUE(engine::Layers::Load(std::string(RS_CONTENT_DIR) + "/layers.json"));
}

TEST_F(BezierLineTest, MarkerMovesOnlyWhenAsked) {
  BezierCurve3PointLineRenderer* line = Line();
  line->SetIndicatorScale(2.5f);
  EXPECT_EQ(line->indicator->startSize, engine::Vec2(2.5f, 2.5f));
  line->DrawLine(Vec3(0), Vec3(0, 2, 2), Vec3(1, 0, 4), Vec3(1, 0, 0), true);
  engine::Transform& marker = line->indicator->transform();
  EXPECT_TRUE(marker.gameObject().activeSelf());
  EXPECT_NEAR(glm::length(marker.position() - Vec3(1, 0, 4)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(marker.up() - Vec3(1, 0, 0)), 0.0f, 1e-5f);
  // With false the marker is neither moved nor hidden: it stays at the end of the previous line.
  line->DrawLine(Vec3(0), Vec3(0, 2, 2), Vec3(5, 0, 9), Vec3(0, 1, 0), false);
  EXPECT_NEAR(glm::length(marker.position() - Vec3(1, 0, 4)), 0.0f, 1e-5f);
  EXPECT_TRUE(marker.gameObject().activeSelf());
}

TEST_F(BezierLineTest, TargetsAreListedAtEverySamplePointThatTouchesThem) {
  BezierCurve3PointLineRenderer* line = Line();
  // A straight line along +z, sampled every 1 unit (count 8 over 8 units).
  line->vertexCount = 8;
  // The step of 1/8 is exact in float, so no sample is lost and z takes each whole value from 0 to
  // 8.
  auto* enemy = Target<EnemyViewController>("Enemy", Vec3(0, 0, 2.4f), 0.5f);
  auto* box = Target<BoxViewController>("Boxes", Vec3(0.3f, 0, 6.0f), 0.8f);
  // A collider on the enemy layer without a view: an empty entry.
  Box("Bare", Vec3(0, 0, 8.0f), Vec3(0.2f), "Enemy");
  // Query spheres of radius 0.35 at z = 2 and 3 touch the enemy (0.4 and 0.6 from its
  // centre, within 0.85); those at z = 5, 6 and 7 the box (within 1.15 of (0.3, 0, 6)).
  line->DrawLine(Vec3(0), Vec3(0, 0, 4), Vec3(0, 0, 8), Vec3(0, 1, 0), false);
  const auto enemies = line->GetHitEnemies();
  const auto boxes = line->GetHitBoxes();
  // One entry per touching sample, in order along the line, so the same enemy appears twice. The
  // null comes from the bare collider at z = 8, so code reading the list must expect null entries.
  EXPECT_EQ(*enemies, (std::vector<EnemyViewController*>{enemy, enemy, nullptr}));
  EXPECT_EQ(*boxes, (std::vector<BoxViewController*>{box, box, box}));

  // The fever line keeps them; a new aiming line brings new lists and leaves the old ones.
  line->DrawFeverLine(Vec3(0), Vec3(0, 0, 4), Vec3(0, 0, 8));
  // Compares the pointers, not the contents: it is still the same list object.
  EXPECT_EQ(line->GetHitEnemies(), enemies);
  EXPECT_EQ(line->GetHitEnemies()->size(), 3u);
  line->DrawLine(Vec3(5, 0, 0), Vec3(5, 0, 4), Vec3(5, 0, 8), Vec3(0, 1, 0), false);
  EXPECT_TRUE(line->GetHitEnemies()->empty());
  EXPECT_EQ(enemies->size(), 3u) << "a list taken earlier keeps its contents";

  // RemoveLine empties the lists themselves and hides everything.
  line->DrawLine(Vec3(0), Vec3(0, 0, 4), Vec3(0, 0, 8), Vec3(0, 1, 0), true);
  const auto current = line->GetHitBoxes();
  // Makes sure there is something to clear, or the checks after RemoveLine would prove nothing.
  ASSERT_FALSE(current->empty());
  line->RemoveLine();
  EXPECT_TRUE(current->empty());
  EXPECT_TRUE(line->GetHitEnemies()->empty());
  EXPECT_TRUE(Points(line).empty());
  EXPECT_EQ(line->lineRenderer->startWidth, 0.0f);
  EXPECT_EQ(line->point3, Vec3(0.0f));
  EXPECT_FALSE(line->indicator->gameObject().activeSelf());
}

// Fifty aiming lines and fifty arcs are drawn together, not one call each.
TEST_F(BezierLineTest, ManyLinesShareOneDrawCall) {
  engine::GameObject* cam = scene().CreateObject("Camera");
  cam->transform().setPosition(Vec3(0, 5, -20));
  cam->AddComponent<engine::Camera>();
  Step();
  // Taken with the camera but before any line exists, so the difference at the end is due to the
  // lines alone.
  const int base = engine::Renderer::Get().lastFrameStats().drawCalls;
  std::vector<BezierCurve3PointLineRenderer*> lines;
  for (int i = 0; i < 50; ++i) lines.push_back(Line());
  for (int i = 0; i < 50; ++i) {
    engine::GameObject* go = scene().CreateObject("Arc");
    go->transform().setPosition(Vec3(static_cast<float>(i) - 25.0f, 1, 0));
    go->AddComponent<engine::LineRenderer>();
    go->AddComponent<LaunchArcRenderer>()->angle = 30.0f;
    go->GetComponent<LaunchArcRenderer>()->UpdateRenderArc(8.0f, 90.0f);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float x = static_cast<float>(i) - 25.0f;
    // No marker is asked for, so the particle systems stay inactive and do not add to the count.
    lines[i]->DrawLine(Vec3(x, 0, 0), Vec3(x, 3, 5), Vec3(x, 0, 10), Vec3(0, 1, 0), false);
  }
  // The arcs build their curve in this step, while the aiming lines already have their points;
  // both are then in the frame that is counted.
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, base + 1);
}

}  // namespace
}  // namespace effects_test

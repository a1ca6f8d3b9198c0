/*
 * Loads the Effects scene from its template and checks its parts together over many fixed frames.
 * One test looks at the launch arc, its cut at the wall and its marker, another compares what the
 * aiming line reports with what boxes and enemies show, and the last watches two animated labels.
 * The fixture resets the runtime, physics and input, installs a renderer and registers the
 * component types before it clones the template. Tests look objects up by their names in the
 * scene, so renaming one there breaks them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/renderer.h"
#include "engine/render/world_text.h"
#include "engine/resources/resources.h"
#include "game/debug/effects_scene/register_effects_scene_components.h"
#include "game/effects/bezier_curve_3_point_line_renderer.h"
#include "game/effects/launch_arc_renderer.h"
#include "game/effects/register_effect_components.h"
#include "game/views/characters/enemy_view_controller.h"
#include "game/views/characters/register_character_view_components.h"
#include "game/views/elements/box_view_controller.h"
#include "game/views/elements/register_element_components.h"

namespace {
using engine::Vec3;

// The Effects scene's content over a few seconds of fixed steps.
class EffectsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::setContentPath(RS_CONTENT_DIR);
    engine::Runtime::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    engine::Input::Reset();
    engine::Renderer::Install(std::make_unique<engine::NullRenderer>(540, 960));
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    RegisterEffectComponents();
    RegisterCharacterViewComponents();
    RegisterElementComponents();
    RegisterEffectsSceneComponents();
    // Comes last, since the template's components can only be created once their types are
    // registered.
    root_ = engine::Resources::CloneTemplate("Scenes/Effects");
    ASSERT_NE(root_, nullptr);
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
  // Throws instead of returning null, because the result is a reference; the test then fails with
  // the missing name.
  static engine::GameObject& Find(const std::string& name) {
    engine::GameObject* g = engine::Runtime::Get().scene().Find(name);
    if (!g) throw std::runtime_error("no object " + name);
    return *g;
  }

  engine::GameObject* root_ = nullptr;
};

TEST_F(EffectsSceneTest, TheArcIsCutAtTheWallWithItsMarkerUnderTheEnd) {
  Step(3);
  auto* arc = Find("Arc").GetComponent<LaunchArcRenderer>();
  ASSERT_NE(arc, nullptr);
  const std::vector<Vec3>& points = arc->lineRenderer->positions();
  ASSERT_GE(points.size(), 2u);
  const engine::Transform& wall = Find("Wall").transform();

  // Takes the wall as a box of unit size scaled along z, with the arc coming from the lower side:
  // centre 10 and scale 2 would put the face at 9.
  const float face = wall.position().z - wall.lossyScale().z * 0.5f;
  EXPECT_NEAR(points.back().z, face, 1e-3f) << "cut at the wall's near face";
  // The end is still well above the floor, so it was the wall that stopped the arc.
  EXPECT_GT(points.back().y, 0.5f);
  engine::GameObject& marker = Find("ArcMarker");
  EXPECT_EQ(&marker, arc->projection);
  // Only x and z are compared, because the marker lies below the end of the arc and not at it.
  EXPECT_NEAR(marker.transform().position().x, points.back().x, 1e-4f);
  EXPECT_NEAR(marker.transform().position().z, points.back().z, 1e-4f);
}

// As the target sways through the crowd, what the aiming line lists is shown: its boxes lit,
// its enemies tinted, and nothing else.
TEST_F(EffectsSceneTest, TheAimLinesTargetsAreShown) {
  auto* line = Find("AimLine").GetComponent<BezierCurve3PointLineRenderer>();
  ASSERT_NE(line, nullptr);
  const auto boxes = engine::Runtime::Get().scene().FindObjectsOfType<BoxViewController>();
  const auto enemies = engine::Runtime::Get().scene().FindObjectsOfType<EnemyViewController>();
  ASSERT_FALSE(boxes.empty());
  ASSERT_FALSE(enemies.empty());
  int framesWithBoxes = 0, framesWithEnemies = 0;
  // 420 frames are seven seconds, time for the target to sway across the crowd.
  for (int frame = 0; frame < 420; ++frame) {
    Step();
    // Read again after each step, so the lists and the highlights belong to the same frame.
    const auto hitBoxes = line->GetHitBoxes();
    const auto hitEnemies = line->GetHitEnemies();
    framesWithBoxes += hitBoxes->empty() ? 0 : 1;
    framesWithEnemies += hitEnemies->empty() ? 0 : 1;
    for (BoxViewController* box : boxes) {
      const bool listed = std::find(hitBoxes->begin(), hitBoxes->end(), box) != hitBoxes->end();
      // Equality checks both directions: a listed box must be lit, and a box that has left the
      // list must be dark again.
      ASSERT_EQ(box->isHighlighted, listed) << box->name() << " at frame " << frame;
      ASSERT_NE(box->mat, nullptr);
      ASSERT_EQ(box->mat->IsKeywordEnabled("_EMISSION"), listed);
    }
    for (EnemyViewController* enemy : enemies) {
      const bool listed =
          std::find(hitEnemies->begin(), hitEnemies->end(), enemy) != hitEnemies->end();
      // An enemy's tint is a colour override on the first mesh renderer found in its hierarchy.
      auto* body = enemy->gameObject().GetComponentInChildren<engine::MeshRenderer>();
      ASSERT_EQ(body->hasColorOverride(), listed) << enemy->name() << " at frame " << frame;
    }
  }
  // If the line never hit anything, the comparisons above would all hold with nothing lit. Each
  // kind must therefore be listed in more than 20 of the frames.
  EXPECT_GT(framesWithBoxes, 20);
  EXPECT_GT(framesWithEnemies, 20);
}

TEST_F(EffectsSceneTest, LabelsChangeColourAndSize) {
  Step(2);
  auto* wave = Find("WaveLabel").GetComponent<engine::WorldText>();
  auto* cycler = Find("CyclerLabel").GetComponent<engine::WorldText>();
  // The first meshes are kept by value, to be compared with those of later frames.
  const engine::TextMeshInfo waveBefore = wave->shownMesh();
  const engine::TextMeshInfo cyclerBefore = cycler->shownMesh();
  bool waveMoved = false, cyclerRepainted = false;
  // Stops as soon as both changes are seen, and gives up after one second.
  for (int i = 0; i < 60 && !(waveMoved && cyclerRepainted); ++i) {
    Step();
    // Once seen, a change stays noted, even if the animation later returns to its first shape.
    // This label is judged by its vertices, the other by its colours.
    waveMoved |= wave->shownMesh().vertices != waveBefore.vertices;
    cyclerRepainted |= cycler->shownMesh().colors32 != cyclerBefore.colors32;
  }
  EXPECT_TRUE(waveMoved);
  EXPECT_TRUE(cyclerRepainted);
}

}  // namespace

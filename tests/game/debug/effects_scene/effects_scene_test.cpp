#include <gtest/gtest.h>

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
#include "engine/render/null_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/render/renderer.h"
#include "engine/render/world_text.h"
#include "engine/resources/resources.h"
#include "game/debug/effects_scene/register_effects_scene_components.h"
#include "game/effects/launch_arc_renderer.h"
#include "game/effects/register_effect_components.h"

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
    RegisterEffectsSceneComponents();
    root_ = engine::Resources::CloneTemplate("Scenes/Effects");
    ASSERT_NE(root_, nullptr);
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().StepFrame(1.0f / 60.0f);
  }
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

  const float face = wall.position().z - wall.lossyScale().z * 0.5f;
  EXPECT_NEAR(points.back().z, face, 1e-3f) << "cut at the wall's near face";
  EXPECT_GT(points.back().y, 0.5f);
  engine::GameObject& marker = Find("ArcMarker");
  EXPECT_EQ(&marker, arc->projection);
  EXPECT_NEAR(marker.transform().position().x, points.back().x, 1e-4f);
  EXPECT_NEAR(marker.transform().position().z, points.back().z, 1e-4f);
}

TEST_F(EffectsSceneTest, LabelsChangeColourAndSize) {
  Step(2);
  auto* wave = Find("WaveLabel").GetComponent<engine::WorldText>();
  auto* cycler = Find("CyclerLabel").GetComponent<engine::WorldText>();
  const engine::TextMeshInfo waveBefore = wave->shownMesh();
  const engine::TextMeshInfo cyclerBefore = cycler->shownMesh();
  bool waveMoved = false, cyclerRepainted = false;
  for (int i = 0; i < 60 && !(waveMoved && cyclerRepainted); ++i) {
    Step();
    waveMoved |= wave->shownMesh().vertices != waveBefore.vertices;
    cyclerRepainted |= cycler->shownMesh().colors32 != cyclerBefore.colors32;
  }
  EXPECT_TRUE(waveMoved);
  EXPECT_TRUE(cyclerRepainted);
}

}  // namespace

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Vec3;
using engine::Vec4;

// Lays out n boxes in a grid in front of a camera at the origin.
std::vector<engine::MeshRenderer*> Grid(engine::Scene& scene, int n,
                                        std::shared_ptr<engine::Material> m) {
  std::vector<engine::MeshRenderer*> out;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  for (int i = 0; i < n; ++i) {
    engine::GameObject* g = scene.CreateObject("Clone");
    g->transform().setPosition(
        Vec3((i % side - side / 2) * 0.3f, (i / side - side / 2) * 0.3f, 60.0f));
    g->transform().setLocalScale(Vec3(0.2f));
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetMesh("Box");
    r->SetSharedMaterial(m);
    out.push_back(r);
  }
  return out;
}

// Solid background so only the batches draw.
void PlainCamera(SceneTest&, engine::Camera* cam) {
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
}

class InstancingTest : public GlSceneTest {};

TEST_F(InstancingTest, ThousandsOfOneMeshAndMaterialCostOneDrawCall) {
  PlainCamera(*this, MakeCamera({0, 0, 0}));
  auto blue = std::make_shared<engine::Material>("Blue");
  auto clones = Grid(scene(), 5000, blue);
  Step();
  engine::FrameStats s = engine::Renderer::Get().lastFrameStats();
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.batches, 1);
  EXPECT_EQ(s.instances, 5000);
  EXPECT_EQ(s.triangles, 5000 * 12);

  // Per-renderer colours stay in the batch; a second material is a second draw.
  clones[7]->SetColor(Vec4(1, 0, 0, 1));
  auto red = std::make_shared<engine::Material>("Red");
  for (int i = 0; i < 100; ++i) clones[static_cast<std::size_t>(i) * 3]->SetSharedMaterial(red);
  Step();
  s = engine::Renderer::Get().lastFrameStats();
  EXPECT_EQ(s.drawCalls, 2);
  EXPECT_EQ(s.instances, 5000);

  // Writing one renderer's own material takes it out into a batch of its own.
  clones[1]->material().EnableKeyword("_EMISSION");
  EXPECT_FALSE(blue->IsKeywordEnabled("_EMISSION"));
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().drawCalls, 3);

  // Disabled renderers and inactive objects are not drawn.
  clones[2]->setEnabled(false);
  clones[4]->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().instances, 4998);
}

TEST_F(InstancingTest, TheNullRendererPredictsWhatTheGpuDraws) {
  PlainCamera(*this, MakeCamera({0, 0, 0}));
  auto a = std::make_shared<engine::Material>("A");
  auto b = std::make_shared<engine::Material>("B", "Unlit");
  Grid(scene(), 300, a);
  auto some = Grid(scene(), 40, b);
  some[0]->castBlobShadow = true;
  some[0]->gameObject().transform().setPosition({0, 1, 20});
  Step();
  const engine::FrameStats gpu = engine::Renderer::Get().lastFrameStats();

  auto gl = engine::Renderer::Release();
  engine::Renderer::Install(std::make_unique<engine::NullRenderer>(kWidth, kHeight));
  Step();
  const engine::FrameStats predicted = engine::Renderer::Get().lastFrameStats();
  EXPECT_EQ(predicted.drawCalls, gpu.drawCalls);
  EXPECT_EQ(predicted.instances, gpu.instances);
  EXPECT_EQ(predicted.triangles, gpu.triangles);
  EXPECT_EQ(gpu.drawCalls, 3);  // two batches and the shadow pass
  engine::Renderer::Install(std::move(gl));
}

class CullingTest : public SceneTest {};

TEST_F(CullingTest, ObjectsOutsideTheViewAreNotDrawnButTheirCharacterPartsAreBatchedWhenInView) {
  PlainCamera(*this, MakeCamera({0, 0, 0}));
  auto m = std::make_shared<engine::Material>("M");
  struct Case {
    Vec3 position;
    bool drawn;
  };
  const Case cases[] = {
      {{0, 0, 10}, true},    {{0, 0, -10}, false},   // in front, behind
      {{200, 0, 10}, false}, {{0, 0, 2000}, false},  // far aside, beyond the far plane
      {{3.9f, 0, 10}, true},                         // half out at the edge of the view
  };
  for (const Case& c : cases) {
    engine::Runtime::Get().Reset();
    engine::Renderer::HookIntoRuntime();
    PlainCamera(*this, MakeCamera({0, 0, 0}));
    engine::GameObject* g = scene().CreateObject("Box");
    g->transform().setPosition(c.position);
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->SetMesh("Box");
    r->SetSharedMaterial(m);
    Step();
    EXPECT_EQ(engine::Renderer::Get().lastFrameStats().instances, c.drawn ? 1 : 0)
        << "box at " << c.position.x << ", " << c.position.y << ", " << c.position.z;
  }

  // A character is several part meshes (capsules and a sphere), one batch per part mesh.
  engine::Runtime::Get().Reset();
  engine::Renderer::HookIntoRuntime();
  PlainCamera(*this, MakeCamera({0, 1, -5}));
  for (int i = 0; i < 50; ++i) {
    engine::GameObject* g = scene().CreateObject("Clone");
    g->transform().setPosition(
        {static_cast<float>(i % 10) - 5.0f, 0, 30.0f + static_cast<float>(i / 10)});
    auto* r = g->AddComponent<engine::MeshRenderer>();
    ASSERT_TRUE(r->SetMesh("Character"));
    r->SetSharedMaterial(m);
  }
  Step();
  const engine::FrameStats s = engine::Renderer::Get().lastFrameStats();
  EXPECT_EQ(s.batches, 2);
  EXPECT_EQ(s.instances, 50 * 6);  // torso, head, two arms, two legs; hips and hands have no mesh
}

}  // namespace
}  // namespace rt

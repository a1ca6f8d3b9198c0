// Scenery copies held by one component, drawn through the renderers' batches.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance_set.h"
#include "engine/render/mesh_renderer.h"
#include "render_fixture.h"

namespace rt {
namespace {
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

// `n` small boxes in a row along z starting at `z0`, 0.5 apart.
engine::MeshInstanceSet* Row(engine::Scene& scene, int n, float z0,
                             std::shared_ptr<engine::Material> m) {
  auto* set = scene.CreateObject("Props")->AddComponent<engine::MeshInstanceSet>();
  EXPECT_TRUE(set->SetMesh("Box"));
  set->SetSharedMaterial(std::move(m));
  for (int i = 0; i < n; ++i) {
    Mat4 local = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, z0 + 0.5f * static_cast<float>(i)));
    set->Add(glm::scale(local, Vec3(0.2f)), Vec4(1.0f, 0.5f, 0.2f, 1.0f));
  }
  return set;
}

class InstanceSetTest : public SceneTest {};

TEST_F(InstanceSetTest, CopiesJoinTheBatchOfTheirMeshAndMaterialAndOnlyThoseInViewAreDrawn) {
  MakeCamera({0, 0, 0})->clearFlags = engine::CameraClearFlags::SolidColor;
  auto m = std::make_shared<engine::Material>("Props");
  // 1000 copies from z = -250 to 249.5: half of them behind the camera.
  engine::MeshInstanceSet* set = Row(scene(), 1000, -250.0f, m);
  EXPECT_EQ(set->count(), 1000u);
  Step();
  engine::FrameStats s = engine::Renderer::Get().lastFrameStats();
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_GT(s.instances, 400);
  EXPECT_LT(s.instances, 500);
  const int inView = s.instances;

  // A renderer of the same mesh and material shares the draw.
  engine::GameObject* box = scene().CreateObject("Box");
  box->transform().setPosition({0, 0, 20});
  auto* r = box->AddComponent<engine::MeshRenderer>();
  r->SetMesh("Box");
  r->SetSharedMaterial(m);
  Step();
  s = engine::Renderer::Get().lastFrameStats();
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.instances, inView + 1);

  // Copies follow their object: moved behind the camera, the set is skipped whole.
  set->transform().setPosition({0, 0, -1000});
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().instances, 1);
  set->transform().setPosition({0, 0, 0});
  set->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().instances, 1);
  set->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().instances, inView + 1);
}

TEST_F(InstanceSetTest, BoundsHoldEveryCopyAndAnUnknownMeshDrawsNothing) {
  MakeCamera({0, 0, 0});
  auto* set = Row(scene(), 50, 10.0f, nullptr);
  for (const engine::MeshInstanceSet::Copy& c : set->copies()) {
    EXPECT_LE(glm::length(c.centre - set->boundsCentre()) + c.radius, set->boundsRadius() + 1e-3f);
  }
  EXPECT_FALSE(set->SetMesh("NoSuchMesh"));
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().instances, 0);
  set->Clear();
  EXPECT_EQ(set->count(), 0u);
  EXPECT_TRUE(set->SetMesh("Cone"));
  Step();
  EXPECT_EQ(engine::Renderer::Get().lastFrameStats().instances, 0);
}

}  // namespace
}  // namespace rt

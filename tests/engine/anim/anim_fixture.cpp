/*
 * Builds the characters the animation tests share and fixes the order in which two process-wide
 * objects are destroyed at exit.
 */
#include "anim_fixture.h"

#include "engine/render/mesh_renderer.h"

namespace rs_test {

engine::GameObject* AnimTest::MakeCharacter(Body body, const char* name) {
  // Created inactive so that the components wake only at SetActive below, once controller path,
  // rig and body are in place.
  engine::GameObject* g = scene().CreateInactiveObject(name);
  auto* animator = g->AddComponent<engine::Animator>();
  animator->controllerPath = "Animators/Character";
  g->AddComponent<engine::CharacterRig>();
  if (body == Body::Hierarchy) {
    engine::BuildCharacterBody(*g, engine::Vec4(1, 0.5f, 0.2f, 1));
  } else {
    g->AddComponent<engine::MeshRenderer>()->SetMesh("Character");
  }
  g->SetActive(true);
  return g;
}

void AnimTest::KeepMeshRegistryAlive() {
  // Statics are destroyed in reverse order of construction, so a list first touched here outlives
  // a cache built later. The static flag limits this to the first call.
  static const bool once = [] {
    std::vector<std::uint64_t> ids;
    engine::Mesh::TakeReleasedIds(ids);
    return true;
  }();
  (void)once;
}

float AngleDeg(engine::Quat a, engine::Quat b) {
  return engine::Angle(a, b);
}

}  // namespace rs_test

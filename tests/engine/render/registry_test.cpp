/*
 * Checks that render components can be built and filled from JSON by type and field name alone.
 * The fixture registers the component types, and its helper looks up a type, adds a new component
 * to an object and runs the setter of each named field. The test first reads good values back
 * through the concrete classes, then feeds in bad ones and expects an error text for each.
 */
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"
#include "engine/render/world_text.h"
#include "engine/render/virtual_camera.h"
#include "render_fixture.h"

namespace rt {
namespace {
using nlohmann::json;

class RenderRegistryTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::RegisterRenderComponents();
  }
  // Builds a component by type name and sets fields the way a template does.
  engine::Component* Make(engine::GameObject* g, const char* type, const json& fields,
                          std::string* firstError = nullptr) {
    // A helper that returns a value cannot use the ASSERT macros, so a failed lookup is recorded
    // by EXPECT and then left by hand.
    const auto* info = engine::ComponentRegistry::Get().Find(type);
    EXPECT_NE(info, nullptr) << type;
    if (!info) return nullptr;
    engine::Component* c = g->AddComponent(info->create());
    engine::FieldContext ctx;
    // An object reference is written as {"ref": "CameraTarget"} and looked up by name in the
    // current scene.
    ctx.resolveObject = [this](const json& j) {
      return scene().Find(j.at("ref").get<std::string>());
    };
    for (const auto& [name, value] : fields.items()) {
      const auto* f = info->FindField(name);
      EXPECT_NE(f, nullptr) << type << "." << name;
      if (!f) continue;
      std::string error;
      // The setter stands first in the condition, so it runs whether or not the caller asked for
      // the error. Only the first failure is kept, prefixed with its field name.
      if (!f->set(*c, value, ctx, error) && firstError && firstError->empty())
        *firstError = name + ": " + error;
    }
    return c;
  }
};

TEST_F(RenderRegistryTest, TemplatesSetEditorFieldsByNameAndRejectBadValues) {
  // Stays inactive while fields are filled in, so nothing that starts on activation runs with half
  // its values set.
  engine::GameObject* g = scene().CreateInactiveObject("Clone");
  auto* r = static_cast<engine::MeshRenderer*>(Make(
      g, "MeshRenderer", {{"mesh", "Character"}, {"color", "#2196F3"}, {"castBlobShadow", true}}));
  EXPECT_NE(r->model(), nullptr);
  // The blue byte of "#2196F3" is F3, so the channel is 243 / 255, about 0.953.
  EXPECT_NEAR(r->color().b, 0xF3 / 255.0f, 1e-6f);
  EXPECT_TRUE(r->castBlobShadow);

  auto* ps = static_cast<engine::ParticleSystem*>(
      Make(g, "ParticleSystem",
           {{"shape", "Sphere"},
            {"simulationSpace", 0},
            {"bursts", json::array({{{"time", 0.5}, {"count", 12}}})},
            {"startSize", {0.2, 0.4}},
            {"startColor", {1, 0.5, 0}}}));
  EXPECT_EQ(ps->shape, engine::ParticleShape::Sphere);
  // Enum fields take a name or a number: the shape came in as "Sphere", the space as 0.
  EXPECT_EQ(ps->simulationSpace, engine::ParticleSpace::World);
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 12);
  // Three numbers were given; the missing alpha becomes 1.
  EXPECT_EQ(ps->startColor, engine::Vec4(1, 0.5f, 0, 1));

  auto* line = static_cast<engine::LineRenderer*>(
      Make(g, "LineRenderer", {{"positions", {{0, 0, 0}, {0, 1, 2}}}}));
  EXPECT_EQ(line->positionCount(), 2);

  auto* text = static_cast<engine::WorldText*>(
      Make(g, "WorldText", {{"text", "+5"}, {"anchor", "LowerCenter"}}));
  EXPECT_EQ(text->anchor, engine::TextAnchor::LowerCenter);

  // Must exist before the virtual camera is made, because the reference is resolved while the
  // field is being set.
  scene().CreateObject("CameraTarget");
  auto* v = static_cast<engine::VirtualCamera*>(
      Make(g, "VirtualCamera",
           {{"priority", 7}, {"follow", {{"ref", "CameraTarget"}}}, {"followOffset", {0, 4, -8}}}));
  EXPECT_EQ(v->priority(), 7);
  EXPECT_EQ(v->follow.get(), scene().Find("CameraTarget"));

  struct Bad {
    const char* type;
    json fields;
  };
  // In order: an unknown mesh name, a colour with too few digits, an unknown enum name, an enum
  // number out of range, a burst without its count, a boolean for an enum, and a reference to an
  // object that is not in the scene.
  const Bad bad[] = {
      {"MeshRenderer", {{"mesh", "Teapot"}}},
      {"MeshRenderer", {{"color", "#12"}}},
      {"ParticleSystem", {{"shape", "Donut"}}},
      {"ParticleSystem", {{"renderMode", 9}}},
      {"ParticleSystem", {{"bursts", json::array({{{"time", 1}}})}}},
      {"Camera", {{"clearFlags", true}}},
      {"VirtualCamera", {{"follow", {{"ref", "Nobody"}}}}},
  };
  for (const Bad& b : bad) {
    std::string error;
    Make(g, b.type, b.fields, &error);
    EXPECT_FALSE(error.empty()) << b.type << " " << b.fields.dump();
  }
  // Registering again replaces rather than duplicates.
  engine::RegisterRenderComponents();
  EXPECT_NE(engine::ComponentRegistry::Get().Find("CameraBrain"), nullptr);
}

}  // namespace
}  // namespace rt

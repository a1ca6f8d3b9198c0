/*
 * Checks that physics components can be built from a type name and a JSON object of fields. Build
 * finds the type in ComponentRegistry, adds a new component to a fresh scene object and passes
 * each value to the setter registered for that field, stopping at the first refusal. Both tests
 * call RegisterPhysicsComponents first, because Build can only make types the registry knows. One
 * test reads the values back from the typed component, the other looks at the error text and the
 * log.
 */
#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "physics_fixture.h"

using engine::ComponentRegistry;
using nlohmann::json;

namespace {

// Builds a component by type name on a new object and applies template fields to it.
engine::Component* Build(engine::Scene& scene, const std::string& type, const json& fields,
                         std::string& error) {
  const auto* info = ComponentRegistry::Get().Find(type);
  if (!info) {
    error = "unknown type";
    return nullptr;
  }
  auto* g = scene.CreateObject(type);
  engine::Component* c = g->AddComponent(info->create());
  for (const auto& [name, value] : fields.items()) {
    const auto* field = info->FindField(name);
    if (!field) {
      error = "unknown field " + name;
      return nullptr;
    }
    if (!field->set(*c, value, engine::FieldContext{}, error)) return nullptr;
  }
  return c;
}

}  // namespace

TEST_F(PhysicsTest, TemplatesBuildPhysicsComponentsByName) {
  engine::RegisterPhysicsComponents();
  std::string error;
  auto* box = dynamic_cast<engine::BoxCollider*>(
      Build(scene(), "BoxCollider",
            {{"center", {0, 1, 0}}, {"size", {2, 4, 6}}, {"isTrigger", true}}, error));
  ASSERT_NE(box, nullptr) << error;
  EXPECT_EQ(box->size(), engine::Vec3(2, 4, 6));
  EXPECT_TRUE(box->isTrigger());
  // Centre (0, 1, 0) plus half the size, (1, 2, 3), gives the upper corner (1, 3, 3).
  ExpectVec(box->bounds().max(), {1, 3, 3});
  // The small sphere sits on the top face at y = 3. The box is a trigger, so the query asks for
  // triggers explicitly.
  EXPECT_TRUE(engine::Physics::CheckSphere({0, 3, 0}, 0.1f, engine::Layers::kAll,
                                           engine::QueryTriggers::Collide));

  auto* capsule = dynamic_cast<engine::CapsuleCollider*>(Build(
      scene(), "CapsuleCollider", {{"radius", 0.25}, {"height", 3}, {"direction", 2}}, error));
  ASSERT_NE(capsule, nullptr) << error;
  EXPECT_EQ(capsule->direction(), 2);
  // Direction 2 lays the capsule along z, so its full height of 3 shows up there.
  EXPECT_FLOAT_EQ(capsule->bounds().size().z, 3.0f);

  auto* body = dynamic_cast<engine::RigidBody*>(Build(
      scene(), "RigidBody",
      {{"mass", 3}, {"isKinematic", true}, {"useGravity", false}, {"constraints", 112}}, error));
  ASSERT_NE(body, nullptr) << error;
  EXPECT_FLOAT_EQ(body->mass(), 3.0f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(ComponentRegistry::Get().Find("RigidBody")->FindField("mass")->get(*body), json(3.0));

  auto* mesh = dynamic_cast<engine::MeshCollider*>(
      Build(scene(), "MeshCollider",
            {{"mesh", {{"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, {"indices", {0, 1, 2}}}}},
            error));
  ASSERT_NE(mesh, nullptr) << error;
  EXPECT_EQ(mesh->triangleCount(), 1u);
}

TEST_F(PhysicsTest, MalformedTemplateFieldsAreRefused) {
  engine::RegisterPhysicsComponents();
  engine::LogCapture log;
  std::string error;
  EXPECT_EQ(Build(scene(), "SphereCollider", {{"radius", "large"}}, error), nullptr);
  EXPECT_FALSE(error.empty());
  // Build never clears error, so a message left from the previous case would let the next check
  // pass.
  error.clear();
  EXPECT_EQ(Build(scene(), "BoxCollider", {{"size", {1, 2}}}, error), nullptr);
  EXPECT_FALSE(error.empty());
  error.clear();
  // Indices 1 and 2 point past a vertex list that holds one point.
  EXPECT_EQ(Build(scene(), "MeshCollider",
                  {{"mesh", {{"vertices", {{0, 0, 0}}}, {"indices", {0, 1, 2}}}}}, error),
            nullptr);
  EXPECT_FALSE(error.empty());
  error.clear();
  // Unlike the cases above, a bad direction does not fail the build: the component comes back and
  // the refusal shows only in the log.
  auto* capsule = dynamic_cast<engine::CapsuleCollider*>(
      Build(scene(), "CapsuleCollider", {{"direction", 5}}, error));
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->direction(), 1) << "an impossible axis keeps the old one";
  EXPECT_TRUE(log.Contains("direction 5"));
}

/*
 * Describes the physics components to the component registry, so that their settings can be read
 * from and written to JSON by name. Simple values go through Property, which pairs a getter with a
 * setter. Meshes, hull points and constraints have field builders of their own, because they need
 * a check or conversion that a plain pair cannot give. In each case the JSON is read into a local
 * first, and the component is touched only once that has worked.
 */
#include <string>

#include "engine/core/component_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/convex_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

// A field read and written through the component's getter and setter, so that the physics
// world hears about the change.
template <class T, class V, class S>
FieldInfo Property(std::string name, V (T::*get)() const, S (T::*set)(V)) {
  FieldInfo f;
  f.name = name;
  // The kind follows from the getter's value type, so it cannot drift from what Read and Write
  // handle.
  f.kind = json_values::KindOf<V>();
  // The member pointer is captured by value, since the lambda is called after this function has
  // returned.
  f.set = [set](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    V value{};
    // A failed read leaves the component as it was, with the reason in error. A true result says
    // that the JSON could be read; the setters used here return void, so what they decide about
    // the value does not show in it.
    if (!json_values::Read(j, value, error)) return false;
    (static_cast<T&>(c).*set)(value);
    return true;
  };
  f.get = [get](const Component& c) {
    return json_values::Write((static_cast<const T&>(c).*get)());
  };
  return f;
}

template <class T>
void ColliderFields(ComponentRegistry::Builder<T>& b) {
  // Names Collider rather than T, because the getter and setter are Collider's members and
  // Property casts the component to the type it is given. That lets one definition serve all the
  // collider types below.
  b.Custom(
      Property<Collider, bool, void>("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger));
}

// {"vertices": [[x, y, z], ...], "indices": [i, ...]}: one field, so that the two arrays are
// checked against each other.
FieldInfo MeshField() {
  FieldInfo f;
  f.name = "mesh";
  f.kind = "mesh";
  f.set = [](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    // Without this test a number or an array would have neither key and would pass for an empty
    // mesh, replacing the old one.
    if (!j.is_object()) {
      error = "expected {\"vertices\": [...], \"indices\": [...]}";
      return false;
    }
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    // An absent key leaves its array empty. The contains test has to come first, because looking
    // up a missing key in a const JSON object is not allowed.
    if (j.contains("vertices") && !json_values::Read(j["vertices"], vertices, error)) return false;
    if (j.contains("indices") && !json_values::Read(j["indices"], indices, error)) return false;
    // SetMesh checks the arrays together and keeps the old mesh on failure. With three vertices,
    // indices [0, 1, 3] are refused because 3 is out of range.
    if (!static_cast<MeshCollider&>(c).SetMesh(std::move(vertices), std::move(indices))) {
      error = "the indices do not fit the vertices";
      return false;
    }
    return true;
  };
  // Writes the same two keys that the setter reads, so a saved mesh can be loaded again.
  f.get = [](const Component& c) {
    const auto& m = static_cast<const MeshCollider&>(c);
    return nlohmann::json{{"vertices", json_values::Write(m.vertices())},
                          {"indices", json_values::Write(m.indices())}};
  };
  return f;
}

FieldInfo PointsField() {
  FieldInfo f;
  f.name = "points";
  f.kind = "list";
  f.set = [](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    std::vector<Vec3> points;
    // The value is the bare array of points, with no object around it as the mesh has.
    if (!json_values::Read(j, points, error)) return false;
    if (!static_cast<ConvexCollider&>(c).SetPoints(std::move(points))) {
      error = "a hull needs four or more finite points";
      return false;
    }
    return true;
  };
  f.get = [](const Component& c) {
    return json_values::Write(static_cast<const ConvexCollider&>(c).points());
  };
  return f;
}

// Cannot use Property, because the setter takes the enum while the JSON holds a plain integer.
FieldInfo ConstraintsField() {
  FieldInfo f;
  f.name = "constraints";
  f.kind = "int";
  f.set = [](Component& c, const nlohmann::json& j, const FieldContext&, std::string& error) {
    int bits = 0;
    if (!json_values::Read(j, bits, error)) return false;
    // 126 keeps bits 1 to 6 and drops the rest before the cast: 3 becomes 2, and 129 becomes 0.
    // Unknown bits are dropped without an error.
    static_cast<RigidBody&>(c).setConstraints(static_cast<RigidbodyConstraints>(bits & 126));
    return true;
  };
  f.get = [](const Component& c) {
    return nlohmann::json(static_cast<int>(static_cast<const RigidBody&>(c).constraints()));
  };
  return f;
}

}  // namespace

// A new setting must be added here to be reachable by name. Each block has its own builder, typed
// for the component it registers.
void RegisterPhysicsComponents() {
  auto& registry = ComponentRegistry::Get();
  {
    auto b = registry.Register<BoxCollider>("BoxCollider");
    b.Custom(
        Property<BoxCollider, Vec3, void>("center", &BoxCollider::center, &BoxCollider::setCenter));
    b.Custom(Property<BoxCollider, Vec3, void>("size", &BoxCollider::size, &BoxCollider::setSize));
    ColliderFields(b);
  }
  {
    auto b = registry.Register<SphereCollider>("SphereCollider");
    b.Custom(Property<SphereCollider, Vec3, void>("center", &SphereCollider::center,
                                                  &SphereCollider::setCenter));
    b.Custom(Property<SphereCollider, float, void>("radius", &SphereCollider::radius,
                                                   &SphereCollider::setRadius));
    ColliderFields(b);
  }
  {
    auto b = registry.Register<CapsuleCollider>("CapsuleCollider");
    b.Custom(Property<CapsuleCollider, Vec3, void>("center", &CapsuleCollider::center,
                                                   &CapsuleCollider::setCenter));
    b.Custom(Property<CapsuleCollider, float, void>("radius", &CapsuleCollider::radius,
                                                    &CapsuleCollider::setRadius));
    b.Custom(Property<CapsuleCollider, float, void>("height", &CapsuleCollider::height,
                                                    &CapsuleCollider::setHeight));
    b.Custom(Property<CapsuleCollider, int, void>("direction", &CapsuleCollider::direction,
                                                  &CapsuleCollider::setDirection));
    ColliderFields(b);
  }
  {
    auto b = registry.Register<MeshCollider>("MeshCollider");
    b.Custom(MeshField());
    ColliderFields(b);
  }
  {
    auto b = registry.Register<ConvexCollider>("ConvexCollider");
    b.Custom(PointsField());
    ColliderFields(b);
  }
  {
    // Not a collider, so it gets no isTrigger field. The velocities are not registered either,
    // which leaves them out of the JSON.
    auto b = registry.Register<RigidBody>("RigidBody");
    b.Custom(Property<RigidBody, float, void>("mass", &RigidBody::mass, &RigidBody::setMass));
    b.Custom(Property<RigidBody, float, void>("drag", &RigidBody::drag, &RigidBody::setDrag));
    b.Custom(Property<RigidBody, float, void>("angularDrag", &RigidBody::angularDrag,
                                              &RigidBody::setAngularDrag));
    b.Custom(Property<RigidBody, bool, void>("useGravity", &RigidBody::useGravity,
                                             &RigidBody::setUseGravity));
    b.Custom(Property<RigidBody, bool, void>("isKinematic", &RigidBody::isKinematic,
                                             &RigidBody::setIsKinematic));
    b.Custom(ConstraintsField());
  }
}

}  // namespace engine

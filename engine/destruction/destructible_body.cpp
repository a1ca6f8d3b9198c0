/*
 * Cuts a body along queued planes and replaces it with two new objects. Awake builds the solid
 * from the rendered mesh unless SetShape has already supplied one; QueueSlice stores world-space
 * planes, and Update hands them to CutPending. There each plane is moved into the object's frame
 * and given to MeshSlicer, and the first that succeeds has MakeHalf build both pieces before the
 * original is destroyed. The pieces carry the same component, so they can be cut again.
 */
#include "engine/destruction/destructible_body.h"

#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/convex_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// Flat-shaded: the cut faces read as cuts.
std::shared_ptr<Mesh> RenderMesh(const ConvexMesh& m, const std::string& name) {
  // Every triangle gets three vertices of its own, because a shared vertex could hold just one
  // normal.
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  vertices.reserve(m.indices.size());
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.vertices[m.indices[i]];
    const Vec3 b = m.vertices[m.indices[i + 1]];
    const Vec3 c = m.vertices[m.indices[i + 2]];
    const Vec3 cross = glm::cross(b - a, c - a);
    const float len = glm::length(cross);
    // A triangle without area has no normal; skipping it avoids dividing by zero.
    if (!(len > 0.0f)) continue;
    const Vec3 n = cross / len;
    for (const Vec3& p : {a, b, c}) {
      indices.push_back(static_cast<std::uint32_t>(vertices.size()));
      vertices.push_back({p, n});
    }
  }
  return std::make_shared<Mesh>(name, std::move(vertices), std::move(indices));
}

}  // namespace

// An uncut body has madeAt_ at minus infinity, so its elapsed time is infinite and passes any
// finite cooldown. With minVolume 0.001 the solid needs at least 0.002. CutPending does not ask
// this, so callers check before queueing.
bool DestructibleBody::CanSlice() const {
  if (Time::time() - madeAt_ < cooldown) return false;
  return shape_.Volume() >= 2.0f * minVolume;
}

// The plane stays in world space and is converted with the pose the object has when the cut runs.
void DestructibleBody::QueueSlice(Vec3 point, Vec3 normal) {
  pending_.push_back({point, normal});
}

void DestructibleBody::SetShape(ConvexMesh shape) {
  shape_ = std::move(shape);
  hasShape_ = true;
}

void DestructibleBody::Awake() {
  // A half made by MakeHalf already has its solid, which must not be rebuilt from the render mesh.
  if (hasShape_) return;
  const auto* renderer = GetComponent<MeshRenderer>();
  const Mesh* mesh = renderer ? renderer->mesh() : nullptr;
  if (!mesh) {
    Log::Warning("DestructibleBody on " + gameObject().name() + ": no mesh to cut");
    return;
  }
  const Vec3 scale = transform().lossyScale();
  std::vector<Vec3> positions;
  positions.reserve(mesh->vertices().size());
  // Scale is baked into the points because CutPending undoes just translation and rotation when it
  // brings a plane into this frame.
  for (const MeshVertex& v : mesh->vertices()) positions.push_back(v.position * scale);
  shape_ = ConvexMesh::Welded(positions, mesh->indices());
  hasShape_ = true;
}

void DestructibleBody::Update() {
  if (!pending_.empty()) CutPending();
}

void DestructibleBody::CutPending() {
  // Planes are tried in queue order until one cuts. Those that are skipped or miss are discarded,
  // not kept for a later frame.
  auto* rb = GetComponent<RigidBody>();
  while (!pending_.empty()) {
    const SlicePlane plane = pending_.front();
    pending_.pop_front();
    if (!rb || (!affectInactive && (rb->isKinematic() || rb->IsSleeping()))) continue;
    // The frame differs from world space by a rotation and a shift, so the normal needs the
    // inverse rotation alone, while the point is shifted first.
    const Quat rotation = transform().rotation();
    const Quat toLocal = glm::inverse(rotation);
    const SlicePlane local{toLocal * (plane.point - transform().position()),
                           toLocal * plane.normal};
    auto halves = MeshSlicer::Slice(shape_, local, minVolume);
    if (!halves) continue;  // missed, grazed or a sliver: the body stays whole
    const float total = shape_.Volume();
    // Mass is split by volume: a body of mass 10 cut into 0.3 and 0.7 of its volume gives 3 and 7.
    // Both shares are computed before the halves are moved from below.
    const float frontMass = rb->mass() * halves->front.Volume() / total;
    const float backMass = rb->mass() * halves->back.Volume() / total;
    // Slice has already rejected a zero-length normal, so this cannot divide by zero. The front
    // half lies on the side the normal points to, hence the opposite push for the back.
    const Vec3 push = glm::normalize(plane.normal);
    GameObject* front = MakeHalf(std::move(halves->front), push, frontMass, "_A");
    GameObject* back = MakeHalf(std::move(halves->back), -push, backMass, "_B");
    // Remaining planes were meant for the whole body and are not passed on to the halves.
    pending_.clear();
    // Listeners run before the original is given up for destruction.
    onSliced.Invoke(*front, *back);
    GameObject::Destroy(&gameObject());
    return;
  }
}

GameObject* DestructibleBody::MakeHalf(ConvexMesh mesh, Vec3 push, float mass,
                                       const char* suffix) const {
  // Recentring puts the new object's origin at the half's centre of volume. The position set below
  // adds the same offset back, so nothing shifts: with no rotation, a centre of (0, 0, 1) on a
  // body at (0, 5, 0) places the half at (0, 5, 1). No scale is copied, as the points already
  // include it.
  const Vec3 centre = mesh.Centroid();
  for (Vec3& v : mesh.vertices) v -= centre;
  const Transform& t = transform();
  GameObject* go = gameObject().scene().CreateInactiveObject(gameObject().name() + suffix);
  go->setLayer(gameObject().layer());
  go->setTag(gameObject().tag());
  go->transform().setPosition(t.position() + t.rotation() * centre);
  go->transform().setRotation(t.rotation());

  auto* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetMesh(RenderMesh(mesh, go->name()));
  if (const auto* original = GetComponent<MeshRenderer>()) {
    renderer->SetSharedMaterial(original->sharedMaterial());
    if (original->hasColorOverride()) renderer->SetColor(original->color());
    renderer->castBlobShadow = original->castBlobShadow;
  }
  // The collider and the render mesh both read `mesh`, so they come before SetShape moves it away.
  go->AddComponent<ConvexCollider>()->SetPoints(mesh.vertices);

  auto* body = go->AddComponent<RigidBody>();
  const auto* rb = GetComponent<RigidBody>();
  body->setMass(mass);
  if (rb) {
    body->setDrag(rb->drag());
    body->setAngularDrag(rb->angularDrag());
    body->setUseGravity(rb->useGravity());
  }
  auto* piece = go->AddComponent<DestructibleBody>();
  piece->minVolume = minVolume;
  piece->cooldown = cooldown;
  piece->sliceForce = sliceForce;
  piece->affectInactive = affectInactive;
  // Copying the listeners means that cutting a half later notifies them too.
  piece->onSliced = onSliced;
  piece->SetShape(std::move(mesh));
  // Starts the half's cooldown, which CanSlice measures from here.
  piece->madeAt_ = Time::time();

  // Activation waits until the shape is set, so that Awake finds it and leaves it alone.
  go->SetActive(true);
  if (rb) {
    body->setVelocity(rb->velocity());
    body->setAngularVelocity(rb->angularVelocity());
  }
  // `push` has unit length, so sliceForce is the whole impulse and the lighter half gains more
  // speed: 6 on a mass of 3 adds 2.
  if (sliceForce > 0.0f) body->AddForce(push * sliceForce, ForceMode::Impulse);
  return go;
}

void RegisterDestructionComponents() {
  // The strings are independent of the member names, so renaming a member does not change the
  // registered name.
  ComponentRegistry::Get()
      .Register<DestructibleBody>("DestructibleBody")
      .Field("minVolume", &DestructibleBody::minVolume)
      .Field("cooldown", &DestructibleBody::cooldown)
      .Field("sliceForce", &DestructibleBody::sliceForce)
      .Field("affectInactive", &DestructibleBody::affectInactive);
}

}  // namespace engine

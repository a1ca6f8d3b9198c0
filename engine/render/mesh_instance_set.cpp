/*
 * Keeps a list of placed, coloured copies of one mesh, with a bounding sphere that grows as copies
 * are added. Add measures a copy in the object's space; worldCopies turns the list into world
 * space on demand and caches the result until the object's matrix or the list changes. SetMesh
 * feeds the stored copies back through Add, because their spheres are derived from the mesh.
 */
#include "engine/render/mesh_instance_set.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

MeshInstanceSet::~MeshInstanceSet() {
  LiveList<MeshInstanceSet>::Remove(liveSlot_);
}

void MeshInstanceSet::OnEnable() {
  LiveList<MeshInstanceSet>::Add(this, liveSlot_);
}

void MeshInstanceSet::OnDisable() {
  LiveList<MeshInstanceSet>::Remove(liveSlot_);
}

bool MeshInstanceSet::SetMesh(std::string_view name) {
  mesh_ = MeshLibrary::Find(name);
  if (!mesh_) {
    Log::Error("MeshInstanceSet on '" + gameObject().name() + "': unknown mesh \"" +
               std::string(name) + "\"");
    return false;
  }
  // Bounds depend on the mesh: measure the copies again.
  const std::vector<Copy> copies = std::move(copies_);
  // The copies sit in a local by now, since Clear empties the list that Add appends to.
  Clear();
  for (const Copy& c : copies) Add(c.local, c.color);
  return true;
}

void MeshInstanceSet::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = material ? std::move(material) : Material::Default();
}

void MeshInstanceSet::Add(const Mat4& local, Vec4 color) {
  Copy copy{local, color, Vec3(local[3]), 0.0f};
  // Without a mesh the copy counts as a point at its translation, until SetMesh measures it.
  if (mesh_) {
    // The longest column is the largest axis scale: a mesh radius of 0.5 under scale (1, 2, 3)
    // becomes 1.5.
    const float scale = std::sqrt(std::max({glm::dot(Vec3(local[0]), Vec3(local[0])),
                                            glm::dot(Vec3(local[1]), Vec3(local[1])),
                                            glm::dot(Vec3(local[2]), Vec3(local[2]))}));
    copy.centre = Vec3(local * Vec4(mesh_->boundsCenter(), 1.0f));
    copy.radius = mesh_->boundsRadius() * scale;
  }
  copies_.push_back(copy);
  // Sized with the copies, so that a set first coming into view (scenery passed on the
  // swing) does not allocate in the frame.
  world_.resize(copies_.size());
  GrowBounds(copy);
  worldStale_ = true;
}

void MeshInstanceSet::Clear() {
  copies_.clear();
  world_.clear();
  worldStale_ = true;
  boundsCentre_ = Vec3(0.0f);
  // A negative radius means no bounds, so the next Add takes its copy's sphere as it is instead of
  // stretching one from the origin.
  boundsRadius_ = -1.0f;
}

namespace {
float MaxScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}
}  // namespace

const std::vector<MeshInstanceSet::WorldCopy>& MeshInstanceSet::worldCopies() const {
  const Mat4& world = transform().localToWorldMatrix();
  // Moving the object sets no flag here, so its matrix is compared with the one used last time.
  if (!worldStale_ && world == worldFrom_) return world_;
  worldStale_ = false;
  worldFrom_ = world;
  const float scale = MaxScale(world);
  world_.resize(copies_.size());
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    const Copy& c = copies_[i];
    world_[i] = {world * c.local, c.color, Vec3(world * Vec4(c.centre, 1.0f)), c.radius * scale};
  }
  return world_;
}

Vec3 MeshInstanceSet::worldBoundsCentre() const {
  return Vec3(transform().localToWorldMatrix() * Vec4(boundsCentre_, 1.0f));
}

float MeshInstanceSet::worldBoundsRadius() const {
  return boundsRadius_ * MaxScale(transform().localToWorldMatrix());
}

void MeshInstanceSet::GrowBounds(const Copy& copy) {
  if (boundsRadius_ < 0.0f) {
    boundsCentre_ = copy.centre;
    boundsRadius_ = copy.radius;
    return;
  }
  // The smallest sphere around the old one and the copy's.
  const Vec3 d = copy.centre - boundsCentre_;
  const float dist = glm::length(d);
  if (dist + copy.radius <= boundsRadius_) return;
  if (dist + boundsRadius_ <= copy.radius) {
    boundsCentre_ = copy.centre;
    boundsRadius_ = copy.radius;
    return;
  }
  const float radius = 0.5f * (dist + boundsRadius_ + copy.radius);
  // dist is not 0 here, as one sphere would then hold the other and return above. For radius 1 at
  // x = 0 and a copy of radius 1 at x = 4, the new radius is 3 and the centre moves (3 - 1) / 4 of
  // the way, to x = 2, covering -1 to 5.
  boundsCentre_ += d * ((radius - boundsRadius_) / dist);
  boundsRadius_ = radius;
}

}  // namespace engine

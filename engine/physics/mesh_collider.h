#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {
namespace physics_detail {
struct MeshData;
}

// A static triangle mesh (ground, walls), given in the object's local space; every three
// indices form one triangle. Rays and casts hit both faces of a triangle.
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  const char* typeName() const override { return "MeshCollider"; }

  // Replaces the mesh. Returns false, logs why and keeps the old mesh when the index count is
  // not a multiple of three, an index is out of range or a vertex is not finite.
  bool SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }

  // The built mesh, or null while it has no triangles.
  std::shared_ptr<const physics_detail::MeshData> meshData() const { return data_; }

 private:
  void FillShape(const physics_detail::ColliderPose& pose,
                 physics_detail::WorldShape& out) const override;
  std::vector<Vec3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::shared_ptr<const physics_detail::MeshData> data_;
};

}  // namespace engine

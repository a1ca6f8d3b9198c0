#pragma once
// The Bullet side of a triangle mesh, shared by a mesh collider and the physics world.
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/math/math.h"

namespace engine::physics_detail {

struct MeshData {
  // Bullet reads the arrays in place, so they live (and never move) with the shape.
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Null when the mesh has no triangles.
std::shared_ptr<const MeshData> BuildMeshData(const std::vector<Vec3>& vertices,
                                              const std::vector<std::uint32_t>& indices);

}  // namespace engine::physics_detail

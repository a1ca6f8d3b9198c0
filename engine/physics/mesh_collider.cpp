/*
 * Checks a triangle mesh, keeps its vertices and indices, and builds the Bullet shape for it.
 * SetMesh() validates everything before it replaces anything, then has BuildMeshData() make a
 * fresh bundle of buffers and shape. BuildMeshData() does no index checks of its own, so it relies
 * on its caller for them.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/mesh_data.h"
#include "engine/physics/world_state.h"

namespace engine {
namespace physics_detail {

std::shared_ptr<const MeshData> BuildMeshData(const std::vector<Vec3>& vertices,
                                              const std::vector<std::uint32_t>& indices) {
  if (indices.size() < 3 || vertices.empty()) return nullptr;
  auto data = std::make_shared<MeshData>();
  data->vertices = vertices;
  data->indices.assign(indices.begin(), indices.end());
  // Bullet reads these buffers in place instead of copying them, so the part points at the copies
  // owned by data, which must neither be resized nor freed while the shape exists.
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
  part.m_vertexStride = sizeof(Vec3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  data->array = std::make_unique<btTriangleIndexVertexArray>();
  data->array->addIndexedMesh(part, PHY_INTEGER);
  // The flag asks for quantized bounds in Bullet's own hierarchy, which take less memory.
  data->shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true);
  return data;
}

}  // namespace physics_detail

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  auto reject = [this](const std::string& why) {
    Log::Error("MeshCollider on " + name() + ": " + why + "; kept the old mesh");
    return false;
  };
  // Seven indices are refused, but none at all pass: an empty mesh is accepted and leaves data_
  // null.
  if (indices.size() % 3 != 0)
    return reject(std::to_string(indices.size()) + " indices are not whole triangles");
  // Counts are later cast to int for Bullet, so they must fit one.
  if (vertices.size() > 0x7FFFFFFFu || indices.size() > 0x7FFFFFFFu)
    return reject("the mesh is too large");
  for (std::uint32_t i : indices) {
    if (i >= vertices.size()) {
      return reject("index " + std::to_string(i) + " is beyond the " +
                    std::to_string(vertices.size()) + " vertices");
    }
  }
  for (const Vec3& v : vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return reject("a vertex is not finite");
  }
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // Built from the members, as the parameters have been moved from. A holder of the previous
  // pointer keeps an intact old mesh.
  data_ = physics_detail::BuildMeshData(vertices_, indices_);
  ShapeChanged();
  return true;
}

void MeshCollider::FillShape(const physics_detail::ColliderPose& pose,
                             physics_detail::WorldShape& out) const {
  out.kind = physics_detail::ShapeKind::Mesh;
  out.center = pose.position;
  out.rotation = pose.rotation;
  out.axes = pose.axes;
}

}  // namespace engine

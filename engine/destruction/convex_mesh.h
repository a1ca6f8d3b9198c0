#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

// A closed triangle mesh that bounds a convex solid: shared (welded) vertices, every three
// indices one triangle, wound counter-clockwise seen from outside.
struct ConvexMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;

  std::size_t triangleCount() const { return indices.size() / 3; }
  // Signed volume by the divergence theorem: positive for outward winding.
  float Volume() const;
  // Centre of the solid (of its volume, not of its vertices); the vertex mean when it has none.
  Vec3 Centroid() const;
  // Every edge is used by exactly two triangles, once in each direction.
  bool IsClosed() const;
  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;

  // Merges vertices at the same position (as triangle soups from renderers have them) and
  // drops triangles that collapse to a line or a point.
  static ConvexMesh Welded(const std::vector<Vec3>& positions,
                           const std::vector<std::uint32_t>& indices);
  // A box of the given size centred on the origin.
  static ConvexMesh Box(Vec3 size);
};

}  // namespace engine

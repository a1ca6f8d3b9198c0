/*
 * Measures, checks and builds the triangle solids that the cutting code works on. Volume and
 * Centroid both sum signed tetrahedra over the faces, so their results rely on a closed mesh with
 * consistent winding. Welded turns loose triangles into shared vertices and uses the sign of
 * Volume to make the result face outward. Shared indices matter to IsClosed, which compares edges
 * by index and never looks at positions.
 */
#include "engine/destruction/convex_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace engine {
// Each face and the origin span a tetrahedron whose triple product is six times its signed volume.
// The origin may lie outside, since the excess cancels over a closed mesh. For a 2 x 2 x 2 Box
// each of the 12 triangles adds 4, and 48 / 6 = 8.
float ConvexMesh::Volume() const {
  double six = 0.0;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3 a = vertices[indices[i]];
    const Vec3 b = vertices[indices[i + 1]];
    const Vec3 c = vertices[indices[i + 2]];
    six += static_cast<double>(glm::dot(a, glm::cross(b, c)));
  }
  return static_cast<float>(six / 6.0);
}

Vec3 ConvexMesh::Centroid() const {
  // Tetrahedra from a point inside (the vertex mean, inside any convex solid) to each face.
  Vec3 mean(0.0f);
  for (const Vec3& v : vertices) mean += v;
  // Returns the origin for an empty mesh, before the division by a zero count.
  if (vertices.empty()) return mean;
  mean /= static_cast<float>(vertices.size());
  double total = 0.0;
  glm::dvec3 sum(0.0);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const glm::dvec3 a = glm::dvec3(vertices[indices[i]] - mean);
    const glm::dvec3 b = glm::dvec3(vertices[indices[i + 1]] - mean);
    const glm::dvec3 c = glm::dvec3(vertices[indices[i + 2]] - mean);
    const double v = glm::dot(a, glm::cross(b, c));
    total += v;
    // A tetrahedron's centre is the mean of its four corners; the fourth is the mean point, zero
    // in these coordinates. The factor of six in `v` cancels in sum / total.
    sum += v * (a + b + c) / 4.0;
  }
  // Written as a negation so that a NaN total also falls back to the vertex mean.
  if (!(std::abs(total) > 1e-18)) return mean;
  return mean + Vec3(sum / total);
}

// Counts directed edges: triangle 0, 1, 2 uses 0-1, 1-2 and 2-0, so its neighbours must supply
// 1-0, 2-1 and 0-2. A direction used twice fails at once. Convexity and outward facing are not
// tested.
bool ConvexMesh::IsClosed() const {
  if (indices.empty() || indices.size() % 3 != 0) return false;
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    for (int e = 0; e < 3; ++e) {
      const std::uint32_t a = indices[i + e];
      const std::uint32_t b = indices[i + (e + 1) % 3];
      if (a == b || ++directed[{a, b}] > 1) return false;
    }
  }
  for (const auto& [edge, count] : directed) {
    const auto back = directed.find({edge.second, edge.first});
    if (back == directed.end() || back->second != count) return false;
  }
  return true;
}

Vec3 ConvexMesh::BoundsMin() const {
  Vec3 lo(0.0f);
  if (vertices.empty()) return lo;
  // Starting from a real vertex keeps the origin out of the result: a mesh spanning 5 to 7 must
  // not report 0.
  lo = vertices.front();
  for (const Vec3& v : vertices) lo = glm::min(lo, v);
  return lo;
}

Vec3 ConvexMesh::BoundsMax() const {
  Vec3 hi(0.0f);
  if (vertices.empty()) return hi;
  hi = vertices.front();
  for (const Vec3& v : vertices) hi = glm::max(hi, v);
  return hi;
}

ConvexMesh ConvexMesh::Welded(const std::vector<Vec3>& positions,
                              const std::vector<std::uint32_t>& indices) {
  ConvexMesh out;
  // Positions closer than a millionth of the mesh size are one vertex: generated meshes meet
  // themselves at seams with rounding differences.
  Vec3 lo(0.0f), hi(0.0f);
  if (!positions.empty()) lo = hi = positions.front();
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The floor keeps the cell above zero when all positions coincide, since it is a divisor below.
  // A unit cube has a diagonal of about 1.73, so its cell is about 1.73e-6.
  const float cell = std::max(glm::length(hi - lo), 1e-12f) * 1e-6f;
  std::map<std::tuple<long long, long long, long long>, std::uint32_t> index;
  std::vector<std::uint32_t> remap(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vec3 q = (positions[i] - lo) / cell;
    const auto key = std::make_tuple(std::llround(q.x), std::llround(q.y), std::llround(q.z));
    const auto [it, added] = index.emplace(key, static_cast<std::uint32_t>(out.vertices.size()));
    // The first position met in a cell stands for all later ones there, unaltered.
    if (added) out.vertices.push_back(positions[i]);
    remap[i] = it->second;
  }
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    // A triangle with an index past the positions is dropped whole.
    if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() ||
        indices[i + 2] >= positions.size())
      continue;
    const std::uint32_t a = remap[indices[i]];
    const std::uint32_t b = remap[indices[i + 1]];
    const std::uint32_t c = remap[indices[i + 2]];
    if (a == b || b == c || a == c) continue;
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  // Whatever winding the source used, the solid faces out.
  if (out.Volume() < 0.0f) {
    // Swapping two corners reverses a triangle. One sign decides for the whole mesh, so the
    // source's winding must be consistent.
    for (std::size_t i = 0; i + 2 < out.indices.size(); i += 3)
      std::swap(out.indices[i + 1], out.indices[i + 2]);
  }
  return out;
}

ConvexMesh ConvexMesh::Box(Vec3 size) {
  const Vec3 h = size * 0.5f;
  ConvexMesh m;
  // Bits 0, 1 and 2 of the index choose the positive x, y and z side: corner 5 is +x, -y, +z. The
  // index table below depends on this numbering.
  for (int i = 0; i < 8; ++i) {
    m.vertices.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  }
  // Two triangles per face, counter-clockwise from outside.
  m.indices = {0, 2, 3, 0, 3, 1,   // -z
               4, 5, 7, 4, 7, 6,   // +z
               0, 1, 5, 0, 5, 4,   // -y
               2, 6, 7, 2, 7, 3,   // +y
               0, 4, 6, 0, 6, 2,   // -x
               1, 3, 7, 1, 7, 5};  // +x
  return m;
}

}  // namespace engine

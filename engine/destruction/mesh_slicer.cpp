#include "engine/destruction/mesh_slicer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Vertices closer to the plane than this (relative to the mesh size) count as on it.
constexpr float kOnPlane = 1e-5f;

// Builds one half: welded vertices by source (an original vertex, or the cut point of an
// edge), so both halves and both triangles at an edge share exactly the same points.
class HalfBuilder {
 public:
  explicit HalfBuilder(const ConvexMesh& source) : source_(source) {}

  std::uint32_t Original(std::uint32_t i) { return Add({i, i}, source_.vertices[i]); }
  std::uint32_t Cut(std::uint32_t a, std::uint32_t b, Vec3 p) {
    return Add({std::min(a, b), std::max(a, b)}, p);
  }
  void Polygon(const std::vector<std::uint32_t>& poly) {
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) Triangle(poly[0], poly[i], poly[i + 1]);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (a == b || b == c || a == c) return;
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  std::uint32_t Extra(Vec3 p) {
    mesh.vertices.push_back(p);
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
  }

  ConvexMesh mesh;
  // Points on the plane, in the order they were first met.
  std::vector<std::uint32_t> onPlane;

  void MarkOnPlane(std::uint32_t v) {
    if (std::find(onPlane.begin(), onPlane.end(), v) == onPlane.end()) onPlane.push_back(v);
  }

 private:
  std::uint32_t Add(std::pair<std::uint32_t, std::uint32_t> key, Vec3 p) {
    const auto [it, added] = index_.emplace(key, static_cast<std::uint32_t>(mesh.vertices.size()));
    if (added) mesh.vertices.push_back(p);
    return it->second;
  }
  const ConvexMesh& source_;
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> index_;
};

// The point where edge a-b crosses the plane, computed from the lower index so that both
// triangles at the edge get the same bits.
Vec3 CrossingPoint(const ConvexMesh& m, const std::vector<float>& d, std::uint32_t a,
                   std::uint32_t b) {
  if (a > b) std::swap(a, b);
  const float t = d[a] / (d[a] - d[b]);
  return m.vertices[a] + (m.vertices[b] - m.vertices[a]) * t;
}

// Clips one triangle to the side where sign * distance >= 0.
void ClipTriangle(const ConvexMesh& m, const std::vector<float>& d, const std::uint32_t tri[3],
                  float sign, HalfBuilder& out) {
  std::vector<std::uint32_t> poly;
  for (int e = 0; e < 3; ++e) {
    const std::uint32_t a = tri[e];
    const std::uint32_t b = tri[(e + 1) % 3];
    const float da = sign * d[a];
    const float db = sign * d[b];
    if (da >= 0.0f) {
      const std::uint32_t v = out.Original(a);
      poly.push_back(v);
      if (da == 0.0f) out.MarkOnPlane(v);
    }
    if ((da > 0.0f && db < 0.0f) || (da < 0.0f && db > 0.0f)) {
      const std::uint32_t v = out.Cut(a, b, CrossingPoint(m, d, a, b));
      poly.push_back(v);
      out.MarkOnPlane(v);
    }
  }
  if (poly.size() >= 3) out.Polygon(poly);
}

// Closes the cut: the points on the plane, in convex position, fanned from their centre and
// wound to face along `outward`.
void Cap(HalfBuilder& half, Vec3 outward) {
  if (half.onPlane.size() < 3) return;
  Vec3 centre(0.0f);
  for (std::uint32_t v : half.onPlane) centre += half.mesh.vertices[v];
  centre /= static_cast<float>(half.onPlane.size());
  const Vec3 n = glm::normalize(outward);
  const Vec3 helper = std::fabs(n.x) < 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
  const Vec3 u = glm::normalize(glm::cross(helper, n));
  const Vec3 w = glm::cross(n, u);
  std::vector<std::pair<float, std::uint32_t>> ring;
  for (std::uint32_t v : half.onPlane) {
    const Vec3 p = half.mesh.vertices[v] - centre;
    ring.emplace_back(std::atan2(glm::dot(p, w), glm::dot(p, u)), v);
  }
  // Counter-clockwise about n, which faces out of this half.
  std::sort(ring.begin(), ring.end());
  const std::uint32_t c = half.Extra(centre);
  for (std::size_t i = 0; i < ring.size(); ++i) {
    half.Triangle(c, ring[i].second, ring[(i + 1) % ring.size()].second);
  }
}

// Keeps only the vertices the triangles use.
ConvexMesh Compact(const ConvexMesh& m) {
  ConvexMesh out;
  std::vector<std::uint32_t> remap(m.vertices.size(), 0xFFFFFFFFu);
  for (std::uint32_t i : m.indices) {
    if (remap[i] == 0xFFFFFFFFu) {
      remap[i] = static_cast<std::uint32_t>(out.vertices.size());
      out.vertices.push_back(m.vertices[i]);
    }
    out.indices.push_back(remap[i]);
  }
  return out;
}

}  // namespace

std::optional<SliceHalves> MeshSlicer::Slice(const ConvexMesh& mesh, const SlicePlane& plane,
                                             float minVolume) {
  const float length = glm::length(plane.normal);
  if (!(length > 0.0f) || !std::isfinite(length) || mesh.vertices.empty()) return std::nullopt;
  const Vec3 n = plane.normal / length;
  const float size = glm::length(mesh.BoundsMax() - mesh.BoundsMin());
  const float snap = kOnPlane * std::max(size, 1e-6f);

  std::vector<float> d(mesh.vertices.size());
  bool front = false;
  bool back = false;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    float s = glm::dot(mesh.vertices[i] - plane.point, n);
    if (!std::isfinite(s)) return std::nullopt;
    if (std::fabs(s) <= snap) s = 0.0f;
    d[i] = s;
    front |= s > 0.0f;
    back |= s < 0.0f;
  }
  if (!front || !back) return std::nullopt;

  HalfBuilder f(mesh);
  HalfBuilder b(mesh);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t tri[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
    ClipTriangle(mesh, d, tri, 1.0f, f);
    ClipTriangle(mesh, d, tri, -1.0f, b);
  }
  Cap(f, -n);
  Cap(b, n);
  SliceHalves halves{Compact(f.mesh), Compact(b.mesh)};
  if (!(halves.front.Volume() >= minVolume) || !(halves.back.Volume() >= minVolume))
    return std::nullopt;
  return halves;
}

}  // namespace engine

/*
 * Owns triangle meshes and the table of built-in shapes. The constructor and SetData both end in
 * Prepare, which cleans the index list, settles the winding and computes the bounds, so the other
 * methods can rely on whole triangles with valid indices. A destroyed mesh leaves its id in a
 * shared list under a mutex, and TakeReleasedIds empties that list for whoever keeps data by mesh
 * id.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> gNextMeshId{1};

// Never destroyed: cached meshes are released by static destructors at exit.
std::mutex& ReleasedMutex() {
  static auto* m = new std::mutex();
  return *m;
}
std::vector<std::uint64_t>& Released() {
  static auto* ids = new std::vector<std::uint64_t>();
  return *ids;
}
}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)),
      id_(gNextMeshId++),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)) {
  Prepare();
}

Mesh::~Mesh() {
  std::lock_guard lock(ReleasedMutex());
  Released().push_back(id_);
}

// The id stays the same while version_ goes up, which is how a holder of the id can tell that the
// data changed.
void Mesh::SetData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ++version_;
  Prepare();
}

// Appends to out without clearing it. Each id is handed over once, so a second caller would not
// see ids already taken.
void Mesh::TakeReleasedIds(std::vector<std::uint64_t>& out) {
  std::lock_guard lock(ReleasedMutex());
  out.insert(out.end(), Released().begin(), Released().end());
  Released().clear();
}

void Mesh::Prepare() {
  if (indices_.size() % 3 != 0) {
    Log::Error("Mesh '" + name_ + "': index count is not a multiple of 3; the tail is dropped");
    // For example, 7 indices are cut to 6, so the loop below can read t + 1 and t + 2.
    indices_.resize(indices_.size() - indices_.size() % 3);
  }
  const auto n = static_cast<std::uint32_t>(vertices_.size());
  std::vector<std::uint32_t> kept;
  kept.reserve(indices_.size());
  bool dropped = false;
  for (std::size_t t = 0; t < indices_.size(); t += 3) {
    std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    // Must come before the vertex reads below, which index vertices_ with these values.
    if (a >= n || b >= n || c >= n) {
      dropped = true;
      continue;
    }
    // In the left-handed world, counter-clockwise on screen means the geometric normal
    // cross(b - a, c - a) points away from the outside.
    const Vec3 pa = vertices_[a].position, pb = vertices_[b].position, pc = vertices_[c].position;
    const Vec3 geometric = glm::cross(pb - pa, pc - pa);
    const Vec3 shading = vertices_[a].normal + vertices_[b].normal + vertices_[c].normal;
    // With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1); normals of (0,0,1)
    // sum to (0,0,3), the dot product is 3, and b and c are swapped. A zero result, as from a
    // triangle without area, keeps the given order.
    if (glm::dot(geometric, shading) > 0.0f) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  if (dropped) Log::Error("Mesh '" + name_ + "': triangles with out-of-range indices were dropped");
  indices_ = std::move(kept);

  if (vertices_.empty()) {
    boundsCenter_ = boundsExtents_ = Vec3(0.0f);
    boundsRadius_ = 0.0f;
    return;
  }
  // The box covers every vertex, including those no kept triangle uses.
  Vec3 lo = vertices_[0].position, hi = lo;
  for (const auto& v : vertices_) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsCenter_ = (lo + hi) * 0.5f;
  boundsExtents_ = (hi - lo) * 0.5f;
  // Squared distances are compared so that one square root is enough. The radius is measured from
  // the box centre: points at x = 0 and x = 2 give centre 1, extent 1 and radius 1.
  float r2 = 0.0f;
  for (const auto& v : vertices_) r2 = std::max(r2, SqrMagnitude(v.position - boundsCenter_));
  boundsRadius_ = std::sqrt(r2);
}

namespace {
using Factory = std::shared_ptr<Mesh> (*)();
// Segment counts stay low: thousands of clones are drawn from these every frame.
const std::map<std::string, Factory, std::less<>>& Factories() {
  static const std::map<std::string, Factory, std::less<>> f = {
      {"Box", [] { return primitives::MakeBox(); }},
      {"Sphere", [] { return primitives::MakeSphere(12, 8); }},
      {"Capsule", [] { return primitives::MakeCapsule(10, 3); }},
      {"Cylinder", [] { return primitives::MakeCylinder(12); }},
      {"Cone", [] { return primitives::MakeCone(10); }},
      {"Plane", [] { return primitives::MakePlane(); }},
      {"GridPlane", [] { return primitives::MakeGridPlane(128); }},
      {"Quad", [] { return primitives::MakeQuad(); }},
      {"Torus", [] { return primitives::MakeTorus(24, 8, 0.5f, 0.1f); }},
      {"Disc", [] { return primitives::MakeDisc(20); }},
  };
  return f;
}
}  // namespace

// Each shape is built on its first request and then shared as const. Unknown names give nullptr
// and are not remembered.
std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) {
  static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  const auto& f = Factories();
  auto it = f.find(name);
  if (it == f.end()) return nullptr;
  std::shared_ptr<const Mesh> mesh = it->second();
  cache.emplace(std::string(name), mesh);
  return mesh;
}

bool MeshLibrary::IsBuiltIn(std::string_view name) {
  return Factories().count(name) > 0;
}

std::vector<std::string> MeshLibrary::BuiltInNames() {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, f] : Factories()) out.push_back(name);
  return out;
}

}  // namespace engine

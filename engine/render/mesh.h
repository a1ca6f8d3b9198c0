#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

// Triangle geometry in object space. Front faces wind counter-clockwise on screen; the
// constructor fixes any triangle whose winding disagrees with its vertex normals, so
// generators only need correct normals.
class Mesh {
 public:
  Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  // Unique for the process; GPU copies are keyed by it.
  std::uint64_t id() const { return id_; }
  // Bumped by SetData so GPU copies know to re-upload.
  std::uint32_t version() const { return version_; }

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  Vec3 boundsCenter() const { return boundsCenter_; }
  Vec3 boundsExtents() const { return boundsExtents_; }
  // Radius of a sphere around boundsCenter that holds every vertex.
  float boundsRadius() const { return boundsRadius_; }

  // Replaces the geometry. Indices that point past the vertices are dropped with an error.
  void SetData(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

  // Ids of meshes destroyed since the last call; the GPU renderer frees their buffers.
  static void TakeReleasedIds(std::vector<std::uint64_t>& out);

 private:
  void Prepare();
  std::string name_;
  std::uint64_t id_;
  std::uint32_t version_ = 1;
  std::vector<MeshVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Vec3 boundsCenter_{0.0f};
  Vec3 boundsExtents_{0.0f};
  float boundsRadius_ = 0.0f;
};

// The built-in primitives, by name: "Box" (unit cube), "Sphere" (diameter 1), "Capsule"
// (height 2, diameter 1, along y), "Cylinder" (height 2, diameter 1, along y), "Cone" (height 1,
// base diameter 1, apex up), "Plane"
// (10 x 10 in xz, facing up), "Quad" (1 x 1 in xy, facing -z), "Torus" (a ring in the xy
// plane you pass through along z: centre-line radius 0.5, tube radius 0.1), "Disc"
// (diameter 1 in xz, facing up). All are centred on the origin.
class MeshLibrary {
 public:
  // The named mesh, or nullptr (no log: callers decide whether a miss is an error).
  static std::shared_ptr<const Mesh> Find(std::string_view name);
  static bool IsBuiltIn(std::string_view name);
  static std::vector<std::string> BuiltInNames();
};

namespace primitives {
std::shared_ptr<Mesh> MakeBox();
std::shared_ptr<Mesh> MakeSphere(int segments, int rings);
std::shared_ptr<Mesh> MakeCapsule(int segments, int capRings);
std::shared_ptr<Mesh> MakeCylinder(int segments);
std::shared_ptr<Mesh> MakeCone(int segments);
std::shared_ptr<Mesh> MakePlane();
// The plane's 10 x 10 square in cells x cells quads, for surfaces a vertex shader bends.
std::shared_ptr<Mesh> MakeGridPlane(int cells);
std::shared_ptr<Mesh> MakeQuad();
std::shared_ptr<Mesh> MakeTorus(int segments, int tubeSegments, float radius, float tubeRadius);
std::shared_ptr<Mesh> MakeDisc(int segments);
}  // namespace primitives

}  // namespace engine

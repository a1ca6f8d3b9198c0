#pragma once
#include <optional>

#include "engine/destruction/convex_mesh.h"
#include "engine/math/math.h"

namespace engine {

// A plane through `point` facing along `normal` (any length but zero).
struct SlicePlane {
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
};

struct SliceHalves {
  ConvexMesh front;  // on the side the normal points to
  ConvexMesh back;
};

// Cuts a closed convex mesh by a plane into two closed convex meshes, each capped where the
// plane cut it. Nothing (no cut) when the plane misses the solid or only grazes it, when either
// half would hold less than `minVolume`, or when the normal is zero or not finite.
class MeshSlicer {
 public:
  MeshSlicer() = delete;
  static std::optional<SliceHalves> Slice(const ConvexMesh& mesh, const SlicePlane& plane,
                                          float minVolume);
};

}  // namespace engine

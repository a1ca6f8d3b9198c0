#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class Collider;
}

// Physics look-ups shared by the behaviours.
namespace steering {

// The mask of one named layer (0 for an unknown name).
std::uint32_t LayerMask(std::string_view layerName);

// World positions of the colliders whose volume touches the sphere, in the order the
// overlap query returns them. A collider on the agent itself counts like any other.
std::vector<engine::Vec3> NeighbourPositions(engine::Vec3 center, float radius,
                                             std::uint32_t layerMask);
// Forward axes of the same colliders' objects, in the same order.
std::vector<engine::Vec3> NeighbourForwards(engine::Vec3 center, float radius,
                                            std::uint32_t layerMask);

}  // namespace steering

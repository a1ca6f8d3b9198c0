#pragma once
#include <cstdint>
#include <string_view>

#include "game/steering/flocking.h"

// Probes the ground ahead with a ray forward and 45 degrees down, `distance` long; when it
// finds nothing (an edge ahead) it brakes the horizontal motion. The probe is drawn in red
// in the debug lines of the frame.
class EdgeEvasion : public Flocking {
 public:
  EdgeEvasion(float distance, std::string_view layerName);
  EdgeEvasion(float distance, std::uint32_t layerMask);

  engine::Vec3 GetForce(const Agent& agent) const override;

  float distance;
  std::uint32_t layerMask;
};

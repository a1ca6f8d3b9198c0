#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class VirtualCamera;
}

// Keeps the game's follow camera (the virtual camera on this object) above the course while
// the player drops below it, as in a fall into a gap: the camera holds its height over the
// highest course top near the player and comes forward over the drop so its line of sight
// clears the platform edge behind the player, and it turns to look at the player. On the
// course the editor-set offsets are used unchanged.
class CameraClearance : public engine::Component {
 public:
  // Editor-set: how far behind the player the line of sight may cross the height of the
  // course top during a drop (the platform edge behind a player in a gap is farther back).
  float sightMargin = 4.0f;

  // The follow and look-at offsets for a player `depth` units below the course top
  // (0 on it), given the editor-set offsets.
  struct Offsets {
    engine::Vec3 follow{0.0f};
    engine::Vec3 lookAt{0.0f};
  };
  static Offsets ForDepth(float depth, engine::Vec3 follow, engine::Vec3 lookAt, float sightMargin);

  void Start() override;
  void LateUpdate() override;
  const char* typeName() const override { return "CameraClearance"; }

 private:
  // How far `player` is below the course: 0 over ground it stands on or is above, else
  // below the highest top under it or up to `behind` units back.
  float DepthBelowCourse(engine::Vec3 player, float behind) const;
  // Whether nothing on "Ground" lies between `eye` and `point`.
  bool SeesFrom(engine::Vec3 eye, engine::Vec3 point) const;

  engine::VirtualCamera* camera_ = nullptr;
  engine::Vec3 followOffset_{0.0f};
  engine::Vec3 lookAtOffset_{0.0f};
  std::uint32_t groundMask_ = 0;
};
